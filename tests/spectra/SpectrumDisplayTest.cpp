// The display rules of the spectrum window: integral bounds and overflow, the cursor, the scale.
#include "AutomatConfig.h"
#include "Numbers.h"
#include "SpectrumDisplay.h"
#include <gtest/gtest.h>

using namespace orva;

// The cases cover clamping to the channels, fractions cut to whole channels, a comma as decimal
// point, a reversed window that sums to zero, and text that is not a number.
TEST(SpectrumIntegral, BoundsAreHeldInsideTheChannels)
{
    std::array<int32_t, SpectrumChannels> s{};
    // Channel numbers are 1-based, and slot c - 1 holds c counts, so the window 10..12 sums 10 +
    // 11 + 12 = 33.
    for (int c = 0; c < SpectrumChannels; ++c)
        s[size_t(c)] = c + 1;   // channel c holds c counts
    struct Case {
        const char *from, *to;
        int lower, upper;
        int64_t sum;
    } cases[] = {
        {"0", "2000", 1, 1024, 1024 * 1025 / 2},
        {"10", "12", 10, 12, 33},
        {"2,7", "3.9", 2, 3, 5},      // whole channels, a comma accepted
        {"5", "3", 5, 3, 0},          // an empty window
        {"x", "", 1, 0, 0},           // no numbers
    };
    for (const Case &c : cases) {
        const IntegralBounds b = integralBounds(c.from, c.to);
        EXPECT_EQ(b.lower, c.lower) << c.from;
        EXPECT_EQ(b.upper, c.upper) << c.to;
        EXPECT_EQ(integral(s, b), c.sum) << c.from << ".." << c.to;
    }
}

// integral returns 64 bits, so the full sum stays exact, while integralLabels shows OVERFLOW for
// any sum past INT32_MAX.
TEST(SpectrumIntegral, SumsThatReachThirtyTwoBitsShowOverflowAndNeverWrap)
{
    Spectra s{};
    s[0].fill(INT32_MAX);              // 1024 full channels: far past 32 bits
    s[1][0] = INT32_MAX / 2;
    s[1][1] = INT32_MAX / 2;           // INT32_MAX - 1: still a number
    s[2][0] = INT32_MAX / 2 + 1;
    s[2][1] = INT32_MAX / 2 + 1;       // INT32_MAX + 1
    // A negative channel is shown as it is, not as an overflow.
    s[3][0] = -5;
    const IntegralBounds all{1, 1024};
    EXPECT_EQ(integral(s[0], all), int64_t(INT32_MAX) * 1024);
    // The flags choose which spectra get a label; the fifth is not ticked and gets empty text.
    const auto labels = integralLabels(s, {true, true, true, true, false}, all);
    EXPECT_EQ(labels[0], "OVERFLOW");
    EXPECT_EQ(labels[1], "2147483646");
    EXPECT_EQ(labels[2], "OVERFLOW");
    EXPECT_EQ(labels[3], "-5");
    EXPECT_EQ(labels[4], "");          // not ticked
}

TEST(SpectrumCursor, KeysStopAtZeroAndWrapPastTheLastChannel)
{
    struct Case {
        int cursor, step, channels, to;
    } cases[] = {
        {1, 1, 1024, 2},   {1024, 1, 1024, 1}, {1000, 100, 1024, 1}, {924, 100, 1024, 1024},
        {0, -1, 1024, 0},  {5, -100, 1024, 0}, {1, -1, 1024, 0},     {256, 1, 256, 1},
        {255, 1, 256, 256}, {1025, 0, 1024, 1},   // the scroll bar's end (channels + 1) wraps too
    };
    // Moving from the last channel by +1 wraps to 1, a step past the end wraps to 1 while landing
    // exactly on the end stays there, and any step below 1 stops at 0.
    for (const Case &c : cases)
        EXPECT_EQ(moveCursor(c.cursor, c.step, c.channels), c.to) << c.cursor << " " << c.step;
    Spectra s{};
    s[0][4] = 7;
    s[4][4] = 123456789;
    // Each spectrum's value is read at slot cursor - 1, so channel 5 shows s[0][4] = 7; channel 0
    // shows zero for every spectrum.
    EXPECT_EQ(cursorCaption(5, s), "Spektrum    5 / 1: 7 / 2: 0 / 3: 0 / 4: 0 / 5: 123456789");
    EXPECT_EQ(cursorCaption(0, s), "Spektrum    0 / 1: 0 / 2: 0 / 3: 0 / 4: 0 / 5: 0");
}

TEST(SpectrumScaleRules, MaximumLabelsAndHeights)
{
    Spectra s{};
    const SpectrumFlags first{true, false, false, false, false};
    EXPECT_EQ(plotMaximum(s, first, 1024), 10);                       // all zero: 10
    EXPECT_EQ(cornerLabel(SpectrumScale::Linear, 10), "LIN  10");
    EXPECT_EQ(cornerLabel(SpectrumScale::Log, 10), "LOG  10");        // counts, not ln 10
    s[0][1023] = 1000000;                                             // the last channel is left out
    s[1][3] = 500;                                                    // a spectrum not drawn
    s[0][7] = 400;
    EXPECT_EQ(plotMaximum(s, first, 1024), 400);
    EXPECT_EQ(plotMaximum(s, {true, true, false, false, false}, 1024), 500);
    // With 256 channels the 400 in slot 7 is still inside the range.
    EXPECT_EQ(plotMaximum(s, first, 256), 400);
    EXPECT_EQ(cornerLabel(SpectrumScale::Log, 1100), "LOG  1100");
    // Values above the maximum are clipped to it, and negative values are clipped to zero.
    EXPECT_DOUBLE_EQ(axisValue(1000000, 400, SpectrumScale::Linear), 400);   // drawn at the edge
    EXPECT_DOUBLE_EQ(axisValue(0, axisTop(400, SpectrumScale::Log), SpectrumScale::Log), 0);
    EXPECT_DOUBLE_EQ(axisValue(-3, 400, SpectrumScale::Linear), 0);
    // Both cases fit index × (channels / 5) in integer division: 5 × 204 = 1020 and 1 × 51 = 51.
    EXPECT_EQ(xAxisLabel(1024, 5), 1020);
    EXPECT_EQ(xAxisLabel(256, 1), 51);
}

TEST(SpectrumDisplayData, PrepareAndOpeningWindow)
{
    Spectra repeat{};
    for (auto &s : repeat)
        s.fill(3);
    // PrepareDisplay keeps the configured number of channels and zeroes the rest; 4096 is more
    // than the 1024 slots, so all of them are kept.
    const Spectra shown256 = PrepareDisplay(repeat, 256);
    EXPECT_EQ(shown256[4][255], 3);    // the last channel is kept for saving
    EXPECT_EQ(shown256[4][256], 0);    // nothing above the configured channels
    EXPECT_EQ(PrepareDisplay(repeat, 4096)[2][1023], 3);

    AutomatConfig cfg;
    cfg.windows[WinAlpha4Plateau] = {11, 222};
    cfg.windows[WinAlpha5Plateau] = {12, 333};
    cfg.windows[WinBetaPlateau] = {13, 444};
    cfg.windows[WinTrevPlateau] = {14, 555};
    cfg.windows[WinAlpha4] = {1, 2};
    // Each method opens one of the alpha 4, alpha 5, beta or trev plateau windows; method 1 gets
    // 1..1024 even though WinAlpha4 is set, and so does method 0.
    struct Case {
        int method, lower, upper;
    } cases[] = {{19, 11, 222}, {21, 11, 222}, {20, 12, 333}, {23, 12, 333}, {33, 12, 333},
                 {25, 13, 444}, {27, 13, 444}, {44, 13, 444}, {26, 14, 555}, {1, 1, 1024}, {0, 1, 1024}};
    for (const Case &c : cases) {
        const IntegralBounds b = openingIntegralWindow(c.method, cfg);
        EXPECT_EQ(b.lower, c.lower) << c.method;
        EXPECT_EQ(b.upper, c.upper) << c.method;
    }
}
