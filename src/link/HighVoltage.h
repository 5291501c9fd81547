#pragma once
// The high-voltage commands: main voltage by the command a window names (or by the detector
// fitted) and the guard voltage. Each remembers the voltage it sent in MainHvSet / GuardHvSet.
#include "HvCommand.h"
#include "Link.h"

namespace orva {

// ByDetector: operation 4 for a scintillation detector, 1 for a proportional one, nothing without.
// Nothing to send is Done. A voltage outside the allowed range is refused (OutOfRange, with its
// message) and leaves MainHvSet / GuardHvSet as they were.
CommandOutcome setMainHv(AppContext &ctx, HvCommand command, int volts);
CommandOutcome setGuardHv(AppContext &ctx, int volts);

// The end of the program: the guard, a second later the main detector's voltage down to 10 V.
void voltagesDown(AppContext &ctx);

} // namespace orva
