// The link through the real serial stack: QSerialPort on the pseudo-terminal of the orva-sim
// executable, which runs its automaton 50 times faster than real time (a 1-s count takes 20 ms).
#include "DataBlock.h"
#include "Fakes.h"
#include "Link.h"
#include "PtySim.h"
#include "TestApp.h"
#include <QFile>
#include <gtest/gtest.h>

using namespace orva;

namespace {

class PtyLink : public ::testing::Test {
protected:
    void start(const QByteArray &scenarioText)
    {
        test::testApp();
        ASSERT_TRUE(sim_.start(scenarioText, {QStringLiteral("--speed"), QStringLiteral("50")}));
        AppContext &ctx = t_.ctx;
        ctx.state.cfg.portSettings = QStringLiteral("9600,O,8,1");
        sim_.attach(ctx);
    }
    ~PtyLink() override
    {
        if (t_.ctx.port)
            t_.ctx.port->close();
    }

    test::TestContext t_;
    test::PtySim sim_;
};

} // namespace

TEST_F(PtyLink, LinkCheckAndOneSecondCount)
{
    start("channels 256\ndetector 2\nhv-main 2000\nbackground 1-256:3\n");
    AppContext &ctx = t_.ctx;
    ASSERT_TRUE(LinkCheck(ctx)) << ctx.port->errorText().toStdString();
    EXPECT_EQ(t_.status->statusText(), QStringLiteral("Přišla odpověď."));
    ctx.state.cfg.adcChannels = 256;
    ctx.state.cfg.detector = 2;
    ctx.state.measureTime = 1;
    AutomatCommandValue(ctx, CommandCode::MeasureTime, 1);
    EXPECT_EQ(t_.status->statusText(), QStringLiteral("Čas nastaven."));
    AutomatCommand(ctx, CommandCode::Start);
    EXPECT_EQ(t_.status->statusText(), QStringLiteral("Měření bylo úspěšně ukončeno..."));
    EXPECT_EQ(ctx.state.runState, RunState::Idle);
    const CommandOutcome block = AutomatCommand(ctx, CommandCode::Transfer);
    ASSERT_EQ(block.answer.size(), 1036);
    ParseDataBlock(ctx, block.answer);
    EXPECT_EQ(ctx.state.cfg.detector, 2);
    EXPECT_EQ(ctx.state.measureTime, 1);
    EXPECT_GT(ctx.state.lastCounts.impHlav, 0);
    EXPECT_EQ(ctx.state.lastCounts.impAco, ctx.state.lastCounts.impHlav);   // no window: all channels
    EXPECT_TRUE(t_.dialogs->shown.empty());
}

TEST_F(PtyLink, Transfer1024Channels)
{
    start("channels 1024\ndetector 2\nhv-main 2000\nbackground 1-1024:2\n");
    AppContext &ctx = t_.ctx;
    ctx.state.cfg.adcChannels = 4096;
    ctx.state.cfg.detector = 2;
    ctx.state.requestedTime = 2;
    ctx.state.runState = RunState::Measuring;
    ShortCountMeasurement(ctx);
    ASSERT_EQ(ctx.state.receiveBuffer.size(), 16396);
    EXPECT_EQ(ctx.state.measureTime, 0);
    EXPECT_NE(ctx.state.runState, RunState::Stopped);
    int64_t sum = 0;
    for (int32_t v : ctx.state.spectrum)
        sum += v;
    EXPECT_EQ(sum, ctx.state.lastCounts.impHlav);
    EXPECT_GT(sum, 0);
    EXPECT_TRUE(QFile::exists(ctx.path(QStringLiteral("SPEKTRUM.TXT"))));
}
