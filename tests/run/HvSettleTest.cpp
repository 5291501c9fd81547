// The ten-minute settle countdown and its window.
#include "TestApplication.h"
#include "HvSettle.h"
#include "HvSettleWaitDialog.h"
#include "Fakes.h"
#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>

using namespace orva;

TEST(HvSettleCountdown, MinutesLabelAndSelfCloseAfter599Seconds)
{
    HvSettleCountdown c;
    EXPECT_EQ(c.label(), "Zbývá ");
    auto second = [&c] {
        for (int i = 0; i < 7; ++i)
            c.tick();
    };
    second();   // counter 2
    EXPECT_EQ(c.seconds(), 2);
    EXPECT_EQ(c.label(), "Zbývá 10 minut");
    while (c.seconds() < 59)
        second();
    EXPECT_EQ(c.label(), "Zbývá 10 minut");
    second();   // counter 60
    EXPECT_EQ(c.label(), "Zbývá 9 minut");
    int steps = 59;
    while (!c.finished()) {
        second();
        ++steps;
    }
    EXPECT_EQ(steps, 599);
    EXPECT_EQ(c.seconds(), 600);
    EXPECT_EQ(c.label(), "Zbývá 1 minut");
}

TEST(HvSettleWait, WithoutAWindowWaitsTheCountdownOnTheClockAndEndsOnStop)
{
    test::TestContext t;
    t.pump->pollStep = 0.05;
    const double start = t.clock->seconds;
    HvSettleWait(t.ctx);
    EXPECT_NEAR(t.clock->seconds - start, 599 * 7 * 0.143, 0.2);

    const double again = t.clock->seconds;
    t.pump->onPoll = [&] {
        if (t.clock->seconds - again > 30)
            t.ctx.state.runState = RunState::Stopped;
    };
    HvSettleWait(t.ctx);
    EXPECT_LT(t.clock->seconds - again, 31);
}

TEST(HvSettleWaitDialog, CaptionLabelAndClosesItself)
{
    orva::test::ensureApplication();
    HvSettleWaitDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Ustalování VN na proporcionálním detektoru");
    EXPECT_EQ(dialog.minutesLabel()->text(), "Zbývá ");
    for (int i = 0; i < 7 * 60 - 7; ++i)
        dialog.tick();
    EXPECT_EQ(dialog.minutesLabel()->text(), "Zbývá 9 minut");
    dialog.show();
    while (!dialog.countdown().finished())
        dialog.tick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}
