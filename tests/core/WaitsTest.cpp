// The one wait on the fake clock: what ends it, in which order, and on which clock.
#include "Fakes.h"
#include "Waits.h"
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

TEST(WaitUntil, EndsOnTheFirstOfConditionStopAndLimitInThatOrder)
{
    struct Case {
        const char *name;
        double conditionAt;   // seconds into the wait; < 0: never
        double stopAt;
        bool endsOnStop;
        WaitEnd end;
        double lastedAbout;
    };
    const Case cases[] = {
        {"condition first", 1.0, 2.0, true, WaitEnd::Done, 1.0},
        {"stop first", 3.0, 2.0, true, WaitEnd::Stopped, 2.0},
        {"limit", -1, -1, true, WaitEnd::TimedOut, 5.0},
        {"stop ignored", 3.0, 1.0, false, WaitEnd::Done, 3.0},
        {"condition and stop together", 2.0, 2.0, true, WaitEnd::Done, 2.0},
    };
    for (const Case &c : cases) {
        TestContext t;
        const double start = t.clock->monotonic;
        t.pump->onPoll = [&] {
            if (c.stopAt >= 0 && t.clock->monotonic - start >= c.stopAt)
                t.ctx.state.runState = RunState::Stopped;
        };
        WaitRules rules;
        rules.endsOnStop = c.endsOnStop;
        const WaitEnd end = waitUntil(t.ctx, 5, [&] {
            return c.conditionAt >= 0 && t.clock->monotonic - start >= c.conditionAt;
        }, rules);
        EXPECT_EQ(end, c.end) << c.name;
        EXPECT_NEAR(t.clock->monotonic - start, c.lastedAbout, 0.02) << c.name;
    }
}

TEST(WaitUntil, LooksAtTheConditionBeforeAnyEventRuns)
{
    TestContext t;
    EXPECT_EQ(waitUntil(t.ctx, 5, [] { return true; }), WaitEnd::Done);
    EXPECT_EQ(t.pump->polls, 0);
    t.ctx.state.runState = RunState::Stopped;
    EXPECT_EQ(waitUntil(t.ctx, 5, [] { return false; }), WaitEnd::Stopped);
    EXPECT_EQ(t.pump->polls, 0);
}

TEST(WaitUntil, ElapsedTimeIgnoresTheWallClock)
{
    // Midnight, a daylight-saving change or a clock set by hand neither ends a wait nor stretches it.
    for (double jump : {-3600.0, 3600.0, -86000.0}) {
        TestContext t;
        const double start = t.clock->monotonic;
        bool jumped = false;
        t.pump->onPoll = [&] {
            if (!jumped && t.clock->monotonic - start > 1) {
                t.clock->seconds += jump;
                jumped = true;
            }
        };
        EXPECT_EQ(waitUntil(t.ctx, 5, {}), WaitEnd::TimedOut) << jump;
        EXPECT_NEAR(t.clock->monotonic - start, 5, 0.02) << jump;
    }
}

TEST(BusyWait, LetsNoEventsRunAndPassesItsTime)
{
    TestContext t;
    const double start = t.clock->monotonic;
    int hookRuns = 0;   // what events would do (a stop button) does not get through the pause
    t.pump->onPoll = [&] { ++hookRuns; };
    BusyWait(t.ctx, 0.25);
    EXPECT_EQ(t.pump->polls, 0);
    EXPECT_EQ(hookRuns, 0);
    EXPECT_GT(t.clock->monotonic - start, 0.25);
    EXPECT_LT(t.clock->monotonic - start, 0.26);

    t.ctx.state.runState = RunState::Stopped;
    BusyWait(t.ctx, 10);
    EXPECT_LT(t.clock->monotonic - start, 0.3);   // a stop ends it at once
}
