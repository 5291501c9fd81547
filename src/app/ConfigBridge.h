#pragma once
// The configuration files as the shell uses them (start-up, end of program, menu toggles).
#include "AppContext.h"

namespace orva {

struct StartupError {
    int number = 0;
    QString description;
};

// AUTOMAT.CFG into the state; false when the program has to end (no file and the user gave none).
bool shellReadConfig(AppContext &ctx);
// The state into AUTOMAT.CFG; failures have been reported to the user.
void shellWriteConfig(AppContext &ctx);
// TISK.CFG into the print margins; false with the error when the file is there but unreadable.
bool shellReadPrintMargins(AppContext &ctx, StartupError *error);

} // namespace orva
