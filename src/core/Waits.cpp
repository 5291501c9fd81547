#include "Waits.h"

namespace orva {

double elapsedSince(const AppContext &ctx, double start)
{
    return ctx.clock->secondsSinceMidnight() - start;
}

void BusyWait(AppContext &ctx, double seconds)
{
    if (ctx.status)
        ctx.status->setBusyCursor(true);
    const double start = ctx.clock->secondsSinceMidnight();
    for (;;) {
        const double elapsed = elapsedSince(ctx, start);
        if (elapsed > seconds || elapsed < 0 || ctx.state.runState == RunStopped)
            break;
        ctx.pump->pause(10);
    }
    if (ctx.status)
        ctx.status->setBusyCursor(false);
}

} // namespace orva
