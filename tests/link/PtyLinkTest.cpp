// The link through the real serial stack: QSerialPort on the pseudo-terminal of the orva-sim
// executable, which runs its automaton 50 times faster than real time (a 1-s count takes 20 ms).
#include "DataBlock.h"
#include "Fakes.h"
#include "CountStep.h"
#include "Link.h"
#include "PtySim.h"
#include "TestApp.h"
#include "SystemSeams.h"
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

using namespace orva;

namespace {

// The production pump, counting how often a wait looked.
class CountingPump : public EventPump {
public:
    long looks = 0;
    void runEvents(double maxSeconds) override
    {
        ++looks;
        pump_.runEvents(maxSeconds);
    }
    void sleep(double seconds) override { pump_.sleep(seconds); }

private:
    QtEventPump pump_;
};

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
    const CountSet c = ParseDataBlock(ctx, block.answer).value();
    EXPECT_EQ(ctx.state.cfg.detector, 2);
    EXPECT_EQ(ctx.state.measureTime, 1);
    EXPECT_GT(c.impHlav, 0);
    EXPECT_EQ(c.impAco, c.impHlav);   // no window: all channels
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
    const CountOutcome counted = ShortCountMeasurement(ctx);
    ASSERT_TRUE(counted.counted());
    ASSERT_EQ(ctx.state.receiveBuffer.size(), 16396);
    EXPECT_EQ(ctx.state.measureTime, 0);
    EXPECT_NE(ctx.state.runState, RunState::Stopped);
    int64_t sum = 0;
    for (int32_t v : ctx.state.spectrum)
        sum += v;
    EXPECT_EQ(sum, counted.counts.impHlav);
    EXPECT_GT(sum, 0);
    EXPECT_TRUE(QFile::exists(ctx.path(QStringLiteral("SPEKTRUM.TXT"))));
}

// The device vanishing during a count, through the real serial stack: the port reports it, the
// count's wait ends at once as a link failure instead of reading nothing thousands of times a
// second until the count's time is over, and the link is down.
TEST_F(PtyLink, VanishedDeviceEndsTheCountAtOnceWithoutSpinning)
{
    start("channels 256\ndetector 2\nhv-main 2000\nfault vanish 5 0.5\n");
    AppContext &ctx = t_.ctx;
    auto pump = std::make_unique<CountingPump>();
    CountingPump &counting = *pump;
    ctx.pump = std::move(pump);
    ctx.state.cfg.adcChannels = 256;
    ctx.state.cfg.detector = 2;
    ctx.state.measureTime = 600;   // 12 s of the simulator's time; without the port's error, 660 s here
    ASSERT_TRUE(AutomatCommandValue(ctx, CommandCode::MeasureTime, 600).done());
    QElapsedTimer took;
    took.start();
    const CommandOutcome out = AutomatCommand(ctx, CommandCode::Start);
    EXPECT_LT(took.elapsed(), 3000);
    EXPECT_LT(counting.looks, 500) << "the wait spun on a port that reads nothing";
    EXPECT_EQ(out.result, CommandResult::NoLink);
    EXPECT_EQ(ctx.state.runState, RunState::Stopped);
    EXPECT_FALSE(ctx.state.linkUp);
    EXPECT_FALSE(ctx.port->isOpen());
    ASSERT_EQ(t_.dialogs->shown.size(), 1u);
    EXPECT_TRUE(t_.dialogs->shown[0].text.startsWith(QStringLiteral("Spojení s automatem ORVA bylo přerušeno")));
}
