#pragma once
// AnalysePlateau: the flattest stretch of the plateau curve by a sliding straight-line fit, widened
// to the points within 10 % of its line; the working point in its middle, moved up past an
// efficiency break; the report, the chart, the marker bar and the write-back into the standard
// record. FitLine and fitPlateau are the arithmetic alone.
#include "AutomatConfig.h"
#include "PlateauModel.h"
#include <array>
#include <optional>

namespace orva {

class AppContext;

// Values of points 1..100 at [1..100]; [0] is unused.
using PlateauArray = std::array<float, PlateauCapacity + 1>;

// Least-squares line through points from..to of u and n, sums kept in single precision. An empty
// range leaves intercept and slope as they were; a degenerate one gives 0 and 0.
void FitLine(const PlateauArray &u, const PlateauArray &n, float &intercept, float &slope, int from, int to);

// Fit window width [V] and the plateau length at or below which the plateau is reported as short.
int fitWindowVolts(int detector, int method);
int shortPlateauVolts(int detector, int method);
// Methods whose flattest window may lie above 2700 V, and those with a guard-voltage result.
bool isBetaPlateauMethod(int method);
bool hasGuardResult(int method);
// Secondary counts in SecondaryTestTime that reach SecondaryTestRate [imp/min]; computed so that
// 500 imp/min over 60 s is exactly 500 counts.
double guardCountThreshold(const AutomatConfig &cfg);

struct PlateauFit {
    enum Outcome { Found, NoPositiveSlope, StartNotBelowEnd, NoWorkingIndex };
    Outcome outcome = NoPositiveSlope;
    int halfWidth = 0;                                          // d, in points
    std::array<std::optional<float>, PlateauCapacity + 1> windowSlope{};   // by centre point
    float slope = 0;                                            // the plateau line N = slope·U + intercept
    float intercept = 0;
    int centre = 0;                                             // centre of the flattest window
    int start = 0, end = 0;                                     // plateau ends (points)
    int workingIndex = 0;                                       // K before the efficiency check
    float line(float u) const { return slope * u + intercept; }
};

// Window, flattest window, plateau ends, middle point. plateauStep: the spacing of the points.
PlateauFit fitPlateau(const PlateauArray &u, const PlateauArray &n, int plateauStep, int detector, int method);

// The voltage step of a curve: the spacing of its first two points; 0 without two points.
int pointSpacing(const PlateauArray &u);

// Going down from k to start, the first point whose efficiency differs from that at k by 10 % or
// more moves k to three points above it (at most point 100).
int efficiencyCheckedIndex(const PlateauArray &efficiency, int k, int start);

// What one analysis found, for the callers that report it.
struct PlateauAnalysis {
    bool found = false;        // a working point was set
    int method = 0;            // the method the plateau was analysed as
    int step = 0;              // the voltage step of its points
    int start = 0, end = 0, workingIndex = 0;
    float startHv = 0, endHv = 0, relativeSlope = 0;
    int16_t guardHv = 0;       // the guard voltage from the secondary columns (0: none)
    bool stored = false;       // the operator let the results go into AUTOMAT.CFG
};

// The whole analysis on the model's points with AppState (MeasureTime, Detector, the selected
// standard, the secondary test constants). The plateau is analysed as its own method (the
// model's; CurrentMethod when it has none) with the step of its own points, so that the same
// plateau always gives the same working point. offer: ask whether the results go into
// AUTOMAT.CFG; the record and GuardHv change only on "Ano" (without an offer GuardHv is the
// analysis' own). FoundWorkingPoint is left as the caller set it when none is found.
PlateauAnalysis AnalysePlateau(AppContext &ctx, PlateauModel &model, bool offer);

} // namespace orva
