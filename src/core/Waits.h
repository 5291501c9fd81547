#pragma once
// The one way the program waits. Everything runs on the user-interface thread: a long operation
// waits inside the handler that started it, and the window system's events run while it waits,
// so that a stop button gets through (it sets RunState 2, which ends every wait).
#include "AppContext.h"
#include <functional>
#include <limits>

namespace orva {

// Elapsed seconds on the monotonic count of the context's clock.
class Stopwatch {
public:
    explicit Stopwatch(const Clock &clock) : clock_(clock), start_(clock.monotonicSeconds()) {}
    void restart() { start_ = clock_.monotonicSeconds(); }
    double elapsed() const { return clock_.monotonicSeconds() - start_; }

private:
    const Clock &clock_;
    double start_;
};

enum class WaitEnd { Done, TimedOut, Stopped };

struct WaitRules {
    // False: the fixed pauses of the protocol, which let no events run (BusyWait).
    bool letEventsRun = true;
    // False: a wait that must see its end even after a stop (the answer to the stop itself).
    bool endsOnStop = true;
    // The condition is looked at this often even when no event comes (a countdown shown once a
    // second, the power watch).
    double wakeEvery = 1.0;
};

constexpr double NoLimit = std::numeric_limits<double>::infinity();

// Waits until 'condition' holds (Done), more than 'limit' seconds have passed (TimedOut) or
// RunState is 2 (Stopped; an abandoned run ends every wait so), checked in that order. The condition is looked at first before any
// event runs, then after every batch of events and every wakeEvery seconds; it may update what
// is shown. Between looks the thread sleeps until the next event or the next of those times.
WaitEnd waitUntil(AppContext &ctx, double limit, const std::function<bool()> &condition,
                  const WaitRules &rules = {});

// Runs the events that are pending, without waiting.
void letEventsRun(AppContext &ctx);

// Fixed pause of the protocol: shows the busy pointer and lets no events run until more than
// 'seconds' have passed or a stop is requested.
void BusyWait(AppContext &ctx, double seconds);

} // namespace orva
