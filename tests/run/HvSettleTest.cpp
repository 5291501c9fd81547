// The ten-minute settle countdown and its window.
#include "TestApplication.h"
#include "HvSettle.h"
#include "HvSettleWaitDialog.h"
#include "Fakes.h"
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace orva;

// The countdown moves one counter second every seven ticks. Its label reads "Zbývá " until the
// first second, then ten minutes through counter 59, then nine minutes at counter 60. It finishes
// at counter 600 while still showing one minute.
TEST(HvSettleCountdown, MinutesLabelAndSelfCloseAfter599Seconds)
{
    HvSettleCountdown c;
    EXPECT_EQ(c.label(), "Zbývá ");
    // One call is one counter second of seven ticks. The first call already takes the counter to
    // 2.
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
    // 59 batches have run so far: one to reach 2, 57 to reach 59 and one to reach 60. Finishing at
    // counter 600 brings the total to 599.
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
    // 599 seconds of seven ticks at 0.143 s each (about a seventh of a second) come to about 599.6
    // s on the fake clock. The 0.2-s margin covers the 0.05-s poll step.
    EXPECT_NEAR(t.clock->seconds - start, 599 * 7 * 0.143, 0.2);

    const double again = t.clock->seconds;
    // The second wait is cut by a stop 30 s in, and it must return within a second of that stop.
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
    // 413 ticks are 59 batches of seven, the same count that turned the countdown's label to nine
    // minutes above.
    for (int i = 0; i < 7 * 60 - 7; ++i)
        dialog.tick();
    EXPECT_EQ(dialog.minutesLabel()->text(), "Zbývá 9 minut");
    // The dialog is shown before the last ticks so that its self-close can be seen: when the
    // countdown finishes it accepts and hides itself.
    dialog.show();
    while (!dialog.countdown().finished())
        dialog.tick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

// The window the desktop installs, offscreen on the fake clock: modal while it waits, it counts the
// minutes down with the clock and closes itself after the ten minutes; "Zrušit čekání" cuts the
// wait short, and a stop ends it as it ends every wait.
TEST(HvSettleWaitDialog, TheDesktopsWaitFollowsTheClockUntilItRunsOutOrIsCutShort)
{
    orva::test::ensureApplication();
    enum class Act { None, Cancel, Stop };
    // At 150 s, "act" either clicks the dialog's push button or stops the run. "end" is what
    // HvSettleWait must return, and "lasts" is the fake seconds it must take.
    struct Case {
        const char *name;
        Act act;   // at 150 s into the wait
        SettleEnd end;
        double lasts;
    };
    const Case cases[] = {
        {"runs out", Act::None, SettleEnd::Settled, HvSettleCountdown::totalSeconds()},
        {"Zrušit čekání", Act::Cancel, SettleEnd::Settled, 150},
        {"stop", Act::Stop, SettleEnd::Stopped, 150},
    };
    // Gives the visible settle dialog, or null once none is shown; after every case it must be
    // null.
    auto shown = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<HvSettleWaitDialog *>(w); d && d->isVisible())
                return d;
        return static_cast<HvSettleWaitDialog *>(nullptr);
    };
    for (const Case &c : cases) {
        test::TestContext t;
        t.pump->pollStep = 1;   // to the next look, a countdown tick
        // With the window installed, HvSettleWait shows the modal dialog, and each poll below
        // inspects it.
        installHvSettleWaitDialog(t.ctx, nullptr);
        const double start = t.clock->monotonic;
        QStringList labels;   // at 30 s and at 100 s
        bool modal = true, acted = false;
        t.pump->onPoll = [&] {
            const double at = t.clock->monotonic - start;
            HvSettleWaitDialog *d = shown();
            if (!d)
                return;
            modal = modal && d->isModal();
            // Labels are sampled at 30 s and at 100 s. Counter 60 falls between them, so they read
            // ten and nine minutes.
            if (labels.size() < 2 && at >= (labels.isEmpty() ? 30 : 100))
                labels << d->minutesLabel()->text();
            // Cancelling ends as Settled, just as running out does. Only a stop gives Stopped, and
            // both cut the wait to about 150 s.
            if (c.act != Act::None && !acted && at >= 150) {
                acted = true;
                if (c.act == Act::Cancel)
                    d->findChild<QPushButton *>()->click();
                else
                    t.ctx.state.runState = RunState::Stopped;
            }
        };
        EXPECT_EQ(HvSettleWait(t.ctx), c.end) << c.name;
        EXPECT_NEAR(t.clock->monotonic - start, c.lasts, 0.2) << c.name;
        EXPECT_TRUE(modal) << c.name;
        EXPECT_EQ(labels, (QStringList{"Zbývá 10 minut", "Zbývá 9 minut"})) << c.name;
        EXPECT_EQ(shown(), nullptr) << c.name;
    }
}
