// The end of the program against the in-process automaton: the question, AUTOMAT.CFG, the
// voltages brought down, and the exit timer.
#include "AppTestSupport.h"
#include "ExitProcedure.h"
#include "SimSupport.h"
#include <QFile>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The simulator on "Com 1", with the configuration stored as the program would have it.
sim::SimPort &attachAutomaton(TestContext &t, int16_t detector)
{
    sim::SimPort &sim = attachSimulator(t);
    storeConfig(t, [&](AutomatConfig &cfg) {
        cfg.portNumber = 1;
        cfg.portSettings = t.ctx.state.cfg.portSettings;
        cfg.detector = detector;
    });
    t.ctx.state.linkUp = 1;
    return sim;
}

class ExitTest : public ::testing::Test {
protected:
    TestContext t;
    int exits = 0;
    const QString question = "Chcete ukončit program ORVA-CZ ?";

    void SetUp() override { t.ctx.services.exitProgram = [this] { ++exits; }; }
    sim::SimPort &withAutomaton(int16_t detector) { return attachAutomaton(t, detector); }
};

TEST_F(ExitTest, NoKeepsTheProgramRunningAndWritesNothing)
{
    sim::SimPort &sim = withAutomaton(DetectorProportional);
    QFile::remove(t.ctx.path("AUTOMAT.CFG"));
    t.dialogs->script = {{question, MsgResult::No, std::nullopt}};
    EXPECT_FALSE(ConfirmExit(t.ctx));
    EXPECT_EQ(t.dialogs->shown.at(0).title, "Dotaz");
    EXPECT_EQ(t.dialogs->shown.at(0).buttons, MsgButtons::YesNo);
    EXPECT_EQ(t.ctx.state.exitRequested, 0);
    EXPECT_FALSE(exitTimerTick(t.ctx));
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(sim.automaton().frames().empty());
    EXPECT_FALSE(QFile::exists(t.ctx.path("AUTOMAT.CFG")));
}

TEST_F(ExitTest, YesWithoutLinkWritesTheConfigurationSendsNothingAndEndsWithTwoTones)
{
    storeConfig(t);
    t.ctx.state.linkUp = 0;
    t.ctx.state.cfg.currentMethod = MethodPo210;
    t.dialogs->script = {{question, MsgResult::Yes, std::nullopt}};
    EXPECT_TRUE(ConfirmExit(t.ctx));
    EXPECT_EQ(parseConfig(readFile(t.ctx.path("AUTOMAT.CFG"))).cfg.currentMethod, MethodPo210);
    EXPECT_EQ(t.ctx.state.exitRequested, -1);
    EXPECT_TRUE(exitTimerTick(t.ctx));
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(t.tone->played, (std::vector<std::pair<int, int>>{{500, 200}, {300, 200}}));
}

TEST_F(ExitTest, YesWithLinkStopsTheCountAndTakesBothVoltagesDown)
{
    struct Case {
        int16_t detector;
        std::vector<QByteArray> sent;
    };
    const Case cases[] = {
        {DetectorProportional, {QByteArray(1, 6), commandFrame(2, 0, 10), commandFrame(1, 0, 10)}},
        {DetectorScintillation, {QByteArray(1, 6), commandFrame(2, 0, 10), commandFrame(4, 0, 10)}},
        {DetectorNone, {QByteArray(1, 6), commandFrame(2, 0, 10)}},
    };
    for (const Case &c : cases) {
        TestContext t;
        sim::SimPort &sim = attachAutomaton(t, c.detector);
        t.ctx.state.cfg.currentMethod = MethodBeta7612;   // not stored yet
        t.ctx.state.runState = RunMeasuring;
        t.ctx.state.exitRequested = 0;
        t.dialogs->script = {{question, MsgResult::Yes, std::nullopt}};
        EXPECT_TRUE(ConfirmExit(t.ctx));
        std::vector<QByteArray> sent;
        double guardAt = 0, mainAt = 0;
        for (const sim::ReceivedFrame &f : sim.automaton().frames()) {
            if (f.kind == sim::FrameKind::LinkTest)
                continue;
            sent.push_back(f.bytes);
            (f.bytes[0] == 2 ? guardAt : mainAt) = f.time;
        }
        EXPECT_EQ(sent, c.sent) << "detector " << c.detector;
        if (c.detector != DetectorNone) {
            EXPECT_GT(mainAt - guardAt, 1.0);   // the second between the two voltages
        }
        EXPECT_EQ(t.ctx.state.runState, RunIdle);
        EXPECT_EQ(t.ctx.state.exitRequested, -1);
        EXPECT_EQ(parseConfig(readFile(t.ctx.path("AUTOMAT.CFG"))).cfg.currentMethod, MethodBeta7612);
    }
}

TEST_F(ExitTest, AutomatonSilentAtTheLastLinkTestGetsNothing)
{
    sim::SimPort &sim = withAutomaton(DetectorProportional);
    sim.automaton().addFault(sim::Fault{});   // silent to everything
    t.dialogs->script = {{question, MsgResult::Yes, std::nullopt}};
    EXPECT_TRUE(ConfirmExit(t.ctx));
    for (const sim::ReceivedFrame &f : sim.automaton().frames())
        EXPECT_EQ(f.kind, sim::FrameKind::LinkTest);
    EXPECT_EQ(t.ctx.state.linkUp, 0);
    EXPECT_EQ(t.ctx.state.exitRequested, -1);
}

} // namespace
