#include "AppTestSupport.h"
#include "ExitProcedure.h"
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

class ExitTest : public ::testing::Test {
protected:
    TestContext t;
    std::vector<std::tuple<int, int, int>> commands;
    int refreshes = 0, stops = 0, exits = 0, writes = 0;
    const QString question = "Chcete ukončit program ORVA-CZ ?";

    void SetUp() override
    {
        storeConfig(t);
        Services &s = t.ctx.services;
        s.automatCommand = [this](int c, int p1, int p2) { commands.emplace_back(c, p1, p2); };
        s.linkRefresh = [this] { ++refreshes; };
        s.stopMeasurement = [this] {
            ++stops;
            t.ctx.state.runState = RunStopped;
        };
        s.exitProgram = [this] { ++exits; };
    }
};

TEST_F(ExitTest, NoKeepsTheProgramRunningAndWritesNothing)
{
    QFile::remove(t.ctx.path("AUTOMAT.CFG"));
    t.dialogs->script = {{question, MsgResult::No, std::nullopt}};
    EXPECT_FALSE(ConfirmExit(t.ctx));
    EXPECT_EQ(t.dialogs->shown.at(0).title, "Dotaz");
    EXPECT_EQ(t.dialogs->shown.at(0).buttons, MsgButtons::YesNo);
    EXPECT_EQ(t.ctx.state.exitRequested, 0);
    EXPECT_FALSE(exitTimerTick(t.ctx));
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(commands.empty());
    EXPECT_FALSE(QFile::exists(t.ctx.path("AUTOMAT.CFG")));
}

TEST_F(ExitTest, YesWithoutLinkSendsNothingAndTheTimerEndsWithTwoTones)
{
    t.ctx.state.linkUp = 0;
    t.ctx.state.cfg.currentMethod = MethodPo210;
    t.dialogs->script = {{question, MsgResult::Yes, std::nullopt}};
    EXPECT_TRUE(ConfirmExit(t.ctx));
    EXPECT_EQ(parseConfig(readFile(t.ctx.path("AUTOMAT.CFG"))).cfg.currentMethod, MethodPo210);
    EXPECT_EQ(t.ctx.state.exitRequested, -1);
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(refreshes, 0);
    EXPECT_TRUE(exitTimerTick(t.ctx));
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(t.tone->played, (std::vector<std::pair<int, int>>{{500, 200}, {300, 200}}));
}

TEST_F(ExitTest, YesWithLinkStopsTheRunAndTakesBothVoltagesDown)
{
    struct Case {
        int16_t detector;
        std::vector<std::tuple<int, int, int>> sent;
    };
    const Case cases[] = {
        {DetectorProportional, {{2, 0, 10}, {1, 0, 10}}},
        {DetectorScintillation, {{2, 0, 10}, {4, 0, 10}}},
        {DetectorNone, {{2, 0, 10}}},
    };
    for (const Case &c : cases) {
        commands.clear();
        stops = 0;
        storeConfig(t, [&](AutomatConfig &cfg) {
            cfg.detector = c.detector;
            cfg.portNumber = 1;
        });
        t.ctx.state.linkUp = 1;
        t.ctx.state.runState = RunMeasuring;
        t.ctx.state.exitRequested = 0;
        t.dialogs->script = {{question, MsgResult::Yes, std::nullopt}};
        const double before = t.clock->seconds;
        EXPECT_TRUE(ConfirmExit(t.ctx));
        EXPECT_EQ(refreshes > 0, true);
        EXPECT_EQ(stops, 1);
        EXPECT_EQ(t.ctx.state.runState, RunIdle);
        EXPECT_EQ(commands, c.sent) << "detector " << c.detector;
        EXPECT_GT(t.clock->seconds - before, 1.0);   // the second between the two commands
        EXPECT_EQ(t.ctx.state.exitRequested, -1);
    }
}

TEST_F(ExitTest, LinkLostAtTheLastRefreshSendsNothing)
{
    t.ctx.state.linkUp = 1;
    t.ctx.services.linkRefresh = [this] { t.ctx.state.linkUp = 0; };
    t.dialogs->script = {{question, MsgResult::Yes, std::nullopt}};
    EXPECT_TRUE(ConfirmExit(t.ctx));
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(t.ctx.state.exitRequested, -1);
}

} // namespace
