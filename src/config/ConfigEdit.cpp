#include "ConfigEdit.h"
#include "ConfigLayout.h"
#include "ConfigRules.h"
#include "TextCodec.h"
#include <QMap>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace orva {
namespace {

std::optional<qint64> whole(const QString &text)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

std::optional<float> decimal(const QString &text)
{
    QString t = text.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > 3.4028234663852886e38)
        return std::nullopt;
    return float(v);
}

QString notOneOf(const QString &name, const QString &choices)
{
    return name + QStringLiteral(" takes ") + choices;
}

// Fields with a rule of their own; the value is already known to be a whole number or a decimal.
using WholeRule = std::function<QString(AutomatConfig &, qint64)>;

QString setInt16(int16_t &field, qint64 v, const QString &name)
{
    if (v < INT16_MIN || v > INT16_MAX)
        return name + QStringLiteral(" takes a whole number from -32768 to 32767");
    field = int16_t(v);
    return {};
}

const QMap<QString, WholeRule> &wholeRules()
{
    static const QMap<QString, WholeRule> rules = [] {
        QMap<QString, WholeRule> r;
        r[QStringLiteral("PortNumber")] = [](AutomatConfig &c, qint64 v) {
            if (v < 0 || v > 16)
                return notOneOf(QStringLiteral("PortNumber"), QStringLiteral("0 to 16"));
            c.portNumber = int16_t(v);
            return QString();
        };
        r[QStringLiteral("Detector")] = [](AutomatConfig &c, qint64 v) {
            if (v < 0 || v > 2)
                return notOneOf(QStringLiteral("Detector"), QStringLiteral("0, 1 or 2"));
            c.detector = int16_t(v);
            return QString();
        };
        r[QStringLiteral("SecondaryTestRate")] = [](AutomatConfig &c, qint64 v) {
            c.secondaryTestRate = cfgrule::secondaryTestRate(int(std::clamp<qint64>(v, INT32_MIN, INT32_MAX)));
            return QString();
        };
        r[QStringLiteral("SecondaryTestTime")] = [](AutomatConfig &c, qint64 v) {
            if (v != 30 && v != 60)
                return notOneOf(QStringLiteral("SecondaryTestTime"), QStringLiteral("30 or 60"));
            c.secondaryTestTime = int16_t(v);
            return QString();
        };
        r[QStringLiteral("ChangerCapacity")] = [](AutomatConfig &c, qint64 v) {
            if (v != 16 && v != 32)
                return notOneOf(QStringLiteral("ChangerCapacity"), QStringLiteral("16 or 32"));
            c.changerCapacity = int16_t(v);
            return QString();
        };
        r[QStringLiteral("AdcChannels")] = [](AutomatConfig &c, qint64 v) {
            if (v != 256 && v != 1024 && v != 4096)
                return notOneOf(QStringLiteral("AdcChannels"), QStringLiteral("256, 1024 or 4096"));
            c.adcChannels = cfgrule::adcChannels(v != 256);
            return QString();
        };
        for (const char *n : {"HvSettleTime", "MeasureInterval"}) {
            const QString name = QLatin1String(n);
            r[name] = [name](AutomatConfig &c, qint64 v) {
                int16_t value = 0;
                if (QString e = setInt16(value, v, name); !e.isEmpty())
                    return e;
                (name == QLatin1String("HvSettleTime") ? c.hvSettleTime : c.measureInterval) = cfgrule::interval(value);
                return QString();
            };
        }
        r[QStringLiteral("UpsMinutes")] = [](AutomatConfig &c, qint64 v) {
            c.upsMinutes = cfgrule::upsMinutes(v);
            return QString();
        };
        r[QStringLiteral("ServiceMeasureTime")] = [](AutomatConfig &c, qint64 v) {
            int16_t value = 0;
            if (QString e = setInt16(value, qMin<qint64>(v, 16382), QStringLiteral("ServiceMeasureTime")); !e.isEmpty())
                return e;
            c.serviceMeasureTime = cfgrule::serviceMeasureTime(value);
            return QString();
        };
        r[QStringLiteral("WindowBackColor")] = [](AutomatConfig &c, qint64 v) {
            if (v < 0 || v > 0xFFFFFF)
                return notOneOf(QStringLiteral("WindowBackColor"), QStringLiteral("an RGB value from 0 to 16777215"));
            c.windowBackColor = int32_t(v);
            return QString();
        };
        return r;
    }();
    return rules;
}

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

QString setDecimal(AutomatConfig &cfg, const ConfigField &f, float v)
{
    if (f.name == QLatin1String("QuantileAlpha") || f.name == QLatin1String("QuantileBeta")) {
        const int row = cfgrule::rowOfQuantile(v);
        if (row < 0)
            return notOneOf(f.name, QStringLiteral("2.326, 1.645 or 1.282"));
        v = cfgrule::quantileOfRow(row);
    } else if (f.name == QLatin1String("ChemicalYield") && !(v > 0)) {
        return f.name + QStringLiteral(" must be above 0");
    }
    *static_cast<float *>(f.ref(cfg)) = v;
    return {};
}

} // namespace

QString setConfigField(AutomatConfig &cfg, const QString &name, const QString &value)
{
    if (refusedNames().contains(name))
        return name + QStringLiteral(" cannot be set");
    const ConfigField *field = nullptr;
    for (const ConfigField &f : configFields())
        if (f.name == name)
            field = &f;
    if (!field)
        return QStringLiteral("unknown name ") + name;

    const QString bad = QStringLiteral("value '%1' of %2 is not ").arg(value, name);
    switch (field->type) {
    case FieldType::I16:
    case FieldType::I32: {
        const std::optional<qint64> v = whole(value);
        if (!v)
            return bad + QStringLiteral("a whole number");
        if (flagNames().contains(name)) {
            if (*v != 0 && *v != -1)
                return notOneOf(name, QStringLiteral("-1 (on) or 0 (off)"));
            *static_cast<int16_t *>(field->ref(cfg)) = int16_t(*v);
            return {};
        }
        if (const WholeRule rule = wholeRules().value(name))
            return rule(cfg, *v);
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
        const std::optional<qint64> v = whole(value);
        if (!v || (*v != 0 && *v != -1))
            return notOneOf(name, QStringLiteral("-1 (on) or 0 (off)"));
        *static_cast<bool *>(field->ref(cfg)) = *v == -1;
        return {};
    }
    case FieldType::F32: {
        const std::optional<float> v = decimal(value);
        if (!v)
            return bad + QStringLiteral("a number");
        return setDecimal(cfg, *field, *v);
    }
    case FieldType::Text:
        // The file holds code page 1250: a character it cannot store would arrive as "?".
        if (const QChar c = firstUnstorableChar(value); !c.isNull())
            return QStringLiteral("value of %1 holds a character code page 1250 cannot store or a control character (U+%2)")
                .arg(name, QStringLiteral("%1").arg(int(c.unicode()), 4, 16, QChar(u'0')).toUpper());
        *static_cast<QString *>(field->ref(cfg)) = value.left(field->width);
        return {};
    case FieldType::Settings:
        if (value.trimmed().isEmpty())
            return bad + QStringLiteral("a settings text");
        cfg.portSettings = value.trimmed();
        return {};
    case FieldType::Raw:
    case FieldType::SettingsLength:
        break;
    }
    return name + QStringLiteral(" cannot be set");
}

} // namespace orva
