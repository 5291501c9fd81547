// ParseDataBlock on hand-made blocks. Every block is built here byte by byte:
//   byte 1 unused (0xAA), byte 2 the detector, then the channels as 4-byte big-endian counts,
//   then ImpVedl, ImpHlav (4 bytes each) and the time in quarter seconds (2 bytes).
#include "DataBlock.h"
#include "Fakes.h"
#include "Numbers.h"
#include "Protocol.h"
#include "PinnedSeparator.h"
#include <limits>
#include <QFile>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

void put32(QByteArray &b, qsizetype at, uint32_t v)
{
    b[at] = char(v >> 24);
    b[at + 1] = char(v >> 16);
    b[at + 2] = char(v >> 8);
    b[at + 3] = char(v);
}

// Channel k (1-based) holds k; ImpVedl 0x00000102 = 258, ImpHlav 0x01000001 = 16777217,
// time 0x0960 = 2400 quarter seconds = 600 s.
QByteArray makeBlock(int channels, int detector = 2)
{
    const qsizetype len = 2 + 4 * qsizetype(channels) + 10;
    QByteArray b(len, 0);
    b[0] = char(0xAA);
    b[1] = char(detector);
    for (int k = 1; k <= channels; ++k)
        put32(b, 2 + 4 * (k - 1), uint32_t(k));
    const qsizetype tail = 2 + 4 * qsizetype(channels);
    put32(b, tail, 0x00000102);
    put32(b, tail + 4, 0x01000001);
    b[tail + 8] = char(0x09);
    b[tail + 9] = char(0x60);
    return b;
}

class DataBlockTest : public ::testing::Test {
protected:
    DataBlockTest()
    {
        AutomatConfig &c = t.ctx.state.cfg;
        c.portNumber = 1;
        c.adcChannels = 256;
        c.detector = 1;
        c.windows[WinAlpha4] = {1, 10};
        c.windows[WinAlpha5] = {11, 20};
        c.windows[WinBeta] = {1, 1024};
        c.mainHv = 1200;
        c.guardHv = 300;
    }
    AppState &st() { return t.ctx.state; }
    PinnedSeparator comma;
    TestContext t;
};

} // namespace

TEST_F(DataBlockTest, Block256Decoded)
{
    st().cfg.currentMethod = MethodAlpha4;
    st().runState = RunState::Stopped;
    const CountSet c = ParseDataBlock(t.ctx, makeBlock(256)).value();
    EXPECT_EQ(st().cfg.detector, 2);
    EXPECT_EQ(c.impVedl, 258);
    EXPECT_EQ(c.impHlav, 16777217);
    EXPECT_EQ(c.impAco, 55);   // 1 + 2 + ... + 10
    EXPECT_EQ(c.time, 600);
    EXPECT_EQ(st().measureTime, 600);
    EXPECT_EQ(st().spectrum[255], 256);
    EXPECT_EQ(st().spectrum[256], 0);
    EXPECT_EQ(t.status->statusText(),
              QStringLiteral("Naměřená data:   Imp_ACO=55  Imp_VEDL=258  Imp_HLAV=16777217  Čas měření=600,"));
    EXPECT_FALSE(QFile::exists(t.ctx.path("SPEKTRUM.TXT")));   // 256 channels write no text file
}

TEST_F(DataBlockTest, WindowFollowsTheMethod)
{
    struct Row {
        int method, sum;
    } rows[] = {
        {MethodBetaAlfa, 155},      // α §5 window 11..20
        {MethodBeta7612, 32896},    // (1, 1024): channels 257..1024 are empty
        {MethodAerosol, 155},
        {40, 32896},                // no window: channels 1..256
    };
    for (const Row &r : rows) {
        st().cfg.currentMethod = int16_t(r.method);
        EXPECT_EQ(ParseDataBlock(t.ctx, makeBlock(256)).value().impAco, r.sum) << r.method;
    }
}

TEST_F(DataBlockTest, Block256LengthRules)
{
    st().runState = RunState::Idle;
    st().measureTime = 33;
    // Four stray bytes in front: the last 1036 bytes are the block.
    st().cfg.currentMethod = MethodAlpha4;
    EXPECT_EQ(ParseDataBlock(t.ctx, QByteArray(4, char(0x77)) + makeBlock(256)).value().impAco, 55);
    EXPECT_EQ(st().measureTime, 33);   // RunState 0 keeps the time in 256-channel mode

    // A short block gives no counts and leaves the spectrum as it was.
    st().spectrum[0] = 7;
    EXPECT_FALSE(ParseDataBlock(t.ctx, makeBlock(256).left(1000)));
    EXPECT_EQ(st().spectrum[0], 7);
    QString why;
    EXPECT_FALSE(decodeBlock(makeBlock(256).left(1000), false, &why));
    EXPECT_TRUE(why.contains(QStringLiteral("1000")));
}

TEST_F(DataBlockTest, CountsAboveTheSignedRangeReadAsZero)
{
    QByteArray b = makeBlock(256);
    put32(b, 2, 0x80000000u);    // channel 1
    put32(b, 6, 0x7FFFFFFFu);    // channel 2
    const auto d = decodeBlock(b, false);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->channels[0], 0);
    EXPECT_EQ(d->channels[1], 2147483647);
}

TEST_F(DataBlockTest, Block1024SumsFourRawChannelsAndWritesSpectrumFile)
{
    st().cfg.adcChannels = 4096;
    st().cfg.currentMethod = MethodAlpha4;
    st().runState = RunState::Idle;
    int captions = 0;
    t.ctx.services.updateDetectorCaption = [&] { ++captions; };
    const CountSet c = ParseDataBlock(t.ctx, makeBlock(4096, 1)).value();
    EXPECT_EQ(st().spectrum[0], 1 + 2 + 3 + 4);
    EXPECT_EQ(st().spectrum[1], 5 + 6 + 7 + 8);
    EXPECT_EQ(st().spectrum[1023], 4093 + 4094 + 4095 + 4096);
    EXPECT_EQ(st().rawChannels[4095], 4096);
    // Window 1..10 = raw channels 1..40.
    EXPECT_EQ(c.impAco, 40 * 41 / 2);
    EXPECT_EQ(st().measureTime, 600);   // RunState 0 takes the time in 1024-channel mode
    EXPECT_EQ(st().cfg.detector, 1);
    EXPECT_EQ(captions, 1);

    QFile f(t.ctx.path("SPEKTRUM.TXT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 4103 + 1);   // last split piece is empty
    EXPECT_EQ(lines[0], " 600 \r");
    EXPECT_EQ(lines[1], "_________\r");
    EXPECT_EQ(lines[2], " 16777217 \r");
    EXPECT_EQ(lines[3], " 258 \r");
    EXPECT_EQ(lines[4], " 1200 \r");
    EXPECT_EQ(lines[5], " 300 \r");
    EXPECT_EQ(lines[6], "_________\r");
    EXPECT_EQ(lines[7], " 1 \r");
    EXPECT_EQ(lines[4102], " 4096 \r");

    // Any other length gives no counts and leaves everything as it was, the file included.
    EXPECT_FALSE(ParseDataBlock(t.ctx, makeBlock(4096).left(16395)));
    EXPECT_EQ(st().spectrum[0], 1 + 2 + 3 + 4);
    ASSERT_TRUE(f.seek(0));
    EXPECT_EQ(f.readAll().split('\n').size(), 4103 + 1);
}

// Sums past the 32-bit range are held at the largest count and said so, never wrapped to a
// negative count; sums inside it stay what they were.
TEST_F(DataBlockTest, SumsBeyondTheCountRangeAreHeldAndReported)
{
    struct Case {
        const char *what;
        int channels;          // 256, or 4096 raw channels in 1024-channel mode
        uint32_t each;         // every channel's count
        int method;            // its window
        int32_t impAco;
        int32_t firstChannel;  // spectrum channel 1
        bool reported;
    } cases[] = {
        // 256 × 10,000,000 = 2.56e9 over 1..1024 (the beta window).
        {"256 x 10M", 256, 10000000u, MethodBeta7612, 2147483647, 10000000, true},
        // 256 × 8,000,000 = 2.048e9, a float sum that is exact and fits.
        {"256 x 8M", 256, 8000000u, MethodBeta7612, 2048000000, 8000000, false},
        // Four raw channels of 600,000,000 make 2.4e9 in each spectrum channel.
        {"1024: 4 x 600M", 4096, 600000000u, MethodAlpha4, 2147483647, 2147483647, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestContext fresh;
        AppState &s = fresh.ctx.state;
        s.cfg = st().cfg;
        s.cfg.adcChannels = c.channels == 256 ? 256 : 4096;
        s.cfg.currentMethod = int16_t(c.method);
        s.resultFilePath = fresh.ctx.path(QStringLiteral("SERIE.CSN"));
        QByteArray b = makeBlock(c.channels);
        for (int k = 0; k < c.channels; ++k)
            put32(b, 2 + 4 * k, c.each);
        const std::optional<CountSet> counts = ParseDataBlock(fresh.ctx, b);
        ASSERT_TRUE(counts);
        EXPECT_EQ(counts->impAco, c.impAco);
        EXPECT_EQ(s.spectrum[0], c.firstChannel);
        EXPECT_EQ(fresh.status->statusText().contains(saturatedSumText()), c.reported) << fresh.status->statusText().toStdString();
        QFile log(commLogPath(s.resultFilePath, fresh.ctx.home));
        const bool logged = log.open(QIODevice::ReadOnly) && log.readAll().contains("2147483647");
        EXPECT_EQ(logged, c.reported);
    }
    EXPECT_EQ(countOfSum(-3e9f).count, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(countOfSum(2147483520.0f).count, 2147483520);   // the last float below 2^31
    EXPECT_FALSE(countOfSum(2147483520.0f).saturated);
}

TEST_F(DataBlockTest, EmptyBlockFabricatesCounts)
{
    // r = 0.5 everywhere: floor(6r + 1) = 4, floor(10r + 1) = 6.
    const RandomSource half = [] { return 0.5; };
    st().measureTime = 10;
    st().cfg.currentMethod = MethodAlpha4;
    // On a real port silence is a failed transfer: nothing is made up, nothing written.
    st().cfg.portNumber = 1;
    EXPECT_FALSE(ParseDataBlock(t.ctx, {}, half));
    EXPECT_TRUE(t.tone->played.empty());
    EXPECT_FALSE(QFile::exists(t.ctx.path("SPEKTRUM.TXT")));

    st().cfg.portNumber = 0;   // the demonstration mode
    const CountSet made = ParseDataBlock(t.ctx, {}, half).value();
    EXPECT_EQ(t.tone->played, (std::vector<std::pair<int, int>>{{500, 100}}));
    EXPECT_EQ(made.impAco, 40);
    EXPECT_EQ(made.impVedl, 6);
    EXPECT_EQ(made.impHlav, 34);
    EXPECT_TRUE(t.status->statusText().startsWith(QStringLiteral("DEMO data:   Imp_ACO=40  Imp_VEDL=6  Imp_HLAV=34")));
    EXPECT_TRUE(QFile::exists(t.ctx.path("SPEKTRUM.TXT")));

    // A plateau code adds to the count: a fifth inside the middle third of the plateau range
    // 1000..1200, that is 1066.7..1133.3.
    struct Row {
        int hv;
        int added;
    } rows[] = {{1100, 8}, {1067, 8}, {1133, 8}, {1066, 40}, {1134, 40}, {1200, 40}};
    st().plateauMin = 1000;
    st().plateauMax = 1200;
    for (const Row &r : rows) {
        st().cfg.currentMethod = 19;
        st().mainHvSet = int16_t(r.hv);
        st().demoCount = 100;
        EXPECT_EQ(ParseDataBlock(t.ctx, {}, half).value().impAco, 100 + r.added) << r.hv;
    }

    st().cfg.currentMethod = MethodAlpha4;
    st().currentSampleCode = QStringLiteral("KCL");
    EXPECT_EQ(ParseDataBlock(t.ctx, {}, half).value().impAco, 4000);
}

TEST_F(DataBlockTest, DemonstrationSpectrumShapes)
{
    st().cfg.portNumber = 0;
    st().cfg.currentMethod = MethodAlpha4;
    st().measureTime = 10;
    // 1024 channels, r = 0: raw k = round((16384 - (4k - 3)) / 100000): 0 for all k.
    // r = 0.5: floor(0.5 * 10 * 1200 / 500) + 1 = 13; raw 1 = round(16383 * 13 / 100000) = 2.
    st().cfg.adcChannels = 1024;
    const CountSet made = ParseDataBlock(t.ctx, {}, [] { return 0.5; }).value();
    EXPECT_EQ(st().rawChannels[0], 2);
    EXPECT_EQ(st().rawChannels[4095], 0);   // 16384 - 16381 = 3 -> round(0.00039) = 0
    EXPECT_EQ(made.impAco, 40);   // the fabricated count, not the spectrum sum

    // 256 channels: a real-length block in demonstration mode gets channels 1..10.
    st().cfg.adcChannels = 256;
    const CountSet block = ParseDataBlock(t.ctx, makeBlock(256), [] { return 0.95; }).value();
    EXPECT_EQ(st().spectrum[0], 10);
    EXPECT_EQ(block.impAco, 100);
}
