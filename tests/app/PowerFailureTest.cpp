// The power-failure watch in the main window, against the in-process automaton on the fake
// clock: battery during a count, the long timer, the log line, the countdown nobody can close,
// the planchet put back and the end of the program.
#include "Bytes.h"
#include "AppTestSupport.h"
#include "AutomatonConfigDialog.h"
#include <QLabel>
#include "Link.h"
#include "MainWindow.h"
#include "Numbers.h"
#include "ShutdownCountdownWindow.h"
#include "SimSupport.h"
#include "TextCodec.h"
#include <QFile>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

class PowerFailureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        sim = &attachSimulator(t);
        storeConfig(t, [this](AutomatConfig &cfg) {
            cfg.portNumber = 1;
            cfg.portSettings = t.ctx.state.cfg.portSettings;
            cfg.upsWatch = -1;
            cfg.upsMinutes = 1;
        });
        stored = fileBytes(t.ctx.path("AUTOMAT.CFG"));
        t.ctx.services.exitProgram = [this] { ++exits; };
        w = std::make_unique<MainWindow>(t.ctx, ShellCommands{});
        w->installServices();
        w->longTimer().setInterval(qint64(t.ctx.state.cfg.upsMinutes) * 60000);
        w->show();
    }
    // A ten-minute count; 'atSecond' runs once when the count has run that long.
    void count(double atSecond, const std::function<void()> &what)
    {
        AutomatCommandValue(t.ctx, CommandCode::MeasureTime, 600);
        const double start = t.clock->seconds;
        bool done = false;
        t.pump->onPoll = [&] {
            if (!done && t.clock->seconds - start >= atSecond) {
                done = true;
                what();
            }
        };
        t.ctx.state.currentPlanchet = 3;
        AutomatCommand(t.ctx, CommandCode::Start);
        t.pump->onPoll = nullptr;
    }
    ShutdownCountdownWindow *countdown() const { return w->findChild<ShutdownCountdownWindow *>(); }

    TestContext t;
    sim::SimPort *sim = nullptr;
    std::unique_ptr<MainWindow> w;
    QByteArray stored;
    int exits = 0;
};

TEST_F(PowerFailureTest, BatteryForTheWholeIntervalEndsTheProgramInOrder)
{
    t.power->mains = false;
    t.ctx.state.seriesRunning = true;   // a series' count: its row turns red
    double firedAt = 0;
    // Qt's timer does not run on the fake clock: the test fires it when a minute has passed.
    count(60, [&] {
        EXPECT_TRUE(w->longTimer().isEnabled());
        EXPECT_EQ(w->longTimer().interval(), 60000);
        EXPECT_TRUE(t.status->batteryVisible);
        EXPECT_FALSE(t.status->mainsVisible);
        firedAt = t.clock->seconds;
        emit w->longTimer().timeout();
    });
    EXPECT_EQ(t.ctx.state.runState, RunState::Stopped);
    EXPECT_LT(t.clock->seconds - firedAt, 10.0);   // stopped at once, not after its ten minutes
    EXPECT_FALSE(w->longTimer().isEnabled());
    EXPECT_EQ(t.hooks->colouredRows.front(), std::make_pair(int(MethodAlpha4), int32_t(0x9B9BFF)));

    const QDateTime when = QDateTime(t.clock->date, QTime(0, 0)).addMSecs(qint64(firedAt * 1000));
    // The stop that follows is logged after it.
    EXPECT_TRUE(fileBytes(t.ctx.path("KOMAUTO.KOM"))
                    .contains(toCp1250("VÝPADEK NAPÁJENÍ ! " + formatDateTime(when, "mm-dd-yyyy") + " "
                                       + formatDateTime(when, "hh:nn:ss") + " \r\r\n")));

    ShutdownCountdownWindow *c = countdown();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(c->windowTitle(), "Ukončení programu");
    QStringList shown{c->text()};
    c->close();
    EXPECT_TRUE(c->isVisible());   // nobody can close it
    t.power->mains = true;         // mains back: the countdown goes on all the same
    sim->automaton().clearRecord();
    for (int i = 0; i < 10; ++i) {
        c->tick();
        shown << c->text();
    }
    EXPECT_EQ(shown.first(), "Systém bude vypnut za 10 sekund.");
    EXPECT_EQ(shown[6], "Systém bude vypnut za 4 sekundy.");
    EXPECT_EQ(shown[8], "Systém bude vypnut za 2 sekundy.");
    EXPECT_EQ(shown[9], "Systém bude vypnut za 1 sekundu.");
    EXPECT_EQ(shown.last(), "Systém bude vypnut za 0 sekund.");
    EXPECT_TRUE(c->ended());
    // The planchet back, then both voltages down as the ordinary exit takes them: guard, main.
    EXPECT_EQ(sim->automaton().commands(),
              (std::vector<QByteArray>{commandFrame(113, 0, 0), commandFrame(2, 0, 10), commandFrame(4, 0, 10)}));
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(fileBytes(t.ctx.path("AUTOMAT.CFG")), stored);
}

TEST_F(PowerFailureTest, MainsBackWithinTheIntervalStopsTheTimer)
{
    t.power->mains = false;
    count(30, [&] {
        EXPECT_TRUE(w->longTimer().isEnabled());
        t.power->mains = true;
    });
    EXPECT_FALSE(w->longTimer().isEnabled());
    EXPECT_NE(t.ctx.state.runState, RunState::Stopped);   // the count ran to its end
    EXPECT_EQ(countdown(), nullptr);
    EXPECT_TRUE(t.status->mainsVisible);
    EXPECT_FALSE(t.status->batteryVisible);
}

TEST_F(PowerFailureTest, TheFailureClosesTheConfigurationDialogAndWaitsForTheCommandOnTheLine)
{
    AutomatonConfigDialog dialog(t.ctx, w.get());
    dialog.show();
    emit w->longTimer().timeout();
    EXPECT_FALSE(dialog.isVisible());
    ShutdownCountdownWindow *c = countdown();
    ASSERT_NE(c, nullptr);
    t.ctx.state.commandsRunning = 1;   // a run is still putting its planchet back
    for (int i = 0; i < 12; ++i)
        c->tick();
    EXPECT_FALSE(c->ended());
    EXPECT_EQ(exits, 0);
    t.ctx.state.commandsRunning = 0;
    c->tick();
    EXPECT_TRUE(c->ended());
    EXPECT_EQ(exits, 1);
    // The failure left RunState at 2; the planchet still goes back and both voltages go down.
    EXPECT_EQ(sim->automaton().commands(),
              (std::vector<QByteArray>{commandFrame(113, 0, 0), commandFrame(2, 0, 10), commandFrame(4, 0, 10)}));
}

} // namespace
