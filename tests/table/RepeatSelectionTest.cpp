// The choice of cycles in "Výsledky měření" and the total it writes back.
#include "Numbers.h"
#include "RepeatSelection.h"
#include <gtest/gtest.h>

using namespace orva;

namespace {

SampleTable rowWithCycles(int firstCycle, const QStringList &cycles, const QString &n, int nColumn = 5)
{
    SampleTable t;
    t.resize(3, 21);
    t.setText(1, 0, QStringLiteral("1"));
    t.setText(1, nColumn, n);
    for (int k = 0; k < cycles.size(); ++k)
        t.setText(1, firstCycle + k, cycles[k]);
    return t;
}

} // namespace

TEST(RepeatSelection, ChosenCyclesGiveTheTotalAndTheirNumber)
{
    SampleTable t = rowWithCycles(15, {"100", "250", "40", "7", "9"}, "3");
    const RepeatColumns cols = *repeatColumns(3, t, 1, 1);
    std::array<bool, 5> chosen = initialRepeatChoice(t, 1, cols);
    EXPECT_EQ(chosen, (std::array<bool, 5>{true, true, true, false, false}));
    EXPECT_EQ(repeatTotal(repeatCycleTexts(t, 1, cols), chosen).text, QStringLiteral("390"));

    chosen[1] = false;   // cycle 2 unchecked
    ASSERT_TRUE(applyRepeatSelection(t, 3, 1, 1, chosen));
    EXPECT_EQ(t.text(1, 10), QStringLiteral("140"));
    EXPECT_EQ(t.text(1, 5), QStringLiteral("2"));

    ASSERT_TRUE(applyRepeatSelection(t, 3, 1, 1, {}));   // nothing checked
    EXPECT_EQ(t.text(1, 10), QStringLiteral("0"));
    EXPECT_EQ(t.text(1, 5), QStringLiteral("0"));

    const RepeatTotal odd = repeatTotal({"12", "abc", "", "2,5", "3.5"}, {true, true, true, true, true});
    EXPECT_EQ(odd.text, QStringLiteral("18"));   // no number counts 0; halves go to the even neighbour
    EXPECT_EQ(odd.chosen, 5);

    // Far out of range: every cycle is chosen and the sum is the sum, without an overflow.
    SampleTable huge = rowWithCycles(15, {"1e30", "1e30", "1e30", "1e30", "1e30"}, "1e30");
    const std::array<bool, 5> all = initialRepeatChoice(huge, 1, cols);
    EXPECT_EQ(all, (std::array<bool, 5>{true, true, true, true, true}));
    EXPECT_EQ(repeatTotal(repeatCycleTexts(huge, 1, cols), all).text, QStringLiteral("5") + QString(30, u'0'));
}

TEST(RepeatSelection, ColumnsPerMethod)
{
    SampleTable t = rowWithCycles(16, {"1", "2", "3", "4", "5"}, "5");
    EXPECT_EQ(repeatColumns(1, t, 1, 1)->total, 11);
    EXPECT_EQ(repeatColumns(6, t, 1, 1)->firstCycle, 13);
    EXPECT_EQ(repeatColumns(13, t, 1, 12)->total, 12);   // the general windows: the current column
    EXPECT_FALSE(repeatColumns(12, t, 1, 1));
    EXPECT_FALSE(applyRepeatSelection(t, 12, 1, 1, {true}));

    t.setText(1, 1, QStringLiteral("poz"));
    // Radium: a background row's total goes where the evaluation reads it, never over the
    // volume (6), and the chosen cycles never over the measuring time (4).
    EXPECT_EQ(repeatColumns(2, t, 1, 1)->total, 8);
    EXPECT_EQ(repeatColumns(2, t, 1, 1)->cycles, 5);
    t.setText(1, 1, QStringLiteral("VZO"));
    EXPECT_EQ(repeatColumns(2, t, 1, 1)->total, 8);

    t.setText(1, 0, QStringLiteral("3 alfa"));
    EXPECT_EQ(repeatPlanchetNumber(t, 1, *repeatColumns(8, t, 1, 1)), 3);
    EXPECT_EQ(repeatPlanchetNumber(t, 1, *repeatColumns(3, t, 1, 1)), 1);
}

TEST(RepeatSelection, SpectrumFileOfThePlanchet)
{
    EXPECT_EQ(repeatSpectrumPath("/p/CSN_B/ABC.CSN", 3, 3), QStringLiteral("/p/CSN_B/ABC_03.SPK"));
    EXPECT_EQ(repeatSpectrumPath("/p/BETA_ALFA/X.ABM", 3, 8), QStringLiteral("/p/BETA_ALFA/X_03.SPB"));
    EXPECT_EQ(repeatSpectrumPath("/p/AERO_BA/X.AER", 12, 10), QStringLiteral("/p/AERO_BA/X_12.SPA"));
    EXPECT_EQ(repeatSpectrumPath("ab", 1, 3), QStringLiteral("_01.SPK"));
}
