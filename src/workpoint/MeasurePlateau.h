#pragma once
// The plateau scan of the main detector on a standard planchet, and the search for the guard
// (secondary) detector's voltage without a planchet. Both fill the plateau window's model point by
// point; a stop or a failed command ends them and keeps what was measured.
namespace orva {

class AppContext;
class PlateauModel;

// Count rate [1/s] at or above which the scan stops: 20000/30 for a scintillation detector,
// 20000/15 for a proportional one (single precision).
float plateauRateLimit(int detector);

// Scans CurrentPlanchet with MeasureTime seconds per point over the range of Detector and
// CurrentMethod. Ends with RunState 2 when stopped or when the count rate is too high.
void MeasurePlateau(AppContext &ctx, PlateauModel &model);

// Raises the guard voltage until the secondary count reaches SecondaryTestRate; GuardHv = the
// voltage of the step before (0 with RunState 2 when no step reaches it). The guard is left at
// GuardHv. MeasureTime is restored.
void MeasureSecondaryWorkingPoint(AppContext &ctx, PlateauModel &model);

} // namespace orva
