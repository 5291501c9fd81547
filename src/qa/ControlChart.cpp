/*
 * Evaluates a QC control chart. The points in the reference period give a pooled mean; each point
 * gets a Poisson sigma from that mean, its z-score, and bit flags for the 3σ, two-of-three,
 * seven-on-one-side and CUSUM rules, applied in vector order. ruleNames turns those bits into
 * Czech labels, and alarms counts the flagged points.
 */
#include "ControlChart.h"
#include <QStringList>
#include <cmath>
#include <limits>

namespace orva::qa {

namespace {
// The CUSUM slack and alarm limit are in z units.
constexpr double CusumSlack = 0.5, CusumLimit = 5.0;

// An invalid bound leaves that side of the period open, so two invalid bounds take in every point.
bool inside(const QDateTime &t, const QDateTime &from, const QDateTime &to)
{
    return (!from.isValid() || t >= from) && (!to.isValid() || t <= to);
}
} // namespace

// σ of the value = sqrt(gross / T + background variance) / A. With mean 2, A = 0.5, rb = 0.1, T =
// 1000 and no background variance, gross = 1.1 and σ = sqrt(0.0011) / 0.5 ≈ 0.066. A time or scale
// that is not positive gives NaN.
double poissonSigma(const ChartPoint &p, double mean)
{
    if (!(p.time > 0) || !(p.scale > 0))
        return std::numeric_limits<double>::quiet_NaN();
    // Expected gross rate of the point: mean · A + rb.
    const double gross = std::max(mean * p.scale + p.backgroundRate, 0.0);
    return std::sqrt(gross / p.time + p.backgroundVariance) / p.scale;
}

QString ruleNames(unsigned rules)
{
    QStringList names;
    if (rules & BeyondAction)
        names << QStringLiteral("mimo 3σ");
    if (rules & TwoOfThree)
        names << QStringLiteral("2 ze 3 mimo 2σ");
    if (rules & SevenOneSide)
        names << QStringLiteral("7 na jedné straně");
    if (rules & CusumAlarm)
        names << QStringLiteral("CUSUM");
    return names.join(QStringLiteral("; "));
}

// A point counts once however many rules it breaks.
int ChartResult::alarms() const
{
    int n = 0;
    for (const PointResult &p : points)
        n += p.rules != 0;
    return n;
}

ChartResult evaluateChart(const std::vector<ChartPoint> &points, const QDateTime &referenceFrom,
                          const QDateTime &referenceTo)
{
    ChartResult r;
    r.points.resize(points.size());
    // Pooled mean: the net counts of the reference points over their A · T.
    double net = 0, weight = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const ChartPoint &p = points[i];
        r.points[i].reference = inside(p.when, referenceFrom, referenceTo);
        if (!r.points[i].reference || !(p.time > 0) || !(p.scale > 0))
            continue;
        net += p.value * p.scale * p.time;
        weight += p.scale * p.time;
        ++r.referencePoints;
    }
    // With no reference points the result stays not ok, and its points carry only their reference
    // flags.
    if (r.referencePoints == 0) {
        r.why = QStringLiteral("V referenčním období není žádný bod.");
        return r;
    }
    r.ok = true;
    r.mean = net / weight;

    double high = 0, low = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        PointResult &q = r.points[i];
        q.sigma = poissonSigma(points[i], r.mean);
        const double d = points[i].value - r.mean;
        // A NaN or non-positive sigma makes any nonzero deviation an infinite z, which always
        // breaks the 3σ rule; a NaN value ends as z = 0.
        if (q.sigma > 0)
            q.z = d / q.sigma;
        else
            q.z = d == 0 ? 0 : std::copysign(std::numeric_limits<double>::infinity(), d);
        if (std::isnan(q.z))
            q.z = 0;
        if (std::fabs(q.z) > 3)
            q.rules |= BeyondAction;
        if (i >= 1) {
            // Two of the last three (this one among them) beyond 2σ on the same side.
            for (int side : {1, -1}) {
                // The rule needs the current point beyond 2σ on one side and at least one of the
                // two before it beyond 2σ on that same side; at i = 1 only one earlier point
                // exists.
                if (side * q.z <= 2)
                    continue;
                int beyond = 0;
                for (size_t j = i >= 2 ? i - 2 : 0; j < i; ++j)
                    beyond += side * r.points[j].z > 2;
                if (beyond >= 1)
                    q.rules |= TwoOfThree;
            }
        }
        // Seven points ending with this one, all strictly above or all strictly below the mean; a
        // z of exactly 0 breaks both runs.
        if (i >= 6) {
            bool above = true, below = true;
            for (size_t j = i - 6; j <= i; ++j) {
                above = above && r.points[j].z > 0;
                below = below && r.points[j].z < 0;
            }
            if (above || below)
                q.rules |= SevenOneSide;
        }
        // An infinite z is capped at ±1e6 so the sums stay finite.
        const double z = std::isfinite(q.z) ? q.z : std::copysign(1e6, q.z);
        // For example, z = 2 on successive points gives high = 1.5, 3.0, 4.5, then 6.0, which
        // exceeds 5 and raises the alarm.
        high = std::max(0.0, high + z - CusumSlack);
        low = std::max(0.0, low - z - CusumSlack);
        q.cusumHigh = high;
        q.cusumLow = low;
        if (high > CusumLimit || low > CusumLimit) {
            q.rules |= CusumAlarm;
            high = low = 0;   // starts again after an alarm
        }
    }
    return r;
}

} // namespace orva::qa
