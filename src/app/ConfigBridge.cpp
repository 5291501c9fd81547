#include "ConfigBridge.h"

// Placeholder until the configuration library is merged: nothing is read or written.
namespace orva {

bool shellReadConfig(AppContext &) { return true; }
void shellWriteConfig(AppContext &) {}
bool shellReadPrintMargins(AppContext &ctx, StartupError *)
{
    ctx.state.printMargins = {};
    return true;
}

} // namespace orva
