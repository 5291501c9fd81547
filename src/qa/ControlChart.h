#pragma once
// A Shewhart chart with Poisson limits and the common run rules, for a background count rate or
// an efficiency over time. Every point carries what its counting uncertainty follows from, so
// that points of different counting times get their own limits.
#include <QDateTime>
#include <QString>
#include <vector>

namespace orva::qa {

// value = (N/T − rb) / A: a background rate has A = 1 and rb = 0; an efficiency measured on a
// standard has A its activity and rb the background rate taken off.
struct ChartPoint {
    QDateTime when;
    double value = 0;
    double time = 0;                 // T, s
    double scale = 1;                // A
    double backgroundRate = 0;       // rb, 1/s
    double backgroundVariance = 0;   // u²(rb) = Nb / Tb²
    // Where it comes from.
    QString file;
    int row = 0;
    QString code;
};

// Standard uncertainty of a point if the true value were 'mean' (counting statistics only).
double poissonSigma(const ChartPoint &p, double mean);

enum Rule : unsigned {
    BeyondAction = 1,   // one point beyond ±3σ
    TwoOfThree = 2,     // two of three successive points beyond 2σ on one side
    SevenOneSide = 4,   // seven successive points on one side of the mean
    CusumAlarm = 8,     // the tabular CUSUM (k = 0.5σ, h = 5σ) crossed its limit
};
QString ruleNames(unsigned rules);   // Czech, "; " between them

struct PointResult {
    double sigma = 0;        // at the reference mean
    double z = 0;            // (value − mean) / σ
    double cusumHigh = 0, cusumLow = 0;
    unsigned rules = 0;
    bool reference = false;  // inside the reference period
};

struct ChartResult {
    bool ok = false;
    QString why;                     // when not ok
    double mean = 0;                 // of the reference period, weighted by A · T (pooled counts)
    int referencePoints = 0;
    std::vector<PointResult> points; // parallel to the points given
    int alarms() const;              // points with any rule
};

// Points in time order; the reference period is [from, to], an invalid end leaves that side open.
ChartResult evaluateChart(const std::vector<ChartPoint> &points, const QDateTime &referenceFrom,
                          const QDateTime &referenceTo);

} // namespace orva::qa
