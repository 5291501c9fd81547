// The choice of cycles in "Výsledky měření" and the total it writes back.
#include "Numbers.h"
#include "RepeatSelection.h"
#include <gtest/gtest.h>

using namespace orva;

namespace {

// Builds a 3-row, 21-column table whose row 1 is the planchet under test: "1" in column 0, the
// count text in nColumn, and the cycle texts in consecutive columns from firstCycle. Row 0 stays
// as the header row.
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
    // Cycles 100, 250 and 40 land in columns 15 to 17, with n = 3 in column 5. The initial choice
    // checks the first three cycles, so the total is 100 + 250 + 40 = 390.
    SampleTable t = rowWithCycles(15, {"100", "250", "40", "7", "9"}, "3");
    const RepeatColumns cols = *repeatColumns(3, 1);
    std::array<bool, 5> chosen = initialRepeatChoice(t, 1, cols);
    EXPECT_EQ(chosen, (std::array<bool, 5>{true, true, true, false, false}));
    EXPECT_EQ(repeatTotal(repeatCycleTexts(t, 1, cols), chosen).text, QStringLiteral("390"));

    // With cycle 2 unchecked, only 100 and 40 remain. Method 3 writes their total, 140, to column
    // 10 and their number, 2, to column 5.
    chosen[1] = false;   // cycle 2 unchecked
    ASSERT_TRUE(applyRepeatSelection(t, 3, 1, 1, chosen));
    EXPECT_EQ(t.text(1, 10), QStringLiteral("140"));
    EXPECT_EQ(t.text(1, 5), QStringLiteral("2"));

    // A value-initialised array has every cycle unchecked, so both the total and the number become
    // 0.
    ASSERT_TRUE(applyRepeatSelection(t, 3, 1, 1, {}));   // nothing checked
    EXPECT_EQ(t.text(1, 10), QStringLiteral("0"));
    EXPECT_EQ(t.text(1, 5), QStringLiteral("0"));

    // "abc" and "" count as 0, "2,5" rounds to 2 and "3.5" rounds to 4, so 12 + 2 + 4 = 18. All
    // five texts still count as chosen.
    const RepeatTotal odd = repeatTotal({"12", "abc", "", "2,5", "3.5"}, {true, true, true, true, true});
    EXPECT_EQ(odd.text, QStringLiteral("18"));   // no number counts 0; halves go to the even neighbour
    EXPECT_EQ(odd.chosen, 5);

    // Far out of range: every cycle is chosen and the sum is the sum, without an overflow.
    SampleTable huge = rowWithCycles(15, {"1e30", "1e30", "1e30", "1e30", "1e30"}, "1e30");
    // With n = 1e30, far above five, all five cycles are chosen. The total 5e30 is written out as
    // "5" followed by thirty zeros.
    const std::array<bool, 5> all = initialRepeatChoice(huge, 1, cols);
    EXPECT_EQ(all, (std::array<bool, 5>{true, true, true, true, true}));
    EXPECT_EQ(repeatTotal(repeatCycleTexts(huge, 1, cols), all).text, QStringLiteral("5") + QString(30, u'0'));
}

TEST(RepeatSelection, ColumnsPerMethod)
{
    struct Case { int methodId, firstCycle, total, cycles; bool numberFromColumn0; };
    const Case cases[] = {
        {1, 16, 11, 5, false}, {2, 15, 8, 5, true},   {3, 15, 10, 5, false}, {5, 15, 10, 5, false},
        {6, 13, 8, 5, false},  {7, 15, 10, 5, false}, {8, 15, 10, 5, true},  {9, 15, 10, 5, false},
        {10, 15, 10, 5, true}, {13, 16, 12, 5, true}, {14, 16, 12, 5, true},   // general windows: current column
    };
    for (const Case &c : cases) {
        // Each method's layout is checked at row 12. The case table gives firstCycle, total
        // column, cycle count and whether the number comes from column 0.
        const std::optional<RepeatColumns> cols = repeatColumns(c.methodId, 12);
        ASSERT_TRUE(cols) << "method " << c.methodId;
        EXPECT_EQ(cols->firstCycle, c.firstCycle) << "method " << c.methodId;
        EXPECT_EQ(cols->total, c.total) << "method " << c.methodId;
        EXPECT_EQ(cols->cycles, c.cycles) << "method " << c.methodId;
        EXPECT_EQ(cols->numberFromColumn0, c.numberFromColumn0) << "method " << c.methodId;
    }
    SampleTable t = rowWithCycles(16, {"1", "2", "3", "4", "5"}, "5");
    // Methods 4 and 12 have no repeat columns, so applying a choice fails. Column 5 keeps its "5",
    // as checked below.
    for (int methodId : {4, 12}) {
        EXPECT_FALSE(repeatColumns(methodId, 1)) << "method " << methodId;
        EXPECT_FALSE(applyRepeatSelection(t, methodId, 1, 1, {true})) << "method " << methodId;
    }
    EXPECT_EQ(t.text(1, 5), QStringLiteral("5"));

    t.setText(1, 0, QStringLiteral("3 alfa"));
    // Method 8 takes the leading 3 of "3 alfa" from column 0. Method 3 does not read column 0 and
    // yields 1 here.
    EXPECT_EQ(repeatPlanchetNumber(t, 1, *repeatColumns(8, 1)), 3);
    EXPECT_EQ(repeatPlanchetNumber(t, 1, *repeatColumns(3, 1)), 1);
}

TEST(RepeatSelection, RadiumBackgroundRowKeepsItsTimeAndVolume)
{
    // The total goes where the run wrote it and the evaluation reads it (8) for every row code;
    // the operator's measuring time (4) and volume (6) stay as entered.
    SampleTable t = rowWithCycles(15, {"100", "250", "40", "7", "9"}, "3");
    t.setText(1, 1, QStringLiteral("POZ"));
    t.setText(1, 4, QStringLiteral("3600"));
    t.setText(1, 6, QStringLiteral("0,5"));
    // For method 2 the chosen cycles 100 and 40 give 140 in column 8, its total column.
    ASSERT_TRUE(applyRepeatSelection(t, 2, 1, 1, {true, false, true, false, false}));
    EXPECT_EQ(t.text(1, 8), QStringLiteral("140"));
    EXPECT_EQ(t.text(1, 5), QStringLiteral("2"));
    EXPECT_EQ(t.text(1, 4), QStringLiteral("3600"));
    EXPECT_EQ(t.text(1, 6), QStringLiteral("0,5"));
}

TEST(RepeatSelection, SpectrumFileOfThePlanchet)
{
    // The planchet number is zero-padded to two digits after "_", and the method picks the
    // extension: 3 gives SPK, 8 gives SPB and 10 gives SPA.
    EXPECT_EQ(repeatSpectrumPath("/p/CSN_B/ABC.CSN", 3, 3), QStringLiteral("/p/CSN_B/ABC_03.SPK"));
    EXPECT_EQ(repeatSpectrumPath("/p/BETA_ALFA/X.ABM", 3, 8), QStringLiteral("/p/BETA_ALFA/X_03.SPB"));
    EXPECT_EQ(repeatSpectrumPath("/p/AERO_BA/X.AER", 12, 10), QStringLiteral("/p/AERO_BA/X_12.SPA"));
    // A path "ab" with no folder and no dot gives only "_01.SPK".
    EXPECT_EQ(repeatSpectrumPath("ab", 1, 3), QStringLiteral("_01.SPK"));
}
