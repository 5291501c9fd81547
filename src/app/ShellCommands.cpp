/*
 * Gives each listed command slot that start-up left empty a fallback that reports notYetAvailable,
 * so calling it never meets an empty std::function.
 */
#include "ShellCommands.h"

namespace orva {

void fillMissingCommands(ShellCommands &c, AppContext &ctx)
{
    auto na = [&ctx] { notYetAvailable(ctx); };
    for (std::function<void()> *slot :
         {&c.printerSetup, &c.configurationDialog, &c.qualityControl, &c.plateauWindow, &c.serviceWindow, &c.intervalsDialog,
          &c.discriminationDialog, &c.methodConstantsDialog, &c.spectrumFromFile, &c.spectrumTransfer, &c.statisticsDialog,
          &c.hvRangeDialog, &c.upsDialog})
        if (!*slot)
            *slot = na;
    // The fallback returns an empty text, which callers read as "nothing went wrong".
    if (!c.serviceCommand)
        c.serviceCommand = [&ctx](ServiceEntry) {
            notYetAvailable(ctx);
            return QString();
        };
}

} // namespace orva
