/*
 * waitUntil checks the condition, the stop, and the limit in turn. Between checks it sleeps or
 * runs events for the shorter of the time left and the time to the next wakeEvery tick.
 * letEventsRun and BusyWait call it with fixed rules.
 */
#include "Waits.h"
#include <algorithm>
#include <cmath>

namespace orva {

namespace {
// The shortest sleep: a limit is passed, not met, so the last sleep goes a little beyond it.
constexpr double MinNap = 0.001;
} // namespace

WaitEnd waitUntil(AppContext &ctx, double limit, const std::function<bool()> &condition, const WaitRules &rules)
{
    const Stopwatch watch(*ctx.clock);
    // A zero or negative wakeEvery falls back to one second.
    const double period = rules.wakeEvery > 0 ? rules.wakeEvery : 1.0;
    for (;;) {
        if (condition && condition())
            return WaitEnd::Done;
        if ((rules.endsOnStop && ctx.stopRequested()) || ctx.state.abandoning)
            return WaitEnd::Stopped;
        const double elapsed = watch.elapsed();
        if (elapsed > limit)
            return WaitEnd::TimedOut;
        // Looks fall on whole periods: with period 1 and 2.3 s elapsed, the next look comes 0.7 s
        // later.
        const double toNextLook = period - std::fmod(std::max(0.0, elapsed), period);
        // Limit 5, 4.9 s elapsed, period 1: the nap is min(0.101, 0.1) = 0.1 s.
        const double nap = std::max(MinNap, std::min(limit - elapsed + MinNap, toNextLook));
        if (rules.letEventsRun)
            ctx.pump->runEvents(nap);
        else
            ctx.pump->sleep(nap);
    }
}

void letEventsRun(AppContext &ctx)
{
    ctx.pump->runEvents(0);
}

void BusyWait(AppContext &ctx, double seconds)
{
    ctx.status->setBusyCursor(true);
    WaitRules rules;
    rules.letEventsRun = false;
    // The result is not needed; the busy pointer is reset however the wait ends.
    waitUntil(ctx, seconds, {}, rules);
    ctx.status->setBusyCursor(false);
}

} // namespace orva
