#include "PlateauRange.h"
#include "Numbers.h"

namespace orva {

namespace {

// The window's own method for the plateau codes the range table does not list, so that a
// standard row of those windows scans its method's range instead of whatever range came last.
int rangeMethod(int detector, int method)
{
    switch (method) {
    case 23: return detector == DetectorProportional ? 3 : method;
    case 27: return detector == DetectorProportional ? 7 : method;
    case 26: return detector == DetectorScintillation ? 6 : method;
    default: return method;
    }
}

const HvLimit *measureLimits(const AutomatConfig &c, int method, bool resize)
{
    const int m = rangeMethod(c.detector, method);
    if (c.detector == DetectorProportional) {
        if (methodIn(m, {3, 10, 13, 20, 33}))
            return &c.hvAlpha5;
        if (methodIn(m, {5, 7, 14, 25, 44}))
            return &c.hvBeta;
    } else if (c.detector == DetectorScintillation) {
        if (resize && methodIn(m, {14, 44}))
            return nullptr;
        if (methodIn(m, {1, 9, 13, 14, 19, 21, 33, 44}))
            return &c.hvAlpha4;
        if (m == 6)
            return &c.hvTrev;
    }
    return nullptr;
}

const HvLimit *loadLimits(const AutomatConfig &c, int method)
{
    if (c.detector == DetectorProportional) {
        if (methodIn(method, {1, 3, 6, 9, 10, 11, 13, 16, 19}))
            return &c.hvAlpha5;
        if (methodIn(method, {5, 7, 12, 14, 15, 17}))
            return &c.hvBeta;
        return nullptr;
    }
    if (c.detector == DetectorScintillation)
        return &c.hvAlpha4;
    return nullptr;
}

} // namespace

void applyPlateauRange(AppState &s, RangeUse use)
{
    const AutomatConfig &c = s.cfg;
    if (c.detector == DetectorNone) {
        s.plateauMin = 1;
        s.plateauMax = 1024;
        s.plateauStep = 1;
        return;
    }
    const HvLimit *limits = use == RangeUse::Load ? loadLimits(c, c.currentMethod)
                                                  : measureLimits(c, c.currentMethod, use == RangeUse::Resize);
    if (limits) {
        s.plateauMin = limits->min;
        s.plateauMax = limits->max;
    }
    s.plateauStep = int16_t((int(s.plateauMax) - int(s.plateauMin)) / 100);
}

int16_t roundedPlateauStep(const AppState &s)
{
    return int16_t(roundHalfEven((double(s.plateauMax) - double(s.plateauMin)) / 100.0));
}

} // namespace orva
