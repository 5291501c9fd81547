/*
 * Turns text typed into a configuration box into the value to store, using a per-field ValueRule
 * looked up by the name show-config prints. buildRules fills a map once, valueRule hands out its
 * entries, checkedValue applies one rule to a text, and allowedValuesCs, allowedValuesEn and
 * refusalText turn a rule into a message. checkBox joins these for one dialog box and records a
 * refusal in a FormSave. orderedPairs and pairOutOfOrder check lower and upper pairs across a
 * whole AutomatConfig. The cfgrule helpers convert between stored values and what the dialogs
 * show.
 */
#include "ConfigRules.h"
#include "ConfigLayout.h"
#include "Numbers.h"
#include <QDate>
#include <QMap>
#include <QRegularExpression>
#include <QtGlobal>
#include <algorithm>
#include <cmath>

namespace orva {

namespace {

// A rule for whole numbers within min..max, with both ends allowed.
ValueRule whole(double min, double max)
{
    ValueRule r;
    r.kind = ValueKind::Whole;
    r.min = min;
    r.max = max;
    return r;
}

// kind stays Number, the ValueRule default. The default max equals ValueRule's own default, which
// unbounded() treats as no upper limit, so number(0) reads as "0 and up".
ValueRule number(double min, double max = double(std::numeric_limits<float>::max()))
{
    ValueRule r;
    r.min = min;
    r.max = max;
    return r;
}

// With choices set, checkedValue ignores min and max and accepts only these values.
ValueRule choice(ValueKind kind, std::vector<double> choices)
{
    ValueRule r;
    r.kind = kind;
    r.choices = std::move(choices);
    return r;
}

// What each field takes. The ranges are those the program can use: what the file's checks keep
// when it is read again (the voltage ranges, the discriminator levels, the intervals), what the
// detectors take, and plain physics (no negative mass, activity, time or efficiency).
QMap<QString, ValueRule> buildRules()
{
    // Keys are the names show-config prints. A field left out gets no rule, and checkBox then
    // accepts any number for it.
    QMap<QString, ValueRule> r;
    r[QStringLiteral("SecondaryTestRate")] = [] {
        ValueRule v = whole(400, 600);
        v.cut = true;   // the box shows the value it was cut to
        return v;
    }();
    r[QStringLiteral("SecondaryTestTime")] = choice(ValueKind::Whole, {30, 60});
    r[QStringLiteral("ChangerCapacity")] = choice(ValueKind::Whole, {16, 32});
    r[QStringLiteral("AdcChannels")] = choice(ValueKind::Whole, {256, 1024, 4096});
    r[QStringLiteral("Detector")] = choice(ValueKind::Whole, {0, 1, 2});
    r[QStringLiteral("PortNumber")] = whole(0, 16);
    for (int n = 1; n <= 6; ++n) {
        const QString rec = QStringLiteral("StandardRecord%1.").arg(n);
        r[rec + QLatin1String("referenceDate")] = choice(ValueKind::Date, {});
        r[rec + QLatin1String("activity")] = number(0, 1e6);                  // kBq
        r[rec + QLatin1String("efficiency")] = number(0, 1);                  // counts per decay
        r[rec + QLatin1String("plateauLength")] = number(0, 5000);            // V
        r[rec + QLatin1String("relativeSlope")] = number(-100, 100);          // %
        r[rec + QLatin1String("mainHv")] = whole(0, n <= 5 ? 4500 : 5000);    // records 1..5: what a write keeps
        r[rec + QLatin1String("secondaryHv")] = whole(0, 1500);
    }
    // Each of these gets min 0 and no upper bound.
    for (const char *name : {"P4UraniumMass", "P4UraniumActivity", "P4Factor", "P5Efficiency", "P5UraniumMass",
                             "P5UraniumActivity", "P5Factor", "TrevCounts", "TrevTime", "BetaEfficiency", "KclMass",
                             "KclActivity", "Po210TracerActivity", "RadiumEfficiency", "RadiumBackgroundRate",
                             "RadiumBackgroundTime", "MeasuredAlphaEfficiency", "MeasuredBetaEfficiency"})
        r[QLatin1String(name)] = number(0);
    for (int n = 1; n <= 6; ++n)
        r[QStringLiteral("MethodUncertainty%1").arg(n)] = number(0);
    r[QStringLiteral("TrevEfficiency")] = number(0, 100);   // %
    r[QStringLiteral("Pb210Efficiency")] = number(0, 1000);  // what reading the file keeps
    // Choices are matched within a relative 1e-9, so the typed text must give the quantile itself:
    // 2.326 passes, but a rounded 2.33 is refused.
    r[QStringLiteral("QuantileAlpha")] = choice(ValueKind::Number, {2.326, 1.645, 1.282});
    r[QStringLiteral("QuantileBeta")] = choice(ValueKind::Number, {2.326, 1.645, 1.282});
    r[QStringLiteral("ChemicalYield")] = [] {
        ValueRule v = number(0);
        // With aboveMin, 0 itself is refused while any positive value passes, so the messages read
        // "above 0".
        v.aboveMin = true;
        return v;
    }();
    // Lower levels start at 1 and upper levels at 2. The order between the two is checked
    // separately by pairOutOfOrder.
    for (int i = 0; i < WindowCount; ++i) {
        r[cfgrule::windowName(i) + QLatin1String(".lower")] = whole(1, 1024);
        r[cfgrule::windowName(i) + QLatin1String(".upper")] = whole(2, 1024);
    }
    // Voltage ranges: the detector's own (scintillation 1500 V, proportional 5000 V, guard 1500 V).
    r[QStringLiteral("HvLimitAlpha4.min")] = whole(0, 1000);
    r[QStringLiteral("HvLimitAlpha4.max")] = whole(0, 1500);
    r[QStringLiteral("HvLimitTrev.min")] = whole(0, 1500);
    r[QStringLiteral("HvLimitTrev.max")] = whole(0, 1500);
    r[QStringLiteral("HvLimitAlpha5.min")] = whole(0, 5000);
    r[QStringLiteral("HvLimitAlpha5.max")] = whole(0, 5000);
    r[QStringLiteral("HvLimitBeta.min")] = whole(1, 5000);
    r[QStringLiteral("HvLimitBeta.max")] = whole(0, 5000);
    r[QStringLiteral("HvLimitSecondary.min")] = whole(0, 1500);
    r[QStringLiteral("HvLimitSecondary.max")] = whole(0, 1500);
    r[QStringLiteral("MeasureInterval")] = whole(0, 1000);
    r[QStringLiteral("HvSettleTime")] = whole(0, 1000);
    r[QStringLiteral("UpsMinutes")] = whole(1, 9999);
    r[QStringLiteral("ServiceMeasureTime")] = whole(1, 16382);
    r[QStringLiteral("WindowBackColor")] = whole(0, 0xFFFFFF);
    return r;
}

// Takes d.m.yyyy with one or two digits for the day and month and ignores surrounding blanks.
// QDate rejects a day that does not exist, so "1.2.2026" passes and "31.02.2026" fails.
bool isDate(const QString &typed)
{
    static const QRegularExpression dmy(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"));
    const QRegularExpressionMatch m = dmy.match(typed.trimmed());
    return m.hasMatch() && QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()).isValid();
}

// shown formats numbers for the Czech messages and data for the English ones.
QString shown(double v) { return plainNumber(v, Precision::Double); }
QString data(double v) { return shortestText(v); }

// Joins the values with ", " and puts 'last' before the final one: {256, 1024, 4096} with " or "
// gives "256, 1024 or 4096", and a single value gives just that value. values must not be empty
// because of takeLast; both callers pass only non-empty choices.
QString listed(const std::vector<double> &values, QString (*text)(double), const QString &last)
{
    QStringList parts;
    for (double v : values)
        parts << text(v);
    const QString tail = parts.takeLast();
    return parts.isEmpty() ? tail : parts.join(QStringLiteral(", ")) + last + tail;
}

// A bound at float's largest magnitude, which is the ValueRule default, counts as no bound at all.
bool unbounded(double v) { return std::fabs(v) >= double(std::numeric_limits<float>::max()); }

} // namespace

const ValueRule *valueRule(const QString &name)
{
    // The map is built on the first call. The returned pointers refer into this static map and
    // stay valid for the rest of the program.
    static const QMap<QString, ValueRule> rules = buildRules();
    const auto it = rules.constFind(name);
    return it == rules.constEnd() ? nullptr : &*it;
}

std::optional<double> checkedValue(const ValueRule &rule, const QString &typed)
{
    // A date is only checked, not converted: every valid date gives 0, so the caller has to keep
    // the date text itself.
    if (rule.kind == ValueKind::Date)
        return isDate(typed) ? std::optional<double>(0) : std::nullopt;
    const std::optional<double> v = wholeTextNumber(typed);
    if (!v)
        return std::nullopt;
    // Whole rejects a fraction such as "1500,5" but takes "1500,0", whose value is whole.
    if (rule.kind == ValueKind::Whole && *v != std::trunc(*v))
        return std::nullopt;
    if (!rule.choices.empty()) {
        // On a match the exact choice is returned rather than the parsed value, so typing 2.326
        // stores the constant 2.326.
        for (double c : rule.choices)
            if (std::fabs(*v - c) < 1e-9 * std::max(1.0, std::fabs(c)))
                return c;
        return std::nullopt;
    }
    // A value outside the range is refused unless the rule cuts. For example, SecondaryTestRate
    // typed as 650 is stored as 600, and 350 is stored as 400.
    if (*v < rule.min || (rule.aboveMin && *v <= rule.min) || *v > rule.max) {
        if (!rule.cut)
            return std::nullopt;
        return std::clamp(*v, rule.min, rule.max);
    }
    return v;
}

QString allowedValuesCs(const ValueRule &rule)
{
    if (rule.kind == ValueKind::Date)
        return QStringLiteral("datum ve tvaru den.měsíc.rok, například 01.02.2026");
    // A single choice is worded "hodnota" and several are worded "jedna z hodnot".
    if (!rule.choices.empty())
        return (rule.choices.size() == 1 ? QStringLiteral("hodnota ") : QStringLiteral("jedna z hodnot "))
               + listed(rule.choices, shown, QStringLiteral(" nebo "));
    const QString what = rule.kind == ValueKind::Whole ? QStringLiteral("celé číslo") : QStringLiteral("číslo");
    // The order of these tests matters. An aboveMin rule without an upper bound is worded "větší
    // než", any other unbounded rule "od ... výše", and the rest as a closed range.
    if (rule.aboveMin && unbounded(rule.max))
        return what + QStringLiteral(" větší než ") + shown(rule.min);
    if (unbounded(rule.max))
        return what + QStringLiteral(" od ") + shown(rule.min) + QStringLiteral(" výše");
    return what + QStringLiteral(" od ") + shown(rule.min) + QStringLiteral(" do ") + shown(rule.max);
}

QString allowedValuesEn(const ValueRule &rule)
{
    if (rule.kind == ValueKind::Date)
        return QStringLiteral("a date day.month.year, such as 01.02.2026");
    // The English text lists the choices without a lead-in, for example "30 or 60".
    if (!rule.choices.empty())
        return listed(rule.choices, data, QStringLiteral(" or "));
    const QString what = rule.kind == ValueKind::Whole ? QStringLiteral("a whole number") : QStringLiteral("a number");
    if (rule.aboveMin && unbounded(rule.max))
        return what + QStringLiteral(" above ") + data(rule.min);
    if (unbounded(rule.max))
        return what + QStringLiteral(" from ") + data(rule.min) + QStringLiteral(" up");
    return what + QStringLiteral(" from ") + data(rule.min) + QStringLiteral(" to ") + data(rule.max);
}

QString refusalText(const QString &fieldLabel, const QString &typed, const ValueRule &rule)
{
    // The message separates its sentences with \r and names the trimmed text, the field label and
    // what the rule allows.
    return QStringLiteral("Hodnotu „%1“ nelze uložit do pole %2.\rPole přijímá %3. Nic nebylo uloženo.")
        .arg(typed.trimmed(), fieldLabel, allowedValuesCs(rule));
}

const std::vector<OrderedPair> &orderedPairs()
{
    static const std::vector<OrderedPair> pairs = [] {
        std::vector<OrderedPair> p;
        for (int i = 0; i < WindowCount; ++i)
            p.push_back({cfgrule::windowName(i) + QLatin1String(".lower"), cfgrule::windowName(i) + QLatin1String(".upper")});
        for (const char *l : {"HvLimitAlpha4", "HvLimitTrev", "HvLimitAlpha5", "HvLimitBeta", "HvLimitSecondary"})
            p.push_back({QLatin1String(l) + QLatin1String(".min"), QLatin1String(l) + QLatin1String(".max")});
        return p;
    }();
    return pairs;
}

std::optional<double> checkBox(const QString &name, const QString &label, const QString &typed, int box, FormSave &out)
{
    const ValueRule *rule = valueRule(name);
    // A field without a rule takes any number the text parses to, and its refusal names only
    // "číslo".
    const std::optional<double> v = rule ? checkedValue(*rule, typed) : wholeTextNumber(typed);
    if (!v) {
        out.outcome = FormSave::Refused;
        out.refusal = rule ? refusalText(label, typed, *rule)
                           : QStringLiteral("Hodnotu „%1“ nelze uložit do pole %2.\rPole přijímá číslo. Nic nebylo uloženo.")
                                 .arg(typed.trimmed(), label);
        // out is changed only on a refusal. When the value passes, out keeps whatever outcome it
        // already held.
        out.box = box;
    }
    return v;
}

FormSave pairRefusal(const QString &what, int upperBox)
{
    FormSave out;
    out.outcome = FormSave::Refused;
    out.refusal = what + QStringLiteral("\rNic nebylo uloženo.");
    out.box = upperBox;
    return out;
}

const OrderedPair *pairOutOfOrder(const AutomatConfig &cfgIn, const QString &prefix)
{
    // A copy is taken because ConfigField::ref takes a non-const AutomatConfig.
    AutomatConfig cfg = cfgIn;
    auto value = [&cfg](const QString &name) {
        for (const ConfigField &f : configFields())
            if (f.name == name)
                return int(*static_cast<int16_t *>(f.ref(cfg)));
        // Every matching field is read as a 16-bit integer. A name that is not in configFields
        // reads as 0.
        return 0;
    };
    // Pairs are checked in orderedPairs' order, windows first and then voltage ranges, and the
    // first pair out of order is returned. Equal values count as in order, and an empty prefix
    // matches every pair.
    for (const OrderedPair &p : orderedPairs())
        if (p.lower.startsWith(prefix) && value(p.lower) > value(p.upper))
            return &p;
    return nullptr;
}

namespace cfgrule {

QString windowName(int index)
{
    static const char *const names[WindowCount] = {"WindowAlpha4", "WindowAlpha4Plateau", "WindowTrev",
                                                   "WindowTrevPlateau", "WindowAlpha5", "WindowAlpha5Plateau",
                                                   "WindowBeta", "WindowBetaPlateau"};
    // An index outside 0..WindowCount-1 gives an empty name.
    return index >= 0 && index < WindowCount ? QLatin1String(names[index]) : QString();
}

// Values above 16382 are cut to 16382. Smaller values, negative ones included, pass unchanged.
int16_t serviceMeasureTime(int value) { return int16_t(qMin(value, 16382)); }

// The 1024 option is stored as 4096 channels. adcOption1024 reads any stored value other than 256
// as that option, so a stored 1024 also shows as it.
int16_t adcChannels(bool option1024) { return option1024 ? 4096 : 256; }

bool adcOption1024(int16_t stored) { return stored != 256; }

int16_t detectorShown(int16_t stored) { return stored == 1 || stored == 2 ? stored : 0; }

float quantileOfRow(int row)
{
    static const float values[] = {2.326f, 1.645f, 1.282f};
    // Rows 0, 1 and 2 hold these values, and any other row gives 0.
    return row >= 0 && row < 3 ? values[row] : 0.0f;
}

int rowOfQuantile(float value)
{
    // A value matches a row within 0.0005, so a float read back from the file still finds its row.
    // Any other value, 0 included, gives -1.
    for (int row = 0; row < 3; ++row)
        if (std::fabs(value - quantileOfRow(row)) < 0.0005f)
            return row;
    return -1;
}

} // namespace cfgrule

} // namespace orva
