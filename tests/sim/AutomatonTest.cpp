// The device model on its own: frames in, answers out, counts, data blocks, pacing and faults.
#include "Automaton.h"
#include "Bytes.h"
#include <gtest/gtest.h>

using namespace orva::sim;
using orva::test::B;

namespace {

// Sends a frame and returns everything the automaton put out within 'wait' seconds.
QByteArray exchange(Automaton &a, const QByteArray &frame, double wait = 0.1)
{
    // The frame is queued first, then simulated time moves on by 'wait', and read() then drains
    // everything put out so far. The 0.1 s default covers an echo byte but not a move or a data
    // block, so callers pass longer waits for those.
    a.receive(frame);
    a.advance(wait);
    return a.read();
}

uint32_t be32(const QByteArray &b, int offset)
{
    // Each byte is cast to uint8_t before shifting, so bytes of 0x80 or more do not sign-extend
    // into the high bits. For example, the bytes 00 00 01 F4 give 500. The caller must keep offset
    // + 3 inside the block.
    return uint32_t(uint8_t(b[offset])) << 24 | uint32_t(uint8_t(b[offset + 1])) << 16
        | uint32_t(uint8_t(b[offset + 2])) << 8 | uint32_t(uint8_t(b[offset + 3]));
}

// A scenario whose counts are exact: curves with a sharp step and no slope, so that any voltage
// well above 'mid' counts the full rate.
Scenario exactScenario(int channels)
{
    // Curve{mid, width, slope}, as the plateau test below reads it: a step of width 1 at 100 V
    // with no slope, so 2000 V is far on the flat part and counts exactly the group rates.
    Scenario s;
    s.channels = channels;
    // This detector number comes back in byte 1 of every data block.
    s.detector = 2;
    s.curves[QStringLiteral("main")] = Curve{100, 1, 0};
    s.curves[QStringLiteral("guard")] = Curve{100, 1, 0};
    // This rate is the secondary counter's 5 per second, which the 256-channel test reads as 500
    // after 100 s.
    s.guardRate = 5;
    return s;
}

// Moves planchet 'p' under the detector, sets both voltages high, counts 'seconds'.
void countOn(Automaton &a, int p, int seconds)
{
    // The wait is moveTime + 1, so the move's status byte has come out and is discarded here
    // instead of mixing into a later answer.
    exchange(a, B({113, p, 0}), a.scenario().moveTime + 1);
    // The voltage is sent high byte first: 7 × 256 + 208 = 2000 V. The same bytes sent with
    // command 2 set the guard voltage.
    exchange(a, B({1, 7, 208}));   // 2000 V
    exchange(a, B({2, 7, 208}));
    // The count time is split into a high and a low byte, so at most 65535 s can be set. For 100 s
    // the bytes are 0 and 100.
    exchange(a, B({3, seconds >> 8, seconds & 255}));
    ASSERT_EQ(exchange(a, B({5, 0, 0})), B({5}));
    // The extra 0.1 s lets the end byte out. Because ASSERT fails only this helper, a failure here
    // does not stop the calling test.
    a.advance(seconds + 0.1);
    ASSERT_EQ(a.read(), B({15}));
}

} // namespace

// bitsPerByte is 1 start bit plus the data bits plus one parity bit unless parity is N, plus the
// stop bits. So O,8,1 gives 11, N,8,1 gives 10, N,8,1.5 gives 10.5 and E,7,2 gives 11. A
// lower-case parity letter is read as upper case.
TEST(LineSettings, ParsesTheSettingsTextAndCountsBitsPerByte)
{
    struct Case { const char *text; bool valid; int baud; char parity; double bits; };
    const Case cases[] = {
        {"9600,O,8,1", true, 9600, 'O', 11},
        {"9600,o,8,1", true, 9600, 'O', 11},
        {"9600,N,8,1", true, 9600, 'N', 10},
        {"19200,n,8,1.5", true, 19200, 'N', 10.5},
        {"1200,E,7,2", true, 1200, 'E', 11},
        {"9600,X,8,1", false, 0, 0, 0},
        {"9600,O,9,1", false, 0, 0, 0},
        {"9600,O,8", false, 0, 0, 0},
        {"fast,O,8,1", false, 0, 0, 0},
        {"9600,O,8,3", false, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        auto s = LineSettings::parse(QString::fromLatin1(c.text));
        ASSERT_EQ(s.has_value(), c.valid);
        // The zero fields of the rejected cases are never compared.
        if (!c.valid)
            continue;
        EXPECT_EQ(s->baud, c.baud);
        EXPECT_EQ(s->parity, c.parity);
        EXPECT_DOUBLE_EQ(s->bitsPerByte(), c.bits);
    }
}

TEST(Automaton, AnswersEveryFrameOfTheCommandSet)
{
    struct Case {
        QByteArray frame;
        QByteArray answer;       // within 0.1 s
        QByteArray later;        // after the mechanics time
    };
    // Each frame is echoed within 0.1 s. The mechanics frames then send a status byte later, here
    // always 0. Frame 126 answers with the last status at once instead of an echo, and frame 6 is
    // echoed even with no count running.
    const Case cases[] = {
        {B({85}), B({85}), {}},
        {B({1, 5, 220}), B({1}), {}},
        {B({2, 3, 32}), B({2}), {}},
        {B({3, 2, 88}), B({3}), {}},
        {B({4, 3, 132}), B({4}), {}},
        {B({6}), B({6}), {}},
        {B({112, 0, 0}), B({112}), B({0})},
        {B({113, 3, 0}), B({113}), B({0})},
        {B({113, 0, 0}), B({113}), B({0})},
        {B({125, 0, 0}), B({125}), {}},
        {B({126, 0, 0}), B({0}), {}},
        {B({118, 0, 0}), B({118}), B({0})},
        {B({119, 0, 0}), B({119}), B({0})},
        {B({124, 0, 0}), B({124}), B({0})},
        {B({114, 0, 0}), B({114}), B({0})},
        {B({115, 0, 0}), B({115}), B({0})},
        {B({116, 0, 0}), B({116}), B({0})},
        {B({117, 0, 0}), B({117}), B({0})},
        {B({121, 0, 0}), B({121}), B({0})},
        {B({120, 0, 0}), B({120}), B({0})},
        {B({123, 0, 0}), B({123}), B({0})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<int>(c.frame.begin(), c.frame.end())));
        // A fresh automaton for each case, so exactly one frame is recorded and the status byte
        // cannot come from an earlier case.
        Automaton a;
        EXPECT_EQ(exchange(a, c.frame), c.answer);
        // Waiting initTime + 1 lets every delayed status byte in the table come out before read().
        a.advance(a.scenario().initTime + 1);
        EXPECT_EQ(a.read(), c.later);
        ASSERT_EQ(a.frames().size(), 1u);
        EXPECT_EQ(a.frames()[0].bytes, c.frame);
    }
}

TEST(Automaton, RemembersVoltagesTimeServiceModeAndPlanchet)
{
    Automaton a;
    // 5 × 256 + 220 = 1500 V on the main voltage. Command 4 below sets the same voltage (3 × 256 +
    // 132 = 900), and mainHvCommand tells which of the two commands last set it.
    exchange(a, B({1, 5, 220}));
    EXPECT_EQ(a.mainHv(), 1500);
    EXPECT_EQ(a.mainHvCommand(), 1);
    exchange(a, B({4, 3, 132}));
    EXPECT_EQ(a.mainHv(), 900);
    EXPECT_EQ(a.mainHvCommand(), 4);
    exchange(a, B({2, 3, 32}));
    EXPECT_EQ(a.guardHv(), 800);
    // 2 × 256 + 88 = 600 s of counting time.
    exchange(a, B({3, 2, 88}));
    EXPECT_EQ(a.countTime(), 600);
    exchange(a, B({125, 0, 0}));
    EXPECT_TRUE(a.serviceMode());
    exchange(a, B({126, 0, 0}));
    EXPECT_FALSE(a.serviceMode());
    // The 3 s wait lets the move end, so planchet() reports the new position.
    exchange(a, B({113, 7, 0}), 3);
    EXPECT_EQ(a.planchet(), 7);
    exchange(a, B({112, 0, 0}), 4);
    EXPECT_EQ(a.planchet(), 0);   // initialisation puts the planchet back
}

TEST(Automaton, MechanicsStatusTellsAMissingPlanchetAndAnUnreachablePosition)
{
    Scenario s;
    s.capacity = 16;
    // Position 4 is Absent, so a move there answers 0x40 and leaves planchet() at 0. Position 17
    // lies beyond the capacity of 16 and answers 0x01.
    s.positions[4].kind = Position::Absent;
    Automaton a(s);
    EXPECT_EQ(exchange(a, B({113, 4, 0}), 3), B({113, 0x40}));
    EXPECT_EQ(a.planchet(), 0);
    EXPECT_EQ(exchange(a, B({113, 17, 0}), 3), B({113, 0x01}));
    EXPECT_EQ(exchange(a, B({126, 0, 0})), B({0x01}));   // the last status, on request
    EXPECT_EQ(exchange(a, B({113, 5, 0}), 3), B({113, 0}));
    EXPECT_EQ(a.planchet(), 5);
}

TEST(Automaton, CountsForTheTimeSetAndThenSendsTheEndByte)
{
    Automaton a;
    // 10 s are set. The start is echoed within 0.05 s, and 9.9 s later (9.95 s in all) nothing has
    // come yet. The next 0.1 s passes the 10 s mark and the end byte 15 appears. The count's
    // recorded length is exactly the time set.
    exchange(a, B({3, 0, 10}));
    EXPECT_EQ(exchange(a, B({5, 0, 0}), 0.05), B({5}));
    EXPECT_TRUE(a.counting());
    a.advance(9.9);
    EXPECT_EQ(a.available(), 0);
    a.advance(0.1);
    EXPECT_EQ(a.read(), B({15}));
    EXPECT_FALSE(a.counting());
    EXPECT_DOUBLE_EQ(a.lastCount().seconds, 10);
}

TEST(Automaton, DataBlockOf256ChannelsCarriesTheScenarioCounts)
{
    // Group{first channel, last channel, rate per second}. The block is 1036 bytes: two header
    // bytes, 256 big-endian channel counts from offset 2, the secondary count at 1026, the main
    // count at 1030 and the time in quarter seconds at 1034 to 1035.
    Scenario s = exactScenario(256);
    s.positions[3] = Position{Position::Loaded, {Group{11, 20, 10}, Group{100, 101, 0.25}}};
    s.background = {Group{256, 256, 0.1}};
    Automaton a(s);
    countOn(a, 3, 100);
    // 1036 bytes at 11 bits and 9600 baud take about 1.19 s, so a 2 s wait holds the whole block.
    const QByteArray block = exchange(a, B({7, 0, 0}), 2);
    ASSERT_EQ(block.size(), 1036);
    EXPECT_EQ(uint8_t(block[0]), 0);
    EXPECT_EQ(uint8_t(block[1]), 2);   // the detector fitted
    // 10 /s for 100 s over channels 11..20: 100 each; 0.25 /s over 100..101: 25 = 13 + 12;
    // background 0.1 /s in channel 256: 10.
    for (int ch = 1; ch <= 256; ++ch) {
        uint32_t expected = 0;
        if (ch >= 11 && ch <= 20)
            expected = 100;
        else if (ch == 100)
            expected = 13;
        else if (ch == 101)
            expected = 12;
        else if (ch == 256)
            expected = 10;
        ASSERT_EQ(be32(block, 2 + 4 * (ch - 1)), expected) << "channel " << ch;
    }
    EXPECT_EQ(be32(block, 1026), 500u);            // secondary: 5 /s for 100 s
    EXPECT_EQ(be32(block, 1030), 1000u + 25 + 10);  // main: the spectrum's sum
    // 0x01 × 256 + 0x90 = 400 quarter seconds, which is 100 s.
    EXPECT_EQ(uint8_t(block[1034]), 0x01);         // 400 quarter seconds
    EXPECT_EQ(uint8_t(block[1035]), 0x90);
}

TEST(Automaton, DataBlockOf1024ChannelsSplitsEachChannelIntoFourRawOnes)
{
    // With 1024 channels the block holds 4096 raw values: 2 + 4096 × 4 + 4 + 4 + 2 = 16396 bytes.
    // Each channel's count is spread over four raw values with the remainder in the earliest ones,
    // so 10 becomes 3 3 2 2.
    Scenario s = exactScenario(1024);
    s.positions[1] = Position{Position::Loaded, {Group{1, 2, 2}, Group{1024, 1024, 0.3}}};
    Automaton a(s);
    countOn(a, 1, 10);
    // Anything still due after the end byte is drained, so the exchange below returns only the
    // block.
    a.advance(0.1);
    a.read();
    // 16396 bytes × 11 / 9600 is about 18.8 s on the wire, hence the 20 s wait.
    const QByteArray block = exchange(a, B({7, 0, 0}), 20);
    ASSERT_EQ(block.size(), 16396);
    // 20 counts over channels 1..2 = 10 each = raw 3 3 2 2; channel 1024: 3 = raw 1 1 1 0.
    const uint32_t raw[] = {3, 3, 2, 2, 3, 3, 2, 2};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(be32(block, 2 + 4 * k), raw[k]) << "raw " << k + 1;
    for (int k = 8; k < 4092; ++k)
        ASSERT_EQ(be32(block, 2 + 4 * k), 0u) << "raw " << k + 1;
    const uint32_t last[] = {1, 1, 1, 0};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(be32(block, 2 + 4 * (4092 + k)), last[k]);
    // The secondary count is 5 per second for 10 s. The main count is the spectrum's sum, 20 + 3,
    // and the time is 40 quarter seconds.
    EXPECT_EQ(be32(block, 16386), 50u);   // secondary
    EXPECT_EQ(be32(block, 16390), 23u);   // main
    EXPECT_EQ(uint8_t(block[16394]), 0);
    EXPECT_EQ(uint8_t(block[16395]), 40);
}

TEST(Automaton, EmptyPlanchetAndNoPlanchetCountTheBackgroundOnly)
{
    Scenario s = exactScenario(256);
    // The background is 1 per second in channel 1, so 10 counts in 10 s whatever lies under the
    // detector. Position 1 is not listed and so counts as empty.
    s.background = {Group{1, 1, 1}};
    s.positions[2] = Position{Position::Loaded, {Group{5, 5, 100}}};
    Automaton a(s);
    countOn(a, 1, 10);   // an empty planchet
    EXPECT_EQ(a.lastCount().main, 10u);
    countOn(a, 2, 10);
    // Position 2 adds 100 per second for 10 s on top of the background's 10.
    EXPECT_EQ(a.lastCount().main, 1010u);
    // Planchet 0 means nothing is under the detector, which gives the same count as an empty
    // planchet.
    countOn(a, 0, 10);   // nothing under the detector
    EXPECT_EQ(a.lastCount().main, 10u);
}

TEST(Automaton, CountsFollowAPlateauShapedCurveOfEachVoltage)
{
    Scenario s;
    s.detector = 1;
    // The full rate is 100 per second, so 10000 in 100 s. The main count is half that at mid,
    // nearly full at mid + 3 widths = 760 V, and rises 3 % per 100 V past that knee: 860 V gives
    // 10300 and 1060 V gives 10900.
    s.curves[QStringLiteral("main")] = Curve{700, 20, 3};
    s.curves[QStringLiteral("guard")] = Curve{800, 20, 1};
    s.positions[1] = Position{Position::Loaded, {Group{1, 256, 100}}};
    s.guardRate = 10;
    Automaton a(s);
    exchange(a, B({113, 1, 0}), 3);
    // Command 4 sets the main voltage. expectedCount gives the count expected over 100 s without
    // running a count.
    auto mainAt = [&](int volts) {
        exchange(a, B({4, volts >> 8, volts & 255}));
        return double(a.expectedCount(100).main);
    };
    auto guardAt = [&](int volts) {
        exchange(a, B({2, volts >> 8, volts & 255}));
        return double(a.expectedCount(100).secondary);
    };
    // 500 V lies ten widths below mid.
    EXPECT_LT(mainAt(500), 100);                      // below the rise: almost nothing
    EXPECT_NEAR(mainAt(700), 5000, 1);                // half way up at 'mid'
    EXPECT_GT(mainAt(760), 9400);                     // mid + 3 widths: the knee
    EXPECT_NEAR(mainAt(860), 10300, 5);               // then 3 % per 100 V
    EXPECT_NEAR(mainAt(1060), 10900, 5);
    for (int v = 300; v < 1300; v += 50)
        EXPECT_LE(mainAt(v), mainAt(v + 50)) << v;   // never falls with the voltage
    EXPECT_LT(guardAt(600), 2);
    EXPECT_NEAR(guardAt(800), 500, 1);
    // The guard has a full rate of 10 per second (1000 in 100 s) and its knee at 860 V. 1000 V is
    // 140 V past the knee, and 1.4 % on top gives 1014.
    EXPECT_NEAR(guardAt(1000), 1014, 1);              // 1 % per 100 V past 860 V
    EXPECT_EQ(mainAt(0), 0);

    // A discharge region from 1100 V: e-fold every 50 V on top of the plateau's slope.
    a.scenario().curves[QStringLiteral("main")] = Curve{700, 20, 3, 1100, 50};
    // 340 V past the knee at 3 % per 100 V gives 10000 × 1.102 = 11020, with no discharge factor
    // yet at its onset.
    const double plateau = 10000 * (1 + 0.03 * (1100 - 760) / 100.0);
    EXPECT_NEAR(mainAt(1100), plateau, 5);
    EXPECT_NEAR(mainAt(1150), 2.718 * 10000 * (1 + 0.03 * (1150 - 760) / 100.0), 30);
    auto parsed = Scenario::parse(QStringLiteral("curve beta 900 25 4 1800 80\ncurve alpha 500 20 1 1200\n"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->curve(QStringLiteral("beta")).discharge, 1800);
    EXPECT_EQ(parsed->curve(QStringLiteral("beta")).dischargeScale, 80);
    // A discharge given without a scale reads as a scale of 100. A scale of 0 is refused below.
    EXPECT_EQ(parsed->curve(QStringLiteral("alpha")).dischargeScale, 100);
    EXPECT_FALSE(Scenario::parse(QStringLiteral("curve beta 900 25 4 1800 0\n")));
}

TEST(Automaton, StopEndsTheCountWithoutEndByteAndTheBlockTellsTheTimeCounted)
{
    Scenario s = exactScenario(256);
    s.positions[1] = Position{Position::Loaded, {Group{1, 1, 10}}};
    Automaton a(s);
    // The planchet is moved into place and 2000 V is set before a 100 s count starts. The stop
    // frame then comes 25 s into that count.
    exchange(a, B({113, 1, 0}), 3);
    exchange(a, B({1, 7, 208}));
    exchange(a, B({3, 0, 100}));
    exchange(a, B({5, 0, 0}), 25);
    EXPECT_EQ(exchange(a, B({6})), B({6}));
    EXPECT_FALSE(a.counting());
    a.advance(100);
    EXPECT_EQ(a.available(), 0);   // no end byte after a stop
    const QByteArray block = exchange(a, B({7, 0, 0}), 2);
    ASSERT_EQ(block.size(), 1036);
    // About 25 s were counted (the frame and the answer take a few milliseconds).
    const int quarters = uint8_t(block[1034]) * 256 + uint8_t(block[1035]);
    EXPECT_NEAR(quarters, 100, 1);
    EXPECT_NEAR(be32(block, 2), 250, 2);
    EXPECT_TRUE(a.lastCount().stopped);
}

TEST(Automaton, PacesItsOutputAtTheWireSpeed)
{
    struct Case { const char *line; double perByte; };
    // The time per byte is the line's bits per byte over the baud rate: 11/9600 s is about 1.15
    // ms, and 10/19200 s is about 0.52 ms.
    for (const Case &c : {Case{"9600,O,8,1", 11.0 / 9600}, Case{"19200,N,8,1", 10.0 / 19200}}) {
        SCOPED_TRACE(c.line);
        Scenario s;
        s.line = *LineSettings::parse(QString::fromLatin1(c.line));
        s.latency = 0.01;
        s.fifo = 1;   // every byte as soon as it is complete
        Automaton a(s);
        a.receive(B({7, 0, 0}));
        // The automaton hears the frame only once its third byte has ended, and then waits the
        // latency before answering.
        const double frameEnd = 3 * c.perByte;
        a.advanceTo(frameEnd + 0.01 - 1e-6);
        EXPECT_EQ(a.available(), 0);   // the answer starts after the frame and the latency
        // With fifo 1 every byte is readable as soon as its last bit is sent, so 100.5 byte times
        // give 100 whole bytes.
        a.advanceTo(frameEnd + 0.01 + 100.5 * c.perByte);
        EXPECT_EQ(a.available(), 100);
        a.advanceTo(frameEnd + 0.01 + 1036 * c.perByte - 1e-6);
        EXPECT_EQ(a.available(), 1035);
        a.advance(1e-5);
        EXPECT_EQ(a.read().size(), 1036);
    }
}

TEST(Automaton, TheReceivingFifoHandsOverAnswersWholeAndBlocksInHandfuls)
{
    Scenario s;
    // lid-open is used because it gives a two-byte answer to the start frame, 5 and 5, as the
    // fault table shows for detector 1.
    s.faults.push_back(*Fault::parse(QStringLiteral("lid-open")));
    Automaton a(s);
    const double perByte = 11.0 / 9600;
    a.receive(B({5, 0, 0}));
    // The second byte ends after the three frame bytes, the latency and two answer bytes.
    const double secondOut = 5 * perByte + s.latency;   // frame, latency, two bytes
    // With the default FIFO, a remainder smaller than a handful is held until 4 byte times pass
    // with no more bytes.
    a.advanceTo(secondOut + 4 * perByte - 1e-6);
    EXPECT_EQ(a.available(), 0);   // both bytes still in the FIFO, waiting for its time-out
    a.advanceTo(secondOut + 4 * perByte + 1e-6);
    EXPECT_EQ(a.read(), B({5, 5}));

    a.receive(B({7, 0, 0}));
    const double blockStart = a.now() + 3 * perByte + s.latency;
    // Bytes come in handfuls of 14: 13 bytes give 0, 27 give 14, and 1035 give 1022. The block is
    // 74 × 14 bytes, so it arrives whole at the end.
    for (int bytes : {13, 14, 27, 28, 1035}) {
        a.advanceTo(blockStart + (bytes + 0.5) * perByte);
        EXPECT_EQ(a.available(), bytes / 14 * 14) << bytes;
    }
    a.advanceTo(blockStart + (1036 + 4.5) * perByte);
    EXPECT_EQ(a.available(), 1036);
    // An empty nextEventTime means nothing more is scheduled.
    EXPECT_FALSE(a.nextEventTime());
}

TEST(Automaton, RecordsFramesInOrderWithRetriesAndBrokenBytes)
{
    Automaton a;
    exchange(a, B({85}));
    exchange(a, B({3, 0, 1}));
    exchange(a, B({85}));
    exchange(a, B({3, 0, 1}));   // the same frame again: a retry
    exchange(a, B({85}));
    exchange(a, B({5, 0, 0}));
    exchange(a, B({200}));       // starts no frame
    a.receive(B({3, 0}));        // a frame cut short ...
    a.advance(1);
    exchange(a, B({85}));        // ... is dropped when the next byte comes much later
    // Frames are 0:85, 1:3 0 1, 2:85, 3:3 0 1, 4:85, 5:5 0 0, 6:200, 7:the cut frame, 8:85. A link
    // test between two equal commands does not reset the repeat count, so frame 3 is the second
    // sending.
    const auto &f = a.frames();
    ASSERT_EQ(f.size(), 9u);
    EXPECT_EQ(f[1].repeat, 1);
    EXPECT_EQ(f[3].repeat, 2);
    EXPECT_EQ(f[5].repeat, 1);
    EXPECT_EQ(f[6].kind, FrameKind::Unknown);
    EXPECT_EQ(f[7].kind, FrameKind::Partial);
    EXPECT_EQ(f[7].bytes, B({3, 0}));
    EXPECT_EQ(f[8].kind, FrameKind::LinkTest);
    // commands() lists only complete command frames. The link tests, the unknown byte and the cut
    // frame are left out, and so is the cut frame from count(3).
    EXPECT_EQ(a.commands(), (std::vector<QByteArray>{B({3, 0, 1}), B({3, 0, 1}), B({5, 0, 0})}));
    EXPECT_EQ(a.count(85), 4);
    EXPECT_EQ(a.count(3), 2);
    EXPECT_GT(f[3].time, f[1].time);
    // ">" marks bytes received by the automaton and "<" marks bytes it sent.
    EXPECT_EQ(a.transcript().mid(0, 4), (QStringList{"> 85", "< 85", "> 3 0 1", "< 3"}));
}

TEST(Automaton, FaultsChangeTheAnswers)
{
    struct Step { QByteArray frame; double wait; };
    struct Case {
        const char *fault;
        int detector;
        std::vector<Step> steps;
        QByteArray expected;   // everything put out over the steps
    };
    // In fault texts, "xN" limits the fault to the first N matching frames, "skip N" lets N
    // matching frames pass first, and a bare number after a kind names the command it applies to.
    // So "mechanics 0x50 skip 1 x1" spoils only the second move.
    const std::vector<Case> cases = {
        {"silent", 1, {{B({85}), 1}, {B({3, 0, 1}), 1}}, {}},
        {"silent 85 x2", 1, {{B({85}), 1}, {B({85}), 1}, {B({85}), 1}, {B({85}), 1}}, B({85, 85})},
        {"silent 3", 1, {{B({85}), 1}, {B({3, 0, 1}), 6}}, B({85})},
        {"wrong-echo", 1, {{B({85}), 1}}, B({85, 85})},
        {"wrong-echo 84 x1", 1, {{B({85}), 1}, {B({85}), 1}}, B({84, 85})},
        {"answer 1 2", 1, {{B({1, 1, 0}), 1}, {B({1, 1, 0}), 1}}, B({2, 2})},
        {"lid-open", 1, {{B({3, 0, 1}), 1}, {B({5, 0, 0}), 3}}, B({3, 5, 5})},
        {"lid-open", 2, {{B({3, 0, 1}), 1}, {B({5, 0, 0}), 3}}, B({3, 5, 6})},
        {"detector-removed", 1, {{B({3, 0, 1}), 1}, {B({5, 0, 0}), 3}}, B({3, 5, 3})},
        {"chamber-not-ready", 2, {{B({3, 0, 1}), 1}, {B({5, 0, 0}), 3}}, B({3, 5, 4})},
        {"detector-changed 2", 1, {{B({3, 0, 1}), 1}, {B({5, 0, 0}), 3}, {B({5, 0, 0}), 3}},
         B({3, 5, 2, 5, 15})},
        {"mechanics 0x50", 1, {{B({112, 0, 0}), 5}}, B({112, 0x50})},
        {"mechanics 0x05 x1", 1, {{B({113, 2, 0}), 5}, {B({113, 3, 0}), 5}}, B({113, 0x05, 113, 0})},
        {"mechanics 0x50 skip 1 x1", 1, {{B({113, 2, 0}), 5}, {B({113, 3, 0}), 5}, {B({113, 4, 0}), 5}},
         B({113, 0, 113, 0x50, 113, 0})},
        {"no-status", 1, {{B({113, 2, 0}), 400}}, B({113})},
        {"stray 0 255 x1", 1, {{B({85}), 1}, {B({85}), 1}}, B({0, 255, 85, 85})},
        {"stray after 9 x1", 1, {{B({85}), 1}, {B({85}), 1}}, B({85, 9, 85})},
        {"stray end 0", 1, {{B({3, 0, 1}), 1}, {B({5, 0, 0}), 3}}, B({3, 5, 0, 15})},
        {"stray end after 0 0", 1, {{B({3, 0, 1}), 1}, {B({5, 0, 0}), 3}}, B({3, 5, 15, 0, 0})},
        {"stray status 7", 1, {{B({113, 2, 0}), 5}}, B({113, 7, 0})},
        {"stray status after 255", 1, {{B({112, 0, 0}), 5}}, B({112, 0, 255})},
        {"joined 113", 1, {{B({113, 2, 0}), 5}}, B({113, 0})},
        {"joined", 1, {{B({118, 0, 0}), 5}, {B({126, 0, 0}), 1}}, B({118, 0, 0})},
        {"end 14", 1, {{B({3, 0, 1}), 1}, {B({5, 0, 0}), 3}}, B({3, 5, 14})},
        {"no-end", 1, {{B({3, 0, 1}), 1}, {B({5, 0, 0}), 100}}, B({3, 5})},
        {"no-stop-answer", 1, {{B({6}), 3}}, {}},
    };
    // Each case builds a fresh automaton holding only that fault. 'out' gathers every byte from
    // all the steps, so a missing, extra or reordered byte changes the comparison.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        Scenario s;
        s.detector = c.detector;
        QString error;
        auto f = Fault::parse(QString::fromLatin1(c.fault), &error);
        ASSERT_TRUE(f) << error.toStdString();
        s.faults.push_back(*f);
        Automaton a(s);
        QByteArray out;
        for (const Step &step : c.steps)
            out += exchange(a, step.frame, step.wait);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(Automaton, ALidOpenOrRemovedDetectorStartsNoCount)
{
    // With any of these faults the start frame gets its answer but no count begins.
    for (const char *fault : {"lid-open", "detector-removed", "chamber-not-ready", "detector-changed 2"}) {
        SCOPED_TRACE(fault);
        Automaton a;
        a.addFault(*Fault::parse(QString::fromLatin1(fault)));
        exchange(a, B({5, 0, 0}));
        EXPECT_FALSE(a.counting());
    }
}

TEST(Automaton, DetectorChangeShowsInTheDataBlock)
{
    // With detector-changed 2, the first start is answered 5 2 and counts nothing. The fault has
    // no "x" limit, yet the next start counts and ends with 15, and the block's detector byte
    // reads 2.
    Automaton a;   // scintillation detector
    a.addFault(*Fault::parse(QStringLiteral("detector-changed 2")));
    exchange(a, B({3, 0, 1}));
    EXPECT_EQ(exchange(a, B({5, 0, 0})), B({5, 2}));
    EXPECT_EQ(exchange(a, B({5, 0, 0}), 2), B({5, 15}));
    EXPECT_EQ(uint8_t(exchange(a, B({7, 0, 0}), 2)[1]), 2);
}

TEST(Automaton, DataBlockThatStallsOrComesShort)
{
    {
        Automaton a;
        // The first 500 bytes go out in about 0.6 s, then nothing comes for 4 s. At 4 s after the
        // frame nothing has arrived, and by 5.5 s the other 536 bytes are in.
        a.addFault(*Fault::parse(QStringLiteral("block-stall 500 4")));
        EXPECT_EQ(exchange(a, B({7, 0, 0}), 3).size(), 500);
        a.advance(1);
        EXPECT_EQ(a.available(), 0);   // silent from the 500th byte (0.6 s) for 4 s
        a.advance(1.5);
        EXPECT_EQ(a.read().size(), 536);
        EXPECT_EQ(exchange(a, B({7, 0, 0}), 3).size(), 500);   // again: the fault stays until cleared
    }
    {
        Automaton a;
        // With no duration the stall never ends, so even 60 s bring only the first 1000 bytes.
        a.addFault(*Fault::parse(QStringLiteral("block-stall 1000")));   // for good
        EXPECT_EQ(exchange(a, B({7, 0, 0}), 60).size(), 1000);
    }
    {
        Automaton a;
        // "x1" spoils only the first block, so the second comes whole.
        a.addFault(*Fault::parse(QStringLiteral("block-short 1000 x1")));
        EXPECT_EQ(exchange(a, B({7, 0, 0}), 60).size(), 1000);
        EXPECT_EQ(exchange(a, B({7, 0, 0}), 60).size(), 1036);
    }
}

TEST(Automaton, DataBlockWithExtraBytesOrAnEndlessStreamBehind)
{
    const double perByte = 11.0 / 9600;
    {
        // Extra bytes lead (the receiver keeps the last 1036) or trail.
        Automaton a;
        // The reference block is taken before any fault is added. The two "x1" faults are used up
        // in turn: the first block is preceded by four 0xFF bytes, the second is followed by them,
        // and the third is clean.
        const QByteArray block = a.dataBlock();
        a.addFault(*Fault::parse(QStringLiteral("block-long 4 x1")));
        a.addFault(*Fault::parse(QStringLiteral("block-long 4 after x1")));
        EXPECT_EQ(exchange(a, B({7, 0, 0}), 3), B({255, 255, 255, 255}) + block);
        EXPECT_EQ(exchange(a, B({7, 0, 0}), 3), block + B({255, 255, 255, 255}));
        EXPECT_EQ(exchange(a, B({7, 0, 0}), 3), block);
    }
    {
        // An endless stream keeps the line busy at the wire speed until cleared.
        Automaton a;
        a.addFault(*Fault::parse(QStringLiteral("block-endless x1")));
        a.receive(B({7, 0, 0}));
        QByteArray got;
        for (double t : {1.0, 10.0, 30.0}) {
            a.advanceTo(t);
            got += a.read();
            // After the frame and the latency, bytes flow at one per 11/9600 s. At 30 s that is
            // about 26000 bytes; the tolerance of 20 covers the FIFO handfuls.
            EXPECT_NEAR(double(got.size()), (t - 3 * perByte - a.scenario().latency) / perByte, 20) << t;
        }
        EXPECT_EQ(got.left(1036), a.dataBlock());
        EXPECT_EQ(got.mid(1036), QByteArray(got.size() - 1036, char(0xFF)));
        // Clearing stops the stream, but bytes already queued still arrive.
        a.clearFaults(FaultKind::BlockEndless);
        a.advance(1);
        const int tail = int(a.read().size());
        EXPECT_LE(tail, 64 + 14);   // what was already queued
        a.advance(10);
        EXPECT_EQ(a.read().size(), 0);
        EXPECT_FALSE(a.nextEventTime());
    }
    {
        // With a duration it stops by itself.
        Automaton a;
        a.addFault(*Fault::parse(QStringLiteral("block-endless 2")));
        // Two seconds of extra 0xFF bytes add about 2 × 9600 / 11 ≈ 1745 bytes to the 1036-byte
        // block.
        EXPECT_NEAR(double(exchange(a, B({7, 0, 0}), 60).size()), 1036 + 2 / perByte, 2);
        EXPECT_FALSE(a.nextEventTime());
    }
}

TEST(Automaton, ADelayedFrameIsTakenUpLate)
{
    Automaton a;
    // The start frame is taken up 6 s late, and only once. Meanwhile the 2 s count time set just
    // before stays in force.
    a.addFault(*Fault::parse(QStringLiteral("delay 5 6 x1")));
    exchange(a, B({3, 0, 2}));
    a.receive(B({5, 0, 0}));
    a.advance(5.9);
    EXPECT_EQ(a.read(), QByteArray());
    EXPECT_FALSE(a.counting());
    // This link-test exchange brings the time to 6.0 s, and the start's echo follows 0.2 s later.
    // The count then ends 2 s after that.
    EXPECT_EQ(exchange(a, B({85})), B({85}));   // other frames are answered meanwhile
    a.advance(0.2);
    EXPECT_EQ(a.read(), B({5}));
    a.advance(2);
    EXPECT_EQ(a.read(), B({15}));   // the count, too, starts late
    EXPECT_EQ(exchange(a, B({5, 0, 0})), B({5}));   // only once
}

TEST(Automaton, ARestartForgetsTheCountOrMoveInProgress)
{
    struct Case {
        const char *fault;
        std::vector<QByteArray> frames;   // sent 0.1 s apart
        double wait;                      // then this long
        QByteArray expected;              // everything put out
        int planchet;                     // under the detector afterwards
    };
    const std::vector<Case> cases = {
        // Three seconds into a ten-second count: no end byte ever.
        {"reset 5 3 x1", {B({113, 2, 0}), B({3, 0, 10}), B({5, 0, 0})}, 30, B({113, 0, 3, 5}), 2},
        // Half way through a move: no status byte, the planchet short of the detector.
        {"reset 113 1 x1", {B({113, 2, 0})}, 30, B({113}), 0},
        // A line glitch while it restarts.
        {"reset 5 0.5 0 x1", {B({3, 0, 10}), B({5, 0, 0})}, 30, B({3, 5, 0}), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        Scenario s;
        // 900 V is the scenario's switch-on voltage. It is set to 2000 V before the reset so the
        // check afterwards shows the reset put it back.
        s.mainHv = 900;
        s.moveTime = 2;
        s.faults.push_back(*Fault::parse(QString::fromLatin1(c.fault)));
        Automaton a(s);
        QByteArray out;
        // When there are several frames, the first is the move, given 3 s against the 2 s move
        // time so it ends before the count frames. A lone move frame is sent after the voltage
        // instead.
        if (c.frames.size() > 1) {   // the planchet in place first
            out += exchange(a, c.frames[0], 3);
        }
        exchange(a, B({1, 7, 208}));   // 2000 V
        for (size_t i = c.frames.size() > 1 ? 1 : 0; i < c.frames.size(); ++i)
            out += exchange(a, c.frames[i]);
        a.advance(c.wait);
        out += a.read();
        EXPECT_EQ(out, c.expected);
        EXPECT_FALSE(a.counting());
        // Each case's "x1" fault restarts the automaton exactly once. The restart clears the
        // running count, the move in progress and the last count's total.
        EXPECT_EQ(a.resets(), 1);
        EXPECT_EQ(a.planchet(), c.planchet);
        EXPECT_EQ(a.mainHv(), 900);   // back to the switch-on voltage
        EXPECT_EQ(a.lastCount().main, 0u);
        EXPECT_TRUE(a.transcript().contains(QStringLiteral("! reset")));
        // It answers afresh.
        EXPECT_EQ(exchange(a, B({3, 0, 1})), B({3}));
        EXPECT_EQ(exchange(a, B({5, 0, 0}), 2), B({5, 15}));
    }
    // Switched on through the API (or the control fifo) it acts at once.
    Automaton a;
    exchange(a, B({3, 0, 10}));
    exchange(a, B({5, 0, 0}));
    // A reset added while running acts at once and does not stay in the fault list. The 10 s count
    // that was running never sends its end byte.
    a.addFault(*Fault::parse(QStringLiteral("reset")));
    EXPECT_TRUE(a.faults().empty());
    a.advance(20);
    EXPECT_EQ(a.read(), QByteArray());
}

TEST(Automaton, AVanishedDeviceSendsNothingMore)
{
    const double perByte = 11.0 / 9600;
    Automaton a;
    // The device vanishes 0.5 s after the block frame is taken up, that is three byte times after
    // it is received.
    a.addFault(*Fault::parse(QStringLiteral("vanish 7 0.5")));
    a.receive(B({7, 0, 0}));
    a.advance(0.49);
    EXPECT_FALSE(a.vanishedAt());
    a.advance(5);
    ASSERT_TRUE(a.vanishedAt());
    EXPECT_NEAR(*a.vanishedAt(), 3 * perByte + 0.5, 1e-9);
    // Only what the receiving FIFO had handed over by then: whole handfuls.
    const int got = int(a.read().size());
    // Only whole handfuls of 14 had reached the reader. After the latency that is about (0.5 −
    // latency) × 9600 / 11 bytes, within one handful.
    EXPECT_EQ(got % 14, 0);
    EXPECT_NEAR(got, (0.5 - a.scenario().latency) / perByte, 14);
    // After vanishing nothing is answered, but the frame is still written to the transcript after
    // the "! vanished" mark.
    EXPECT_EQ(exchange(a, B({85})), QByteArray());
    EXPECT_EQ(a.transcript().mid(a.transcript().size() - 2), (QStringList{"! vanished", "> 85"}));
}

TEST(Automaton, FaultsAreSwitchedAtRunTime)
{
    Automaton a;
    EXPECT_EQ(exchange(a, B({85})), B({85}));
    a.addFault(*Fault::parse(QStringLiteral("silent")));
    EXPECT_EQ(exchange(a, B({85})), QByteArray());
    // The frame is still recorded while the automaton is silent, but marked as unanswered.
    EXPECT_FALSE(a.frames().back().answered);
    a.addFault(*Fault::parse(QStringLiteral("lid-open")));
    EXPECT_EQ(a.faults().size(), 2u);
    // Clearing by kind removes only the silent fault and leaves lid-open in place. clearFaults()
    // with no argument empties the list.
    a.clearFaults(FaultKind::Silent);
    EXPECT_EQ(exchange(a, B({85})), B({85}));
    a.clearFaults();
    EXPECT_TRUE(a.faults().empty());
    // With no count time set, the start is followed at once by the end byte.
    EXPECT_EQ(exchange(a, B({5, 0, 0})), B({5, 15}));   // no time set: the count ends at once
}

TEST(Scenario, ReadsTheTextFormat)
{
    // Each line holds a key and its values, and "#" starts a comment that runs to the end of the
    // line. "pos" takes one position or a range, followed by rate groups "first-last:rate", with
    // an optional "@curve", or by "empty" or "none".
    const QString text = QStringLiteral(
        "# a proportional detector, 1024 channels\n"
        "channels 1024\n"
        "detector 2\n"
        "line 19200,n,8,1\n"
        "capacity 32\n"
        "latency 0.01   # seconds\n"
        "fifo 1\n"
        "init-time 5\n"
        "move-time 1.5\n"
        "step-time 0.5\n"
        "curve main 1500 30 2\n"
        "curve beta 1700 25 4\n"
        "guard 3.5\n"
        "background 1-1024:0.2\n"
        "pos 1 600-800:120 100-300:40@beta\n"
        "pos 2-4 empty\n"
        "pos 5 none\n"
        "hv-main 1600\n"
        "hv-guard 900\n"
        "noise 7\n"
        "fault lid-open x1\n"
        "fault block-stall 500 4\n");
    QString error;
    auto s = Scenario::parse(text, &error);
    ASSERT_TRUE(s) << error.toStdString();
    EXPECT_EQ(s->channels, 1024);
    EXPECT_EQ(s->detector, 2);
    // text() writes the parity letter in upper case even when it was read in lower case.
    EXPECT_EQ(s->line.text(), QStringLiteral("19200,N,8,1"));
    EXPECT_EQ(s->capacity, 32);
    EXPECT_DOUBLE_EQ(s->latency, 0.01);
    EXPECT_EQ(s->fifo, 1);
    EXPECT_DOUBLE_EQ(s->initTime, 5);
    EXPECT_DOUBLE_EQ(s->moveTime, 1.5);
    EXPECT_DOUBLE_EQ(s->stepTime, 0.5);
    EXPECT_DOUBLE_EQ(s->curve(QStringLiteral("main")).mid, 1500);
    EXPECT_DOUBLE_EQ(s->curve(QStringLiteral("beta")).slope, 4);
    // A curve name not in the file falls back to the main curve.
    EXPECT_DOUBLE_EQ(s->curve(QStringLiteral("nonesuch")).mid, 1500);   // unknown names use main
    EXPECT_DOUBLE_EQ(s->guardRate, 3.5);
    EXPECT_EQ(s->background, (std::vector<Group>{Group{1, 1024, 0.2}}));
    EXPECT_EQ(s->position(1).kind, Position::Loaded);
    EXPECT_EQ(s->position(1).groups,
              (std::vector<Group>{Group{600, 800, 120}, Group{100, 300, 40, QStringLiteral("beta")}}));
    EXPECT_EQ(s->position(3).kind, Position::Empty);
    EXPECT_EQ(s->position(5).kind, Position::Absent);
    // Positions not listed in the file read as Empty.
    EXPECT_EQ(s->position(9).kind, Position::Empty);   // not listed
    EXPECT_EQ(s->mainHv, 1600);
    EXPECT_EQ(s->guardHv, 900);
    EXPECT_EQ(s->noiseSeed, 7u);
    ASSERT_EQ(s->faults.size(), 2u);
    EXPECT_EQ(s->faults[0].text(), QStringLiteral("lid-open x1"));
    EXPECT_EQ(s->faults[1].text(), QStringLiteral("block-stall 500 4"));
}

TEST(Scenario, NamesTheLineOfAMistake)
{
    const char *bad[] = {"channels 512", "detector 3", "line 9600,O,8", "pos 1 600-800", "pos 0 empty",
                         "curve main 1 0 1", "fault nonesuch", "fault mechanics 300", "colour red",
                         "background 5-1:1"};
    for (const char *line : bad) {
        SCOPED_TRACE(line);
        QString error;
        EXPECT_FALSE(Scenario::parse(QStringLiteral("# first\n") + QString::fromLatin1(line), &error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("line 2:"))) << error.toStdString();
    }
}

TEST(Fault, TextRoundTrips)
{
    // parse followed by text() must give back the exact string, so the optional parts ("after",
    // "skip N", "xN", durations) keep their order and form.
    for (const char *text : {"silent", "silent 85 x2", "answer 1 2", "answer 5 5 9", "wrong-echo 85 85",
                             "lid-open", "detector-removed", "detector-changed 2", "chamber-not-ready",
                             "mechanics 80", "no-status", "block-stall 500", "block-stall 500 4.5",
                             "block-short 1000 x1", "stray 0 1", "end 14", "no-end", "no-stop-answer",
                             "stray end 0", "stray status after 255 255 x1", "stray after 9", "split 5 0.05",
                             "joined", "joined 113 x1", "delay 85 1.5", "block-long 4", "block-long 4 after",
                             "block-endless", "block-endless 2", "vanish", "vanish 7 0.5", "reset", "reset 5 3",
                             "reset 113 0 0", "lid-open skip 2 x1", "reset 5 10 skip 1"}) {
        auto f = Fault::parse(QString::fromLatin1(text));
        ASSERT_TRUE(f) << text;
        EXPECT_EQ(f->text(), QString::fromLatin1(text));
    }
    // Refused: an empty text, missing or extra arguments, values out of range such as 0x100 for a
    // status byte, and unknown words.
    for (const char *text : {"", "silent 1 2", "answer", "stray", "end", "detector-changed 3", "block-short -1",
                             "lid-open 1", "mechanics 0x100", "stray end", "stray after status 1", "split 5",
                             "split 0.5 5", "joined 5", "delay 5", "block-long 0", "block-long 4 before",
                             "block-endless -1", "vanish 7 0.5 1", "reset 5 -1", "lid-open skip",
                             "lid-open skip -1 x1"})
        EXPECT_FALSE(Fault::parse(QString::fromLatin1(text))) << text;
}

TEST(Scenario, ExampleFilesRead)
{
    for (const char *name : {"scintillation-256.txt", "proportional-1024.txt"}) {
        QString error;
        // ORVA_SIM_SCENARIOS is a macro giving the folder of the example scenario files.
        auto s = Scenario::load(QStringLiteral(ORVA_SIM_SCENARIOS "/") + QString::fromLatin1(name), &error);
        EXPECT_TRUE(s) << name << ": " << error.toStdString();
    }
}

TEST(Automaton, NoiseIsPoissonAroundTheExpectationAndRepeatsWithTheSeed)
{
    Scenario s = exactScenario(256);
    s.positions[1] = Position{Position::Loaded, {Group{1, 100, 100}}};
    // The seed makes the noise repeat: two automata built from the same scenario give identical
    // spectra.
    s.noiseSeed = 42;
    Automaton a(s), b(s);
    countOn(a, 1, 100);
    countOn(b, 1, 100);
    // 100 channels of mean 100: the sum is 10000 ± 100 (one sigma).
    EXPECT_NEAR(double(a.lastCount().main), 10000, 500);
    EXPECT_NE(a.lastCount().spectrum[0], a.lastCount().spectrum[1]);   // noisy, not spread evenly
    EXPECT_EQ(a.lastCount().spectrum, b.lastCount().spectrum);
    // expectedCount stays the noiseless expectation whatever the seed.
    EXPECT_EQ(a.expectedCount(100).main, 10000u);
}
