#pragma once
// The end of the program: the question, the configuration written, the high voltages down.
#include "AppContext.h"

namespace orva {

// ConfirmExit. True when the user confirmed: ExitRequested is then -1 and the exit timer ends
// the program at its next tick. During a series the question is about stopping it and is asked
// without holding the series; its Yes stops the series (services.stopSeries), which ends in order,
// and the exit timer's next tick after it finishes the exit. True once that Yes has come.
bool ConfirmExit(AppContext &ctx);

// One tick of the main window's 500-ms timer: with ExitRequested set it plays the two closing
// tones and ends the program (services.exitProgram). True when it did.
bool exitTimerTick(AppContext &ctx);

} // namespace orva
