// The simulator behind the serial port seam, driven by the fake clock of a test context.
#include "SimSupport.h"
#include "Bytes.h"
#include <gtest/gtest.h>

using namespace orva::sim;
using orva::test::TestContext;
using orva::test::B;

namespace {

// Polls like the program does until 'count' bytes wait or 'seconds' pass; returns what was read.
QByteArray pollFor(TestContext &t, int count, double seconds)
{
    const double end = t.clock->monotonic + seconds;
    while (t.ctx.port->bytesWaiting() < count && t.clock->monotonic < end)
        t.pump->runEvents(end - t.clock->monotonic);
    return t.ctx.port->readAll();
}

} // namespace

TEST(SimPort, TalksThroughTheContextPortAsTheFakeClockMoves)
{
    TestContext t;
    SimPort &sim = orva::test::attachSimulator(t);
    EXPECT_EQ(t.ctx.state.cfg.portNumber, 1);
    EXPECT_EQ(t.ctx.state.cfg.portSettings, QStringLiteral("9600,O,8,1"));
    auto &port = *t.ctx.port;
    ASSERT_TRUE(port.open());
    ASSERT_TRUE(port.write(B({85})));
    EXPECT_EQ(port.bytesWaiting(), 0);   // no time has passed yet
    EXPECT_EQ(pollFor(t, 1, 1), B({85}));
    port.write(B({3, 2, 88}));
    EXPECT_EQ(pollFor(t, 1, 5), B({3}));
    EXPECT_EQ(sim.automaton().countTime(), 600);
    // Frame times are clock times.
    EXPECT_NEAR(sim.automaton().frames().back().time, t.clock->seconds, 0.02);
    EXPECT_EQ(sim.automaton().commands(), std::vector<QByteArray>{B({3, 2, 88})});
}

TEST(SimPort, BlockArrivesAtTheWireSpeedOfTheClock)
{
    TestContext t;
    Scenario s;
    s.channels = 1024;
    orva::test::attachSimulator(t, s);
    auto &port = *t.ctx.port;
    port.setInputBufferSize(21000);
    port.open();
    const double sent = t.clock->seconds;
    port.write(B({7, 0, 0}));
    const double perByte = 11.0 / 9600;
    QByteArray got;
    for (int i = 0; i < 500; ++i) {
        t.pump->runEvents(1);
        got += port.readAll();
        const double elapsed = t.clock->seconds - sent - 3 * perByte - s.latency;
        // In handfuls of 14 bytes, as the receiving FIFO hands them over.
        const double complete = std::max(0.0, std::floor(elapsed / perByte));
        ASSERT_LE(double(got.size()), complete) << "poll " << i;
        ASSERT_GE(double(got.size()), complete - 14) << "poll " << i;
    }
    // The whole 16396-byte block takes about 18.8 s at 9600,O,8,1.
    got += pollFor(t, 16396 - int(got.size()), 30);
    EXPECT_EQ(got.size(), 16396);
    EXPECT_NEAR(t.clock->seconds - sent, 16399 * perByte + s.latency, 0.02);
}

TEST(SimPort, AClosedPortLosesWhatArrives)
{
    TestContext t;
    auto &sim = orva::test::attachSimulator(t);
    auto &port = *t.ctx.port;
    EXPECT_FALSE(port.write(B({85})));   // not open
    EXPECT_EQ(sim.automaton().frames().size(), 0u);
    port.open();
    port.write(B({113, 2, 0}));
    EXPECT_EQ(pollFor(t, 1, 1), B({113}));
    port.close();   // the status byte comes while the port is closed
    t.clock->advance(5);
    port.open();
    EXPECT_EQ(port.bytesWaiting(), 0);
    port.write(B({85}));
    EXPECT_EQ(pollFor(t, 1, 1), B({85}));
    EXPECT_EQ(sim.opens(), 2);
    EXPECT_EQ(sim.closes(), 1);
}

TEST(SimPort, WrongSettingsOrAnotherPortGetNoAnswer)
{
    TestContext t;
    auto &sim = orva::test::attachSimulator(t);
    auto &port = *t.ctx.port;
    port.setSettings(QStringLiteral("19200,O,8,1"));
    port.open();
    port.write(B({85}));
    EXPECT_EQ(pollFor(t, 1, 2), QByteArray());
    EXPECT_EQ(sim.automaton().frames().back().kind, FrameKind::Garbled);
    port.close();

    port.setSettings(QStringLiteral("9600,o,8,1"));   // lower-case parity is the same line
    sim.setDevicePort(2);
    port.open();
    port.write(B({85}));
    EXPECT_EQ(pollFor(t, 1, 2), QByteArray());
    port.close();
    port.setPortNumber(2);
    port.open();
    port.write(B({85}));
    EXPECT_EQ(pollFor(t, 1, 2), B({85}));

    port.close();
    port.setSettings(QStringLiteral("nonsense"));
    EXPECT_FALSE(port.open());
    port.setPortNumber(0);
    port.setSettings(QStringLiteral("9600,O,8,1"));
    EXPECT_FALSE(port.open());
}

TEST(SimPort, ASmallInputBufferOverflows)
{
    TestContext t;
    Scenario s;
    s.channels = 1024;
    auto &sim = orva::test::attachSimulator(t, s);
    auto &port = *t.ctx.port;
    port.setInputBufferSize(2048);
    port.open();
    port.write(B({7, 0, 0}));
    t.clock->advance(30);
    EXPECT_EQ(port.readAll().size(), 2048);
    EXPECT_EQ(sim.overflowBytes(), 16396 - 2048);
}

TEST(SimPort, KeepsTimeAcrossMidnight)
{
    TestContext t;
    t.clock->seconds = 86400 - 2;
    auto &sim = orva::test::attachSimulator(t);
    auto &port = *t.ctx.port;
    port.open();
    port.write(B({3, 0, 5}));
    pollFor(t, 1, 1);
    port.write(B({5, 0, 0}));
    EXPECT_EQ(pollFor(t, 1, 1), B({5}));
    EXPECT_EQ(pollFor(t, 1, 10), B({15}));   // five seconds later, after midnight
    EXPECT_LT(t.clock->seconds, 10);
    EXPECT_DOUBLE_EQ(sim.automaton().lastCount().seconds, 5);
}

TEST(SimPort, APlanchetMeasurementConversation)
{
    TestContext t;
    QString error;
    auto s = Scenario::parse(QStringLiteral("channels 256\ndetector 2\ncurve main 100 1 0\n"
                                            "pos 2 11-20:3\nmove-time 4\n"), &error);
    ASSERT_TRUE(s) << error.toStdString();
    auto &sim = orva::test::attachSimulator(t, *s);
    auto &port = *t.ctx.port;
    // Each command the way the program sends it: open, link test, frame, answer, close.
    auto command = [&](const QByteArray &frame, int answerLength, double wait) {
        port.open();
        port.write(B({85}));
        EXPECT_EQ(pollFor(t, 1, 1), B({85}));
        port.write(frame);
        const QByteArray answer = pollFor(t, answerLength, wait);
        return answer;
    };
    EXPECT_EQ(command(B({4, 7, 208}), 1, 5), B({4}));
    port.close();
    EXPECT_EQ(command(B({113, 2, 0}), 1, 5), B({113}));
    EXPECT_EQ(pollFor(t, 1, 360), B({0}));   // the status byte, when the planchet is in place
    port.close();
    EXPECT_EQ(command(B({3, 0, 60}), 1, 5), B({3}));
    port.close();
    const double started = t.clock->seconds;
    EXPECT_EQ(command(B({5, 0, 0}), 1, 5), B({5}));
    EXPECT_EQ(pollFor(t, 1, 100), B({15}));
    EXPECT_NEAR(t.clock->seconds - started, 60, 0.05);
    port.close();
    const QByteArray block = command(B({7, 0, 0}), 1036, 5);
    ASSERT_EQ(block.size(), 1036);
    EXPECT_EQ(uint8_t(block[2 + 4 * 10 + 3]), 18);   // channel 11: 3 /s × 60 s / 10 channels
    port.close();

    EXPECT_EQ(sim.automaton().commands(),
              (std::vector<QByteArray>{B({4, 7, 208}), B({113, 2, 0}), B({3, 0, 60}), B({5, 0, 0}), B({7, 0, 0})}));
    EXPECT_EQ(sim.automaton().count(85), 5);
    EXPECT_EQ(sim.automaton().lastCount().main, 180u);
    EXPECT_EQ(sim.automaton().planchet(), 2);
}

namespace {

struct Read {
    double at;   // seconds after the frame was written
    QByteArray bytes;
};

// Polls like the program for 'seconds' and notes every read that brought bytes.
std::vector<Read> readsFor(TestContext &t, double seconds)
{
    std::vector<Read> reads;
    const double start = t.clock->seconds;
    while (t.clock->seconds < start + seconds) {
        t.pump->runEvents(t.pump->pollStep);
        if (t.ctx.port->bytesWaiting() > 0)
            reads.push_back({t.clock->seconds - start, t.ctx.port->readAll()});
    }
    return reads;
}

} // namespace

// Answers of two bytes as the program's polls meet them: apart when the gap outlasts the receiving
// FIFO's time-out (four byte times), together when it does not or when they go out in one write.
TEST(SimPort, TwoByteAnswersSplitJoinedOrLateAsTheProgramReadsThem)
{
    struct Case {
        std::vector<const char *> faults;
        int fifo;
        QByteArray frame;
        std::vector<Read> reads;   // bytes, and when each handover happens
    };
    const std::vector<Case> cases = {
        {{"lid-open x1", "split 5 0.05 x1"}, 14, B({5, 0, 0}), {{0.0142, B({5})}, {0.0653, B({5})}}},
        {{"detector-removed x1", "split 5 0.002 x1"}, 14, B({5, 0, 0}), {{0.0173, B({5, 3})}}},
        {{"detector-removed x1", "split 5 0.002 x1"}, 1, B({5, 0, 0}), {{0.0096, B({5})}, {0.0127, B({3})}}},
        {{"joined 113 x1"}, 14, B({113, 2, 0}), {{2.0153, B({113, 0})}}},
        {{"joined 113 x1", "split 113 0.02 x1"}, 14, B({113, 2, 0}), {{2.0142, B({113})}, {2.0353, B({0})}}},
        {{"mechanics 0x40 x1", "stray status after 255 x1", "joined x1"}, 14, B({112, 0, 0}),
         {{3.0165, B({112, 0x40, 255})}}},
        {{"delay 85 1.5 x1"}, 14, B({85}), {{1.5127, B({85})}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.faults));
        TestContext t;
        Scenario s;
        s.fifo = c.fifo;
        for (const char *f : c.faults)
            s.faults.push_back(*Fault::parse(QString::fromLatin1(f)));
        orva::test::attachSimulator(t, s);
        t.ctx.port->open();
        t.ctx.port->write(c.frame);
        const std::vector<Read> reads = readsFor(t, 4);
        ASSERT_EQ(reads.size(), c.reads.size());
        for (size_t i = 0; i < reads.size(); ++i) {
            EXPECT_EQ(reads[i].bytes, c.reads[i].bytes) << i;
            // A poll every 10 ms reads it within one step of its handover.
            EXPECT_GE(reads[i].at, c.reads[i].at - 1e-3) << i;
            EXPECT_LE(reads[i].at, c.reads[i].at + 0.011) << i;
        }
    }
}

TEST(SimPort, ADeviceThatVanishesReportsAPortErrorAndCannotBeOpenedAgain)
{
    const double perByte = 11.0 / 9600;
    TestContext t;
    Scenario s;
    s.faults.push_back(*Fault::parse(QStringLiteral("vanish 7 0.5")));
    auto &sim = orva::test::attachSimulator(t, s);
    auto &port = *t.ctx.port;
    port.setInputBufferSize(21000);
    port.open();
    port.write(B({7, 0, 0}));
    QByteArray got = pollFor(t, 1036, 0.4);
    EXPECT_EQ(sim.error(), orva::PortError::None);
    got += pollFor(t, 1036, 3);
    // Half a second of the block, then nothing; the port stays open with a resource error.
    EXPECT_NEAR(double(got.size()), (0.5 - s.latency) / perByte, 14);
    EXPECT_EQ(sim.error(), orva::PortError::DeviceGone);
    EXPECT_EQ(port.errorText(), QStringLiteral("Input/output error"));
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.bytesWaiting(), 0);
    EXPECT_FALSE(port.write(B({85})));
    port.close();
    EXPECT_EQ(sim.error(), orva::PortError::None);
    EXPECT_FALSE(port.open());
    EXPECT_EQ(sim.error(), orva::PortError::DeviceNotFound);
    EXPECT_EQ(port.errorText(), QStringLiteral("No such file or directory"));

    // Gone while the port was closed: the next open fails.
    TestContext u;
    auto &other = orva::test::attachSimulator(u);
    other.automaton().addFault(*Fault::parse(QStringLiteral("vanish")));
    EXPECT_FALSE(u.ctx.port->open());
    EXPECT_EQ(other.error(), orva::PortError::DeviceNotFound);
}
