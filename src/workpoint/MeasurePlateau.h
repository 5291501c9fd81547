#pragma once
// The plateau scan of the main detector on a standard planchet, and the search for the guard
// (secondary) detector's voltage without a planchet. Both fill the plateau window's model point by
// point; a stop or a failed command ends them and keeps what was measured.
#include "Link.h"

namespace orva {

class PlateauModel;

// How a scan or a search ended.
enum class ScanEnd {
    Measured,      // through its range; the guard search: the voltage was found
    Stopped,       // a stop request (or the automaton broke the count off)
    Failed,        // a command or a count failed: that point has no count ("Er" in its count cell)
    RateTooHigh,   // the count rate reached the limit: the scan stopped with its message
    NoStep,        // the range gives no step: nothing was measured
    OutOfRange,    // the range goes beyond what the detector takes: refused, nothing was sent
    NotFound,      // the guard search: no step reached the rate ("Vedlejší kanál není nastaven")
};

struct ScanOutcome {
    ScanEnd end = ScanEnd::Measured;
    int points = 0;           // points with a count
    CommandOutcome command;   // the command that ended it early
    bool ranThrough() const { return end == ScanEnd::Measured; }
};

// Count rate [1/s] at or above which the scan stops: 20000/30 for a scintillation detector,
// 20000/15 for a proportional one (single precision).
float plateauRateLimit(int detector);

// Scans CurrentPlanchet with MeasureTime seconds per point over the range of Detector and
// CurrentMethod. Anything but Measured leaves RunState 2.
ScanOutcome MeasurePlateau(AppContext &ctx, PlateauModel &model);

// Raises the guard voltage until the secondary count reaches SecondaryTestRate; GuardHv = the
// voltage of the step before (0 with RunState 2 when no step reaches it). The guard is left at
// GuardHv. MeasureTime is restored.
ScanOutcome MeasureSecondaryWorkingPoint(AppContext &ctx, PlateauModel &model);

} // namespace orva
