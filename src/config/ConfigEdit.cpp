/*
 * Sets one AutomatConfig field from a name and a text. setConfigField finds the field in
 * configFields(), refuses the names of refusedNames() and text that code page 1250 cannot store.
 * It then applies the field's ValueRule when valueRule() has one, and otherwise parses the text by
 * the field's type. Each path returns an empty string on success or a message. The field is
 * written only after its value has passed. configPairProblem checks the ordered pairs against the
 * values already set.
 */
#include "ConfigEdit.h"
#include "ConfigLayout.h"
#include "ConfigRules.h"
#include "Numbers.h"
#include "TextCodec.h"
#include <QSet>
#include <cmath>
#include <limits>
#include <optional>

namespace orva {
namespace {

// The range check comes before the narrowing cast, e.g. 40000 is refused and the field keeps its
// value.
QString setInt16(int16_t &field, int64_t v, const QString &name)
{
    if (v < INT16_MIN || v > INT16_MAX)
        return name + QStringLiteral(" takes a whole number from -32768 to 32767");
    field = int16_t(v);
    return {};
}

// Integer-typed fields that hold on/off: setConfigField accepts only -1 or 0 for them and writes
// them as int16_t.
const QSet<QString> &flagNames()
{
    static const QSet<QString> names = {
        QStringLiteral("WaitForOperator"), QStringLiteral("WaitForOperatorAlpha"), QStringLiteral("OfferTrev"),
        QStringLiteral("OfferPb210"), QStringLiteral("OfferBetaAlfa"), QStringLiteral("OfferPo210"),
        QStringLiteral("OfferAerosol"), QStringLiteral("OfferBeta7613"), QStringLiteral("OfferRadium"),
        QStringLiteral("UpsWatch"), QStringLiteral("SaveSpectra"), QStringLiteral("ReportPerStandard")};
    return names;
}

// Never set from outside: the password stays out of the command line, the length follows the
// settings text, the spare texts go back as they were read.
const QSet<QString> &refusedNames()
{
    static const QSet<QString> names = {QStringLiteral("ServicePassword"), QStringLiteral("PortSettingsLength"),
                                        QStringLiteral("SpareText339"), QStringLiteral("SpareText344"),
                                        QStringLiteral("SpareText364")};
    return names;
}

// A field with a rule of the table the dialogs use: checked, then stored in its field's type.
QString setByRule(AutomatConfig &cfg, const ConfigField &f, const ValueRule &rule, const QString &value)
{
    // checkedValue returns no value when the rule refuses the text; allowedValuesEn then lists
    // what the rule accepts.
    const std::optional<double> v = checkedValue(rule, value);
    if (!v)
        return QStringLiteral("value '%1' of %2 is not allowed: %3").arg(value, f.name, allowedValuesEn(rule));
    if (f.name == QLatin1String("AdcChannels")) {
        // Any accepted value other than 256 selects the 1024 mode, e.g. both 1024 and 4096 go
        // through cfgrule::adcChannels(true).
        cfg.adcChannels = cfgrule::adcChannels(*v != 256);   // "1024" is stored as the dialog stores it
        return {};
    }
    switch (f.type) {
    case FieldType::I16: *static_cast<int16_t *>(f.ref(cfg)) = int16_t(*v); break;
    case FieldType::I32: *static_cast<int32_t *>(f.ref(cfg)) = int32_t(*v); break;
    case FieldType::F32: *static_cast<float *>(f.ref(cfg)) = float(*v); break;
    // Text under a rule is trimmed before it is cut to the field width, unlike the plain Text case
    // below.
    case FieldType::Text: *static_cast<QString *>(f.ref(cfg)) = value.trimmed().left(f.width); break;
    // Flag, settings and raw fields that have a rule cannot be set this way.
    default: return f.name + QStringLiteral(" cannot be set");
    }
    return {};
}

} // namespace

QString setConfigField(AutomatConfig &cfg, const QString &name, const QString &value)
{
    // Refused names are tested before the lookup, so these fields are turned down even though
    // configFields() knows them.
    if (refusedNames().contains(name))
        return name + QStringLiteral(" cannot be set");
    const ConfigField *field = nullptr;
    // If a name appeared twice in the table, the last entry would be used.
    for (const ConfigField &f : configFields())
        if (f.name == name)
            field = &f;
    if (!field)
        return QStringLiteral("unknown name ") + name;

    const QString bad = QStringLiteral("value '%1' of %2 is not ").arg(value, name);
    // Only Text fields are tested for storable characters, and this happens before any rule is
    // applied.
    if (field->type == FieldType::Text) {
        // The file holds code page 1250: a character it cannot store would arrive as "?".
        if (const QChar c = firstUnstorableChar(value); !c.isNull())
            return QStringLiteral("value of %1 holds a character code page 1250 cannot store or a control character (U+%2)")
                .arg(name, QStringLiteral("%1").arg(int(c.unicode()), 4, 16, QChar(u'0')).toUpper());
    }
    // A rule takes precedence over parsing by type.
    if (const ValueRule *rule = valueRule(name))
        return setByRule(cfg, *field, *rule, value);
    switch (field->type) {
    case FieldType::I16:
    case FieldType::I32: {
        const std::optional<int64_t> v = wholeTextInteger(value);
        if (!v)
            return bad + QStringLiteral("a whole number");
        // A flag name is caught before the range checks, so e.g. 1 is refused even though it fits
        // in 16 bits.
        if (flagNames().contains(name)) {
            if (*v != 0 && *v != -1)
                return name + QStringLiteral(" takes -1 (on) or 0 (off)");
            *static_cast<int16_t *>(field->ref(cfg)) = int16_t(*v);
            return {};
        }
        // An I32 value is range-checked here; an I16 value is checked by setInt16.
        if (field->type == FieldType::I32) {
            if (*v < INT32_MIN || *v > INT32_MAX)
                return bad + QStringLiteral("a 32-bit whole number");
            *static_cast<int32_t *>(field->ref(cfg)) = int32_t(*v);
            return {};
        }
        return setInt16(*static_cast<int16_t *>(field->ref(cfg)), *v, name);
    }
    case FieldType::Flag:
    case FieldType::FlagNonZero: {
        const std::optional<int64_t> v = wholeTextInteger(value);
        // -1 stores true and 0 stores false; a text that is not a whole number gets the same
        // message.
        if (!v || (*v != 0 && *v != -1))
            return name + QStringLiteral(" takes -1 (on) or 0 (off)");
        *static_cast<bool *>(field->ref(cfg)) = *v == -1;
        return {};
    }
    case FieldType::F32: {
        const std::optional<double> v = wholeTextNumber(value);
        // The value must fit in a float, e.g. 1e39 is refused.
        if (!v || std::fabs(*v) > double(std::numeric_limits<float>::max()))
            return bad + QStringLiteral("a number");
        *static_cast<float *>(field->ref(cfg)) = float(*v);
        return {};
    }
    case FieldType::Text:
        *static_cast<QString *>(field->ref(cfg)) = value.left(field->width);
        return {};
    case FieldType::Settings:
        // Only the text is stored; serializeConfig derives the length field from the encoded text.
        if (value.trimmed().isEmpty())
            return bad + QStringLiteral("a settings text");
        cfg.portSettings = value.trimmed();
        return {};
    // Raw and length fields fall through to the refusal below.
    case FieldType::Raw:
    case FieldType::SettingsLength:
        break;
    }
    return name + QStringLiteral(" cannot be set");
}

QString configPairProblem(const AutomatConfig &cfg, const QStringList &changed)
{
    // Only pairs that hold one of the changed names are examined.
    for (const OrderedPair &p : orderedPairs()) {
        if (!changed.contains(p.lower) && !changed.contains(p.upper))
            continue;
        AutomatConfig only = cfg;
        // A pair is reported only when pairOutOfOrder names this very pair.
        if (pairOutOfOrder(only) == &p)
            return QStringLiteral("%1 must not be above %2").arg(p.lower, p.upper);
    }
    return {};
}

} // namespace orva
