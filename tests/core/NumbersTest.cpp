/*
 * Checks the program's number text: pattern formatting with #, 0, a point and E exponents; dialog
 * display without a trailing separator; the leading-blank and printed forms; reading a leading
 * number or a whole text; two rounding modes; date patterns; and hex helpers. The last test proves
 * every conversion gives identical text under other C library locales.
 */
#include "Numbers.h"
#include "PinnedSeparator.h"
#include "UserLocale.h"
#include <gtest/gtest.h>

using namespace orva;

namespace {
// The fixture holds the pinned separator for each test, so the point in a pattern comes out as the
// comma the expected texts show.
struct CommaSeparator : ::testing::Test {
    test::PinnedSeparator comma;
};
} // namespace

TEST_F(CommaSeparator, FormatPatterns)
{
    // p defaults to Double. With Single the value is first taken at 7 significant digits, so 0.1f
    // prints as 0,100000000 instead of its float digits.
    struct Case { double v; const char *pattern; const char *expected; Precision p = Precision::Double; };
    const Case cases[] = {
        {1234.5678, "###0.0000", "1234,5678"},
        {0.5, "##0.0000", "0,5000"},
        {2.5, "#####0", "3"},            // Format rounds halves away from zero
        {-2.5, "#####0", "-3"},
        {0, "#####", ""},                // no required digit: zero prints nothing
        {0, "###0", "0"},
        {7, "00", "07"},
        {12, "#0.####", "12,"},          // the separator stays without fraction digits
        {0.25, "#0.####", "0,25"},
        {0.0004, "#0.00", "0,00"},
        {-0.0004, "#0.00", "0,00"},      // no "-0,00"
        {0.5, "#.00", ",50"},
        {1234.5678, "0.000E+00", "1,235E+03"},
        {0.00012345, "0.000E+00", "1,235E-04"},
        {9.9996, "0.000E+00", "1,000E+01"},  // rounding carries into the exponent
        {0, "0.000E+00", "0,000E+00"},
        {-12345, "0.00E+00", "-1,23E+04"},
        {1.5e-10, "0.0E-00", "1,5E-10"},
        {0.1f, "0.000000000", "0,100000000", Precision::Single},  // single taken at 7 digits
        {0.125, "0.00", "0,13"},
    };
    // The pattern decides the digits. A tie is rounded away from zero, as 0.125 with "0.00" gives
    // 0,13, and a result that rounds to zero loses its minus sign.
    for (const Case &c : cases)
        EXPECT_EQ(formatNumber(c.v, QString::fromLatin1(c.pattern), c.p), QString::fromUtf8(c.expected))
            << c.v << " " << c.pattern;
}

// What a dialog shows keeps the pattern's digits and drops a separator with nothing after it.
TEST_F(CommaSeparator, ShownNumbersHaveNoTrailingSeparator)
{
    // Unlike formatNumber, which gives "12," for 12 with "#0.####", shownNumber drops the bare
    // separator. Required fraction zeros such as 0,000 stay.
    const struct { double v; const char *pattern; const char *expected; } cases[] = {
        {1, "#0.####", "1"}, {25, "#0.####", "25"}, {0, "###0.##", "0"}, {0.0287, "#0.####", "0,0287"},
        {14.8, "###0.##", "14,8"}, {0, "###0.000", "0,000"}, {12, "#0", "12"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shownNumber(c.v, QString::fromLatin1(c.pattern)), QString::fromUtf8(c.expected)) << c.v << " " << c.pattern;
}

TEST(Numbers, LeadingBlankAndPrintedForms)
{
    // A non-negative number gets a blank where a minus would stand, and a zero before the point is
    // dropped (.5). The point here is always a point. Single switches to exponent form at 8 digits
    // (12345678 gives 1.234568E+07) and below 0.0001 (1E-05). Double keeps all 12 digits.
    struct Case { double v; Precision p; const char *expected; };
    const Case cases[] = {
        {0, Precision::Single, " 0"},
        {5, Precision::Single, " 5"},
        {-5, Precision::Single, "-5"},
        {0.5, Precision::Single, " .5"},
        {-0.25, Precision::Single, "-.25"},
        {1234567, Precision::Single, " 1234567"},
        {12345678, Precision::Single, " 1.234568E+07"},
        {0.0001, Precision::Single, " .0001"},
        {0.00001, Precision::Single, " 1E-05"},
        {0.1f, Precision::Single, " .1"},
        {2.326f, Precision::Single, " 2.326"},
        {123456789012.0, Precision::Double, " 123456789012"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(leadingBlank(c.v, c.p), QString::fromLatin1(c.expected)) << c.v;
    // The integer forms take the same leading blank or minus.
    EXPECT_EQ(leadingBlank(int64_t(-17)), "-17");
    EXPECT_EQ(leadingBlank(2147483647), " 2147483647");
    // printedNumber adds a trailing space after the leading-blank form.
    EXPECT_EQ(printedNumber(3), " 3 ");
    EXPECT_EQ(printedNumber(-1.5), "-1.5 ");
}

TEST(Numbers, TextToNumberReadsTheLeadingNumber)
{
    struct Case { const char *text; double expected; };
    // TextToNumber skips leading blanks, reads the longest number at the start with comma or
    // point, and ignores the rest: "1.5E" gives 1.5 and "1.2.3" gives 1.2. A text that starts with
    // no number gives 0, and so does an overflowing exponent.
    const Case cases[] = {
        {"2,5", 2.5}, {"  12.75 kBq", 12.75}, {"abc", 0}, {"", 0}, {"-3", -3}, {"1,5E+02", 150},
        {"1.5E", 1.5}, {"7e-1x", 0.7}, {".5", 0.5}, {"< 0,12", 0}, {"+4", 4}, {"1.2.3", 1.2},
        {"1e999", 0},
    };
    for (const Case &c : cases)
        EXPECT_FLOAT_EQ(TextToNumber(QString::fromLatin1(c.text)), float(c.expected)) << c.text;
    // NormalizeDecimal turns every comma into a point without checking that the result is a
    // number.
    EXPECT_EQ(NormalizeDecimal("1,2,3"), "1.2.3");
}

TEST(Numbers, AWholeTextIsANumberOnlyWithNothingElseInIt)
{
    // wholeTextNumber allows surrounding blanks, a sign, comma or point, an exponent and a
    // trailing point ("1."). It refuses units, a second separator, hex, inner blanks, overflow and
    // non-ASCII digits. wholeTextInteger accepts only a signed run of digits.
    const struct { const char *text; std::optional<double> number; std::optional<int64_t> integer; } cases[] = {
        {"207298", 207298, 207298}, {" -3 ", -3, -3}, {"+4", 4, 4}, {"2,5", 2.5, {}}, {"12.75", 12.75, {}},
        {"1,5E+02", 150, {}}, {"7e-1", 0.7, {}}, {".5", 0.5, {}}, {"1.", 1, {}},
        {"12.75 kBq", {}, {}}, {"1.2.3", {}, {}}, {"1,5,3", {}, {}}, {"1E", {}, {}}, {"< 0,12", {}, {}},
        {"abc", {}, {}}, {"", {}, {}}, {"-", {}, {}}, {"1e999", {}, {}}, {"0x10", {}, {}}, {"1 234", {}, {}},
        {"a1b2", {}, {}}, {"\xd9\xa3", {}, {}},   // an Arabic-Indic digit is no digit here
    };
    for (const auto &c : cases) {
        EXPECT_EQ(wholeTextNumber(QString::fromUtf8(c.text)), c.number) << c.text;
        EXPECT_EQ(wholeTextInteger(QString::fromUtf8(c.text)), c.integer) << c.text;
    }
}

TEST(Numbers, RoundingModes)
{
    // Ties go to the even neighbour, and -0.4 gives 0.
    const std::pair<double, int64_t> even[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {2.51, 3}, {-0.4, 0}};
    for (auto [v, e] : even)
        EXPECT_EQ(roundHalfEven(v), e) << v;
    EXPECT_EQ(roundHalfAway(2.5), 3);
    EXPECT_EQ(roundHalfAway(-2.5), -3);
    // Far out of range ("1e30" typed into a cell) saturates instead of overflowing.
    EXPECT_EQ(roundHalfEven(1e30), INT64_MAX);
    EXPECT_EQ(roundHalfEven(-1e30), INT64_MIN);
    EXPECT_EQ(roundHalfAway(1e30), INT64_MAX);
    EXPECT_EQ(roundHalfAway(-9.3e18), INT64_MIN);
}

TEST(Numbers, DateTimePatterns)
{
    // In these patterns dd and yyyy are day and year, mm is month, nn is minutes and ss is
    // seconds.
    const QDateTime dt(QDate(2026, 3, 7), QTime(9, 5, 4));
    EXPECT_EQ(formatDateTime(dt, "dd.mm.yyyy hh:nn"), "07.03.2026 09:05");
    EXPECT_EQ(formatDateTime(dt, "ddmmhhnn"), "07030905");
    EXPECT_EQ(formatDateTime(dt, "dd.mm.yyyy hh.nn.ss"), "07.03.2026 09.05.04");
    EXPECT_EQ(formatDateTime(dt, "hh:mm"), "09:05");   // mm right after hh is minutes
}

TEST(Numbers, HexHelpers)
{
    // Any value past 7FFFFFFF gives 0, including a longer text: only values that fit a signed
    // 32-bit integer are read.
    EXPECT_EQ(HexToNumber("FF"), 255);
    EXPECT_EQ(HexToNumber("7FFFFFFF"), 2147483647);
    EXPECT_EQ(HexToNumber("80000000"), 0);
    EXPECT_EQ(HexToNumber("FFFFFFFFFF"), 0);
    // Each hex digit becomes four bits, leading zeros kept.
    EXPECT_EQ(HexToBits("0A"), "00001010");
    EXPECT_EQ(HexToBits("F"), "1111");
    EXPECT_EQ(PadHex4(0), "0000");
    EXPECT_EQ(PadHex4(1200), "04B0");
    // Always four uppercase digits; -1 comes out as FFFF.
    EXPECT_EQ(PadHex4(-1), "FFFF");
    // 1200 is 04B0, so the high byte is 0x04 and the low byte 0xB0.
    EXPECT_EQ(SplitWord(1200), std::make_pair(uint8_t(0x04), uint8_t(0xB0)));
    EXPECT_EQ(SplitWord(15000), std::make_pair(uint8_t(0x3A), uint8_t(0x98)));
    // A value past four digits: first two and last two digits of the longer text.
    EXPECT_EQ(SplitWord(0x11170), std::make_pair(uint8_t(0x11), uint8_t(0x70)));
}

// Under the locales of the program's users the C library writes "1,234e+03"; the program's own
// conversions must not follow it. With the shown separator pinned every text is byte-identical.
TEST(Numbers, EveryConversionWritesTheSameTextInTheUsersLocales)
{
    test::PinnedSeparator comma;
    // Collects the output of every conversion for fixed values, patterns and parsed texts, so one
    // joined string compares them all at once.
    const auto texts = [] {
        QStringList out;
        for (double v : {1234.0, 9.88e-2, 0.5, -2.5, 33600.0, 207298.9, 1.5e-10, 123456789012.0}) {
            for (const char *pattern : {"0.000E+00", "##0.0000", "#####0", "###0.0", "0.00E+00"})
                out << formatNumber(v, QString::fromLatin1(pattern)) << formatSingle(float(v), QString::fromLatin1(pattern));
            out << leadingBlank(v) << leadingBlank(v, Precision::Double) << printedNumber(v) << plainNumber(v)
                << shortestText(v) << shortestText(float(v));
        }
        for (const char *text : {"1,5E+02", "12.75 kBq", "9,88E-02", "-0,25"})
            out << shortestText(leadingNumber(QString::fromLatin1(text)));
        return out;
    };
    // The run under the C locale gives the reference list the user locales must match.
    QStringList inC;
    {
        test::UserLocale c("C");
        ASSERT_TRUE(c.failure().isEmpty()) << qPrintable(c.failure());
        inC = texts();
    }
    // The E form shows the pinned comma, so the expected separator does come through.
    EXPECT_TRUE(inC.contains(QStringLiteral("1,234E+03")));   // the shown separator, nothing else
    // Both locales write a comma in the C library. The joined texts must match the C run byte for
    // byte, and a locale that cannot be set fails the test through failure().
    for (const char *name : {"cs_CZ.UTF-8", "de_DE.UTF-8"}) {
        test::UserLocale user(name);
        ASSERT_TRUE(user.failure().isEmpty()) << qPrintable(user.failure());
        EXPECT_EQ(texts().join(u'|').toStdString(), inC.join(u'|').toStdString()) << name;
    }
}
