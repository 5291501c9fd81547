#pragma once
// The high-voltage commands: main voltage by the command a window names (or by the detector
// fitted) and the guard voltage. Each remembers the voltage it sent in MainHvSet / GuardHvSet.
#include "AppContext.h"

namespace orva {

// Which command sets the main high voltage.
enum class HvCommand { None, ByDetector, Op1, Op4 };

// ByDetector: operation 4 for a scintillation detector, 1 for a proportional one, nothing without.
void setMainHv(AppContext &ctx, HvCommand command, int volts);
void setGuardHv(AppContext &ctx, int volts);

} // namespace orva
