/*
 * Picks the voltage limits for a plateau scan from the configured detector and method and derives
 * the scan step from them. The measure and resize uses share one table, and loading has its own.
 * Without a detector the range is fixed at 1 to 1024.
 */
#include "PlateauRange.h"
#include "Numbers.h"
#include "VoltageLimits.h"

namespace orva {

namespace {

// Returning nullptr makes applyPlateauRange keep the previous minimum and maximum.
const HvLimit *measureLimits(const AutomatConfig &c, int method, bool resize)
{
    const std::optional<HvTarget> target = mainTarget(c.detector);
    if (!target)
        return nullptr;
    // Resizing the general BETA window keeps a scintillation detector's range.
    if (resize && *target == HvTarget::ScintillationMain && methodIn(method, {MethodGeneralBeta, PlateauGeneralBeta}))
        return nullptr;
    return methodLimits(c, *target, method);
}

// A scintillation detector takes hvAlpha4 for any method. A proportional detector takes hvAlpha5
// for the alpha methods and hvBeta for the beta methods.
const HvLimit *loadLimits(const AutomatConfig &c, int method)
{
    if (c.detector == DetectorProportional) {
        if (methodIn(method, {MethodAlpha4, MethodAlpha5, MethodTrev, MethodPo210, MethodAerosol, MethodGeneralAlpha,
                              PlateauPo210}))
            return &c.hvAlpha5;
        if (methodIn(method, {MethodBeta7612, MethodPb210, MethodBeta7613, MethodGeneralBeta}))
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
    // Integer division truncates. A range of 1260 gives a step of 12, while roundedPlateauStep
    // gives 13.
    s.plateauStep = int16_t((int(s.plateauMax) - int(s.plateauMin)) / 100);
}

int16_t roundedPlateauStep(const AppState &s)
{
    // For example, a range of 1250 gives 12.5, which rounds to the even number 12.
    return int16_t(roundHalfEven((double(s.plateauMax) - double(s.plateauMin)) / 100.0));
}

} // namespace orva
