/*
 * Works out, for each method, the detection-limit targets that a result's limit is checked
 * against. targetKinds makes one TargetKind per traits entry of a method record, takes the unit
 * from the window's NVA header, and sets a default of 0.04 Bq/l for alpha or 0.4 Bq/l for beta
 * only when that unit is Bq/l. DetectionTargets keeps values_ aligned with kinds_ by index, starts
 * them at those defaults, and lets settings entries named by each kind's key replace them,
 * collecting a problem line for each text that parseTarget rejects. Lookups go by key, or for a
 * row by the traits name in its SampleBasis.
 */
#include "DetectionTargets.h"
#include "MethodRegistry.h"
#include "Numbers.h"
#include "Settings.h"
#include <cstring>

namespace orva {

namespace {

// Directive 2013/51/Euratom, Annex III: the detection limits of gross alpha and gross beta
// activity in drinking water.
constexpr double kAlphaTarget = 0.04, kBetaTarget = 0.4;   // Bq/l

} // namespace

// The unit is taken from the first header that starts with "NVA", between its first "[" and first
// "]". For example, "NVA [Bq/m3]" gives "Bq/m3". Without such a header the result is empty.
QString activityUnit(const MethodDescription &d)
{
    for (const ColumnDescription &c : d.columns) {
        if (!c.header.startsWith(QLatin1String("NVA")))
            continue;
        const int open = c.header.indexOf(u'['), close = c.header.indexOf(u']');
        if (open >= 0 && close > open)
            return c.header.mid(open + 1, close - open - 1).trimmed();
    }
    return {};
}

std::vector<TargetKind> targetKinds(int methodId)
{
    std::vector<TargetKind> kinds;
    const MethodRecord *record = methodRecord(methodId);
    const MethodDescription *window = methodDescription(methodId);
    // A record without an evaluate function gets no kinds at all.
    if (!record || !window || !record->evaluate)
        return kinds;
    const QString unit = activityUnit(*window);
    // For example, ".BER" becomes "BER".
    const QString base = QString::fromUtf8(record->catalogue.extension).remove(u'.').toUpper();
    const bool blocks = record->traits.size() > 1;
    for (const eval::MethodTraits *tr : record->traits) {
        TargetKind k;
        k.alpha = tr->alphaFlag;
        k.key = blocks ? base + (k.alpha ? QStringLiteral("_ALFA") : QStringLiteral("_BETA")) : base;
        k.label = blocks ? (k.alpha ? QStringLiteral("alfa") : QStringLiteral("beta")) : QString();
        k.unit = unit;
        k.traits = tr->name;
        // Only an exact match with "Bq/l" sets a default target.
        if (unit == QLatin1String("Bq/l"))
            k.defaultTarget = k.alpha ? kAlphaTarget : kBetaTarget;
        kinds.push_back(k);
    }
    return kinds;
}

std::optional<std::optional<double>> parseTarget(const QString &text)
{
    const QString t = text.trimmed();
    // The result has three outcomes: an outer nullopt means the text is rejected, an empty inner
    // value means no target (blank or "none" in any case), and otherwise it is a number above 0.
    // "0", "-1" and NaN are all rejected.
    if (t.isEmpty() || t.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
        return std::optional<double>();
    const std::optional<double> v = exactNumber(t);
    if (!v || !(*v > 0))
        return std::nullopt;
    return std::optional<double>(*v);
}

QString targetText(const std::optional<double> &target)
{
    return target ? shortestText(*target) : QStringLiteral("none");
}

DetectionTargets::DetectionTargets(int methodId) : kinds_(targetKinds(methodId))
{
    for (const TargetKind &k : kinds_)
        values_.push_back(k.defaultTarget);
}

DetectionTargets::DetectionTargets(int methodId, const Settings &settings) : DetectionTargets(methodId)
{
    const QMap<QString, QString> stored = settings.targets();
    for (size_t i = 0; i < kinds_.size(); ++i) {
        const auto it = stored.find(kinds_[i].key);
        if (it == stored.end())
            continue;
        // A rejected entry keeps the default and adds a problem line.
        if (const auto parsed = parseTarget(*it))
            values_[i] = *parsed;
        else
            problems_ << QStringLiteral("[targets] %1=%2 není cílová mez detekce (číslo větší než 0 nebo none)")
                             .arg(kinds_[i].key, *it);
    }
}

std::optional<double> DetectionTargets::value(const TargetKind &kind) const
{
    for (size_t i = 0; i < kinds_.size(); ++i)
        if (kinds_[i].key == kind.key)
            return values_[i];
    return std::nullopt;
}

// A kind whose key is not in kinds_ is ignored.
void DetectionTargets::set(const TargetKind &kind, const std::optional<double> &target)
{
    for (size_t i = 0; i < kinds_.size(); ++i)
        if (kinds_[i].key == kind.key)
            values_[i] = target;
}

void DetectionTargets::setAll(double target)
{
    for (auto &v : values_)
        v = target;
}

std::optional<double> DetectionTargets::forRow(const SampleBasis &basis) const
{
    // The row is matched by comparing its traits name with strcmp, so the first kind with an equal
    // name wins.
    for (size_t i = 0; i < kinds_.size(); ++i)
        if (std::strcmp(kinds_[i].traits, basis.traits) == 0)
            return values_[i];
    return std::nullopt;
}

bool targetMet(const std::optional<double> &detectionLimit, double target)
{
    // A missing detection limit never meets the target, while a limit equal to the target does.
    return detectionLimit && *detectionLimit <= target;
}

} // namespace orva
