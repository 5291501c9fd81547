// The choice of cycles in "Výsledky měření" and the total it writes back.
#include "RepeatSelection.h"
#include <gtest/gtest.h>

using namespace orva;

TEST(RepeatSelection, ChosenCyclesGiveTheTotalAndTheirNumber)
{
    SampleTable t;
    t.resize(3, 21);
    const QStringList cycles = {"100", "250", "40", "7", "9"};
    for (int k = 0; k < 5; ++k)
        t.setText(1, 15 + k, cycles[k]);
    t.setText(1, 5, QStringLiteral("3"));

    std::array<bool, 5> chosen = initialRepeatChoice(t.text(1, 5));
    EXPECT_EQ(chosen, (std::array<bool, 5>{true, true, true, false, false}));
    EXPECT_EQ(repeatTotal(repeatCycleTexts(t, 1, 15), chosen).text, QStringLiteral("390"));

    chosen[1] = false;   // cycle 2 unchecked
    applyRepeatSelection(t, 1, 15, 10, 5, chosen);
    EXPECT_EQ(t.text(1, 10), QStringLiteral("140"));
    EXPECT_EQ(t.text(1, 5), QStringLiteral("2"));

    applyRepeatSelection(t, 1, 15, 10, 5, {});   // nothing checked
    EXPECT_EQ(t.text(1, 10), QStringLiteral("0"));
    EXPECT_EQ(t.text(1, 5), QStringLiteral("0"));

    const RepeatTotal odd = repeatTotal({"12", "abc", "", "2,5", "3.5"}, {true, true, true, true, true});
    EXPECT_EQ(odd.text, QStringLiteral("18"));   // no number counts 0; halves go to the even neighbour
    EXPECT_EQ(odd.chosen, 5);

    EXPECT_EQ(initialRepeatChoice(QStringLiteral("9")), (std::array<bool, 5>{true, true, true, true, true}));
    EXPECT_EQ(initialRepeatChoice(QString()), (std::array<bool, 5>{}));
}

TEST(RepeatSelection, PlanchetNumberAndSpectrumFile)
{
    SampleTable t;
    t.resize(3, 2);
    t.setText(2, 0, QStringLiteral("3 alfa"));
    EXPECT_EQ(repeatPlanchetNumber(t, 2, true), 3);
    EXPECT_EQ(repeatPlanchetNumber(t, 2, false), 2);

    EXPECT_EQ(repeatSpectrumPath("/p/CSN_B/ABC.CSN", 3, false), QStringLiteral("/p/CSN_B/ABC_03.SPK"));
    EXPECT_EQ(repeatSpectrumPath("/p/BETA_ALFA/X.ABM", 3, true), QStringLiteral("/p/BETA_ALFA/X_03.SPB"));
    EXPECT_EQ(repeatSpectrumPath("/p/AERO_BA/X.AER", 12, true), QStringLiteral("/p/AERO_BA/X_12.SPA"));
    EXPECT_EQ(repeatSpectrumPath("ab", 1, false), QStringLiteral("_01.SPK"));
}
