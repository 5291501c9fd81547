// The end of the program against the in-process automaton: the question, the configuration
// written, the count stopped and both voltages taken down.
#include "AppTestSupport.h"
#include "Bytes.h"
#include "ExitProcedure.h"
#include "SimSupport.h"
#include <QFile>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

// Each test starts with the simulator attached and a stored configuration that has a scintillation
// detector on port 1. exitProgram is replaced by a counter, so a test sees the exit without the
// process ending.
class ExitTest : public ::testing::Test {
protected:
    TestContext t;
    // Points into the context the simulator was attached to; the table-driven test repoints it at
    // each fresh context.
    orva::sim::SimPort *sim = nullptr;
    int exits = 0;
    // The scripts must match this text exactly for their scripted answer to be used.
    const QString question = "Chcete ukončit program ORVA-CZ ?";

    void SetUp() override
    {
        sim = &attachSimulator(t);
        store(DetectorScintillation);
        t.ctx.services.exitProgram = [this] { ++exits; };
    }
    // Writes the configuration through storeConfig, changing only the detector and the port.
    void store(int16_t detector)
    {
        storeConfig(t, [&](AutomatConfig &cfg) {
            cfg.detector = detector;
            cfg.portNumber = 1;
        });
    }
    std::vector<QByteArray> commands() const { return sim->automaton().commands(); }
};

// AUTOMAT.CFG is removed first, so its absence afterwards proves that answering No writes nothing.
// The timer tick must not exit either.
TEST_F(ExitTest, NoKeepsTheProgramRunningAndWritesNothing)
{
    QFile::remove(t.ctx.path("AUTOMAT.CFG"));
    t.ctx.state.linkUp = true;
    t.dialogs->script = {{question, MsgResult::No, std::nullopt}};
    EXPECT_FALSE(ConfirmExit(t.ctx));
    EXPECT_EQ(t.dialogs->shown.at(0).title, "Dotaz");
    EXPECT_EQ(t.dialogs->shown.at(0).buttons, MsgButtons::YesNo);
    EXPECT_FALSE(t.ctx.state.exitRequested);
    EXPECT_FALSE(exitTimerTick(t.ctx));
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(sim->automaton().frames().empty());
    EXPECT_FALSE(QFile::exists(t.ctx.path("AUTOMAT.CFG")));
}

// Without a link, nothing goes to the automaton, yet the configuration is still written with the
// current method. The first tick exits once, after two tones given as (500, 200) and (300, 200).
TEST_F(ExitTest, YesWithoutLinkSendsNothingAndTheTimerEndsWithTwoTones)
{
    t.ctx.state.linkUp = false;
    t.ctx.state.cfg.currentMethod = MethodPo210;
    t.dialogs->script = {{question, MsgResult::Yes, std::nullopt}};
    EXPECT_TRUE(ConfirmExit(t.ctx));
    EXPECT_EQ(parseConfig(fileBytes(t.ctx.path("AUTOMAT.CFG"))).cfg.currentMethod, MethodPo210);
    EXPECT_TRUE(t.ctx.state.exitRequested);
    EXPECT_TRUE(sim->automaton().frames().empty());
    EXPECT_TRUE(exitTimerTick(t.ctx));
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(t.tone->played, (std::vector<std::pair<int, int>>{{500, 200}, {300, 200}}));
}

// Each case gets a fresh context so that frames and files from one case cannot leak into the next.
// A running measurement adds B({6}) before the voltage commands.
TEST_F(ExitTest, YesWithLinkStopsTheCountAndTakesBothVoltagesDown)
{
    struct Case {
        int16_t detector;
        bool measuring;
        std::vector<QByteArray> sent;
    };
    const Case cases[] = {
        {DetectorProportional, true, {B({6}), B({2, 0, 10}), B({1, 0, 10})}},
        {DetectorScintillation, true, {B({6}), B({2, 0, 10}), B({4, 0, 10})}},
        {DetectorNone, false, {B({2, 0, 10})}},
    };
    for (const Case &c : cases) {
        TestContext fresh;
        sim = &attachSimulator(fresh);
        storeConfig(fresh, [&](AutomatConfig &cfg) {
            cfg.detector = c.detector;
            cfg.portNumber = 1;
        });
        fresh.ctx.state.linkUp = true;
        // The method is set only in memory, so reading it back from the file proves that
        // ConfirmExit stored the configuration.
        fresh.ctx.state.cfg.currentMethod = MethodBeta7612;   // not stored yet
        fresh.ctx.state.runState = c.measuring ? RunState::Measuring : RunState::Idle;
        fresh.dialogs->script = {{question, MsgResult::Yes, std::nullopt}};
        EXPECT_TRUE(ConfirmExit(fresh.ctx));
        EXPECT_EQ(fresh.ctx.state.runState, RunState::Idle);
        EXPECT_EQ(sim->automaton().commands(), c.sent) << "detector " << c.detector;
        // For proportional while measuring: 1 + 3 − 1 = 3, that is, the refresh plus one link test
        // before each of the two voltages. For no detector while idle: 1 + 1 − 0 = 2.
        EXPECT_EQ(sim->automaton().count(85), 1 + int(c.sent.size()) - (c.measuring ? 1 : 0))
            << "the refresh, then one link test before each voltage";
        if (c.detector != DetectorNone) {
            const auto &frames = sim->automaton().frames();
            // The last frame must come more than one second after the frame three positions
            // earlier.
            EXPECT_GT(frames.back().time - frames[frames.size() - 3].time, 1.0) << "the second between the voltages";
        }
        EXPECT_TRUE(fresh.ctx.state.exitRequested);
        EXPECT_EQ(parseConfig(fileBytes(fresh.ctx.path("AUTOMAT.CFG"))).cfg.currentMethod, MethodBeta7612);
    }
}

// A default Fault leaves every frame unanswered. The refresh fails, the link is marked down and no
// command follows, but the exit is still requested.
TEST_F(ExitTest, AutomatonSilentAtTheLastRefreshSendsNothing)
{
    t.ctx.state.linkUp = true;
    sim->automaton().addFault(orva::sim::Fault{});   // no answer to anything
    t.dialogs->script = {{question, MsgResult::Yes, std::nullopt}};
    EXPECT_TRUE(ConfirmExit(t.ctx));
    EXPECT_FALSE(t.ctx.state.linkUp);
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(t.ctx.state.exitRequested);
}

} // namespace
