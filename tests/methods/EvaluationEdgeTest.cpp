// The evaluations' edge cases: missing background, zero efficiencies, missing standard
// activities, the per-row evaluation of the run, the efficiency check answered No, and
// arithmetic that cannot be formed.
#include "ConfigFile.h"
#include "EvaluationCommon.h"
#include "Evaluations.h"
#include "Fakes.h"
#include "MethodFixture.h"
#include "Numbers.h"
#include "PinnedSeparator.h"
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

// Fixture shared by every test below: the evaluations take tc.ctx, and their dialogs land in
// tc.dialogs, which records each shown box and answers from its script.
struct Edge : ::testing::Test {
    // Held for the whole test, so the cell texts the evaluations write are compared with a pinned
    // separator, as in "0,5172".
    PinnedSeparator comma;
    TestContext tc;
    // A reference into the context, so a change made here is what the next evaluation reads.
    AutomatConfig &cfg() { return tc.ctx.state.cfg; }
    // The two quantiles and a chemical yield of 1 that most tests start from; a test that needs
    // other constants sets them after this call.
    void standardConstants()
    {
        cfg().quantileAlpha = 2.326f;
        cfg().quantileBeta = 1.645f;
        cfg().chemicalYield = 1;
    }
    // The texts of all dialogs shown so far, in order, so a test can compare the whole sequence of
    // messages at once; clear shown between parts of a test to see only the next evaluation's
    // messages.
    QStringList messages() const
    {
        QStringList out;
        for (const auto &s : tc.dialogs->shown)
            out << s.text;
        return out;
    }
};

// No POZ row in any table: the alpha methods leave their first result cell as it was, the beta
// methods write zeros into four result cells, and none of them shows a dialog.
TEST_F(Edge, WithoutBackgroundRowsAlphaResultsKeepTheirTextAndBetaResultsAreZero)
{
    standardConstants();
    cfg().p5Efficiency = 0.25f;
    cfg().betaEfficiency = 0.5f;
    cfg().pb210Efficiency = 0.3f;
    struct Case {
        int method, columns;
        QStringList rows;
        int resultRow, firstResult;
        QString expectedA;   // empty: the old text stays
    };
    // Each row spec starts with the row number, then column and text pairs: column 4 is the
    // counting time, column 5 the repetitions, and the count column is 10 or 11 (11 for the
    // 22-column Alpha4 table, whose results start at 12).
    const Case cases[] = {
        {MethodAlpha4, 22, {"1 | 1 VZO | 4 100 | 5 1 | 11 50 | 12 old", "2 | 1 VZP | 4 100 | 5 1 | 11 90"}, 1, 12, {}},
        {MethodPo210, 21, {"1 | 1 VZO | 4 100 | 5 1 | 10 50 | 11 old", "2 | 1 VZP | 4 100 | 5 1 | 10 90"}, 1, 11, {}},
        {MethodAlpha5, 21, {"1 | 1 VZO | 4 100 | 5 1 | 10 50 | 11 old"}, 1, 11, {}},
        {MethodBeta7612, 21, {"1 | 1 VZO | 4 100 | 5 1 | 10 50 | 11 old"}, 1, 11, "0,000E+00"},
        {MethodPb210, 21, {"1 | 1 VZO | 4 100 | 5 1 | 10 50 | 11 old"}, 1, 11, "0,000E+00"},
        {MethodBeta7613, 21, {"1 | 1 VZO | 4 100 | 5 1 | 10 50 | 11 old"}, 1, 11, "0,000E+00"},
    };
    // A nonzero tracer activity, so the Po-210 case reaches its background handling instead of the
    // constants message that the test below gets with 0.
    cfg().po210TracerActivity = 1;
    for (const Case &c : cases) {
        SampleTable t = tableFrom(c.rows.size(), c.columns, c.rows);
        EXPECT_TRUE(evaluationFor(c.method)(t, tc.ctx, {}));
        if (c.expectedA.isEmpty()) {
            EXPECT_EQ(t.text(c.resultRow, c.firstResult), QStringLiteral("old")) << c.method;
            EXPECT_EQ(t.text(c.resultRow, c.firstResult + 1), QString()) << c.method;
        } else {
            // The beta methods fill the four cells from firstResult with the same zero text.
            for (int col = c.firstResult; col < c.firstResult + 4; ++col)
                EXPECT_EQ(t.text(c.resultRow, col), c.expectedA) << c.method << " col " << col;
        }
    }
    // All six cases pass without any box.
    EXPECT_TRUE(tc.dialogs->shown.empty()) << messages().join(" | ").toStdString();
}

// Unlike the methods above, the aerosol evaluation without background shows one error box and
// writes no result.
TEST_F(Edge, AerosolWithoutBackgroundStopsWithItsMessage)
{
    standardConstants();
    SampleTable t = tableFrom(1, 21, {"1 | 1 VZO | 4 100 | 5 1 | 10 50"});
    EXPECT_TRUE(evaluateAerosol(t, tc.ctx, {}));
    ASSERT_EQ(tc.dialogs->shown.size(), 1u);
    EXPECT_EQ(tc.dialogs->shown[0].text, QStringLiteral("Pozor, nebylo stanoveno POZADÍ, vyhodnocení nelze dokončit !"));
    EXPECT_EQ(tc.dialogs->shown[0].icon, MsgIcon::Error);
    EXPECT_EQ(t.text(1, 11), QString());
}

// Each table has its standard below a sample, and no activity for that standard is set here.
TEST_F(Edge, MissingStandardActivitiesEndTheEvaluation)
{
    standardConstants();
    cfg().pb210Efficiency = 0.3f;
    cfg().p5Efficiency = 0.25f;
    // Pb-210: the row above the standard keeps its results, the row below is not evaluated.
    SampleTable pb = tableFrom(4, 21, {"1 | 1 POZ | 4 1000 | 5 1 | 10 100", "2 | 1 VZO | 4 1000 | 5 1 | 10 500",
                                       "3 | 1 PBB | 4 1000 | 5 1 | 10 900", "4 | 1 VZO | 4 1000 | 5 1 | 10 500"});
    EXPECT_TRUE(evaluatePb210(pb, tc.ctx, {}));
    // Row 2 lies above the PBB standard and is evaluated before the missing activity stops the
    // run; row 4 below it stays empty.
    EXPECT_FALSE(pb.text(2, 11).isEmpty());
    EXPECT_TRUE(pb.text(4, 11).isEmpty());
    EXPECT_EQ(messages(), QStringList{"Aktivita etalonu Pb-210 není zadaná, výpočet nelze dokončit"});
    // A warning icon here, where the aerosol case earlier showed an error box.
    EXPECT_EQ(tc.dialogs->shown[0].icon, MsgIcon::Warning);

    tc.dialogs->shown.clear();
    SampleTable aero = tableFrom(3, 21, {"1 | 1 POZ | 4 1000 | 5 1 | 10 100", "2 | 1 UCA | 4 1000 | 5 1 | 10 900",
                                         "3 | 1 VZO | 4 1000 | 5 1 | 6 1 | 10 500"});
    EXPECT_TRUE(evaluateAerosol(aero, tc.ctx, {}));
    EXPECT_EQ(messages(), QStringList{"Nelze pokračovat ve vyhodnocení, Aktivita standardu není zadaná !"});
    EXPECT_TRUE(aero.text(3, 11).isEmpty());

    tc.dialogs->shown.clear();
    // A tracer activity of 0 counts as a constants error for Po-210, so row 2 gets no result
    // either.
    cfg().po210TracerActivity = 0;
    SampleTable po = tableFrom(3, 21, {"1 | 1 POZ | 4 1000 | 5 1 | 10 100", "2 | 1 VZO | 4 1000 | 5 1 | 10 500",
                                       "3 | 1 VZP | 4 1000 | 5 1 | 10 900"});
    EXPECT_TRUE(evaluatePo210(po, tc.ctx, {}));
    EXPECT_EQ(messages(), QStringList{"Nelze vyhodnotit výsledky měření, chyba v zadání konstant pro použitou metodu Po-210 !"});
    EXPECT_TRUE(po.text(2, 11).isEmpty());
}

// A uranium mass of 0 makes the ČSN 75 7611 constants invalid: the evaluation shows an information
// box, sets both mass and activity to 1 in memory and evaluates no sample.
TEST_F(Edge, WrongUraniumConstantsAreReplacedByOneForTheNextEvaluation)
{
    standardConstants();
    cfg().p5Efficiency = 0.25f;
    cfg().p5UraniumMass = 0;
    cfg().p5UraniumActivity = 25;
    // Operator waiting is off for the alpha method, so the second run shows its efficiency
    // mismatch as a box of kind "notice".
    cfg().waitForOperatorAlpha = false;
    const QStringList rows{"1 | 1 POZ | 4 1000 | 5 1 | 10 100", "2 | 1 URA | 4 1000 | 5 1 | 10 600",
                           "3 | 1 VZO | 4 1000 | 5 1 | 10 500"};
    SampleTable t = tableFrom(3, 21, rows);
    EXPECT_TRUE(evaluateAlpha5(t, tc.ctx, {}));
    ASSERT_EQ(messages(), QStringList{"Konstanty pro metodu ČSN 75 7611 jsou nesprávně zadány."});
    EXPECT_EQ(tc.dialogs->shown[0].title, QStringLiteral("Pozor !"));
    EXPECT_EQ(tc.dialogs->shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(cfg().p5UraniumMass, 1.0f);
    EXPECT_EQ(cfg().p5UraniumActivity, 1.0f);
    // Row 3, the sample, stays empty on this first run.
    EXPECT_TRUE(t.text(3, 11).isEmpty());

    // Now M = 1 Bq: εm = 0.6 - 0.1 = 0.5.
    EXPECT_TRUE(evaluateAlpha5(t, tc.ctx, {}));
    EXPECT_EQ(t.text(3, 9), QStringLiteral("0.5000"));
    // The measured 0.5 differs from the configured 0.25, so the last box names both values.
    EXPECT_EQ(tc.dialogs->shown.back().kind, QStringLiteral("notice"));
    EXPECT_EQ(tc.dialogs->shown.back().text,
              QStringLiteral("Pozor\rZměřená účinnost pro ČSN 75 7611 =0,5000\rVámi zadaná účinnost pro ČSN 75 7611 =0,2500\rMěření pokračuje."));
}

// Zero efficiencies and background times each stop their method with its own message and title,
// and no sample result is written.
TEST_F(Edge, ZeroEfficienciesAndBackgroundTimesStopWithTheMethodsMessages)
{
    standardConstants();
    // ČSN 75 7612: a KCl standard with no configured efficiency.
    cfg().betaEfficiency = 0;
    cfg().kclMass = 0.2f;
    cfg().kclActivity = 14.5f;
    SampleTable beta = tableFrom(3, 21, {"1 | 1 POZ | 4 1000 | 5 1 | 10 100", "2 | 1 KCL | 4 1000 | 5 1 | 10 900",
                                         "3 | 1 VZO | 4 1000 | 5 1 | 10 500"});
    // With betaEfficiency 0 the KCl standard row leads to the critical error "BETA=0".
    EXPECT_TRUE(evaluateBeta7612(beta, tc.ctx, {}));
    ASSERT_EQ(tc.dialogs->shown.size(), 1u);
    EXPECT_EQ(tc.dialogs->shown[0].text, QStringLiteral("Pozor, hodnota účinnosti pro BETA=0 !"));
    EXPECT_EQ(tc.dialogs->shown[0].title, QStringLiteral("Kritická chyba"));
    EXPECT_TRUE(beta.text(3, 11).isEmpty());

    // Without a standard the zero efficiency makes the sample's K zero: the error box, no numbers.
    tc.dialogs->shown.clear();
    // Renaming the KCl row removes the standard, so the configured zero efficiency is used for the
    // sample directly.
    beta.setText(2, 1, "STB");
    EXPECT_TRUE(evaluateBeta7612(beta, tc.ctx, {}));
    ASSERT_EQ(tc.dialogs->shown.size(), 1u);
    EXPECT_EQ(tc.dialogs->shown[0].text, QStringLiteral("Chyba při vyhodnocení výsledků\rDělení nulou"));
    EXPECT_EQ(tc.dialogs->shown[0].title, QStringLiteral("Chyba"));
    EXPECT_TRUE(beta.text(3, 11).isEmpty());

    // TREV: background time 0, then efficiency 0 (kept 0 in memory).
    tc.dialogs->shown.clear();
    SampleTable trev = tableFrom(1, 18, {"1 | 1 VZO | 4 100 | 5 1 | 8 50"});
    // 0.4 s is reported as a background time of 0.
    cfg().trevTime = 0.4f;
    cfg().trevEfficiency = 30;
    EXPECT_TRUE(evaluateTrev(trev, tc.ctx, {}));
    cfg().trevTime = 3600;
    // A negative efficiency is reported as 0, and cfg keeps 0 afterwards.
    cfg().trevEfficiency = -5;
    EXPECT_TRUE(evaluateTrev(trev, tc.ctx, {}));
    EXPECT_EQ(messages(), (QStringList{"Nelze dokončit výpočet, hodnota ČAS POZADÍ = 0 !",
                                       "Nelze dokončit výpočet, hodnota ÚČINNOST = 0 !"}));
    EXPECT_EQ(tc.dialogs->shown[1].title, QStringLiteral("TREV"));
    EXPECT_EQ(cfg().trevEfficiency, 0.0f);
    // Neither TREV run writes the result cell 9.
    EXPECT_TRUE(trev.text(1, 9).isEmpty());
}

// A KCl row with no repetitions and no POZ row divides by zero: the error box, and the sample's
// old text stays.
TEST_F(Edge, KclWithoutRepetitionsOrBackgroundFailsWithTheErrorBox)
{
    standardConstants();
    cfg().betaEfficiency = 0.5f;
    cfg().kclMass = 0.2f;
    cfg().kclActivity = 14.5f;
    // Row 1 has no column 5, so the repetitions are empty, and there is no background row.
    SampleTable t = tableFrom(2, 21, {"1 | 1 KCL | 4 1000 | 10 900", "2 | 1 VZO | 4 1000 | 5 1 | 10 500 | 11 old"});
    EXPECT_TRUE(evaluateBeta7612(t, tc.ctx, {}));
    EXPECT_EQ(messages(), QStringList{"Chyba při vyhodnocení výsledků\rDělení nulou"});
    EXPECT_EQ(t.text(2, 11), QStringLiteral("old"));

    // Pb-210 standard without background: the failure box, ε stays 0 and its message ends.
    tc.dialogs->shown.clear();
    SampleTable pb = tableFrom(2, 21, {"1 | 1 PBB | 4 1000 | 5 1 | 8 2 | 10 900", "2 | 1 VZO | 4 1000 | 5 1 | 10 500"});
    EXPECT_TRUE(evaluatePb210(pb, tc.ctx, {}));
    // Two boxes in order: the division error, then the measured Pb-210 efficiency of 0.
    EXPECT_EQ(messages(), (QStringList{"Chyba při vyhodnocení výsledků\rDělení nulou",
                                       "Pozor, změřená hodnota účinnosti pro Pb210 = 0,0000"}));
}

// afterRow(n) evaluates up to and including the standard in row n; samples below it wait for a
// later call.
TEST_F(Edge, RunEvaluationStopsAtTheFirstStandard)
{
    standardConstants();
    cfg().betaEfficiency = 0.5f;
    cfg().kclMass = 0.2f;
    cfg().kclActivity = 14.5f;
    cfg().p5Efficiency = 0.25f;
    cfg().p5UraniumMass = 1;
    cfg().p5UraniumActivity = 1;
    // ČSN 75 7612 with the KCl standard on planchet 1: only row 1 is evaluated.
    SampleTable beta = tableFrom(3, 21, {"1 | 1 KCL | 4 1000 | 5 1 | 10 1600", "2 | 1 POZ | 4 1000 | 5 1 | 10 100",
                                         "3 | 1 VZO | 4 1000 | 5 1 | 10 500"});
    // KCl activity 0.2 × 14.5 = 2.9; 1600 counts in 1000 s give 1.6 per second, less the 0.1 of
    // the POZ row.
    EXPECT_TRUE(evaluateBeta7612(beta, tc.ctx, EvaluationRequest::afterRow(1)));
    EXPECT_EQ(beta.text(1, 9), QStringLiteral("0,5172"));   // (1.6 - 0.1) / 2.9
    // The new efficiency is also written into the sample row's column 9, but the sample's results
    // (column 11) are not formed.
    EXPECT_EQ(beta.text(3, 9), QStringLiteral("0,5172"));
    EXPECT_TRUE(beta.text(3, 11).isEmpty());
    // The measured 0.5172 differs from the configured 0.5, hence the single notice.
    EXPECT_EQ(tc.dialogs->shown.size(), 1u);
    EXPECT_EQ(tc.dialogs->shown[0].kind, QStringLiteral("notice"));

    // ČSN 7611 §5: the sample above the standard is evaluated, the one below is not.
    SampleTable alpha = tableFrom(4, 21, {"1 | 1 POZ | 4 1000 | 5 1 | 10 100", "2 | 1 VZO | 4 1000 | 5 1 | 10 500",
                                          "3 | 1 URA | 4 1000 | 5 1 | 10 600", "4 | 1 VZO | 4 1000 | 5 1 | 10 500"});
    // The URA standard sits in row 3: row 2 above it gets results, and row 4 only gets the new
    // efficiency (0.6 - 0.1) / 1 = 0.5.
    EXPECT_TRUE(evaluateAlpha5(alpha, tc.ctx, EvaluationRequest::afterRow(3)));
    EXPECT_FALSE(alpha.text(2, 11).isEmpty());
    EXPECT_TRUE(alpha.text(4, 11).isEmpty());
    EXPECT_EQ(alpha.text(4, 9), QStringLiteral("0,5000"));

    // BETA-ALFA: a URA row runs the alpha half only, a KCL row the beta half only.
    const QStringList rows{"1 | 1 POZ | 4 1000 | 5 1 | 10 100", "2 | 1 URA | 4 1000 | 5 1 | 10 600",
                           "4 | 1 POZ | 4 1000 | 5 1 | 10 100", "5 | 1 KCL | 4 1000 | 5 1 | 10 1600"};
    SampleTable ba = tableFrom(5, 21, rows);
    // afterRow(2) ends on the URA standard, so only the alpha efficiency is formed; row 5's KCl is
    // untouched until afterRow(5).
    EXPECT_TRUE(evaluateBetaAlfa(ba, tc.ctx, EvaluationRequest::afterRow(2)));
    EXPECT_EQ(ba.text(2, 9), QStringLiteral("0,5000"));
    EXPECT_TRUE(ba.text(5, 9).isEmpty());
    EXPECT_TRUE(evaluateBetaAlfa(ba, tc.ctx, EvaluationRequest::afterRow(5)));
    EXPECT_EQ(ba.text(5, 9), QStringLiteral("0,5172"));
}

// With waitForOperator on, the efficiency mismatch becomes a Yes/No question; No returns false,
// sets menu mode 1, ends the measuring run and writes no efficiency.
TEST_F(Edge, EfficiencyCheckAnsweredNoAbandonsTheRun)
{
    standardConstants();
    cfg().betaEfficiency = 0.5f;
    cfg().kclMass = 0.2f;
    cfg().kclActivity = 14.5f;
    cfg().waitForOperator = true;
    int menuMode = -99;
    // Records the menu mode the evaluation asks for; -99 shows whether it was called at all.
    tc.ctx.services.applyMenuState = [&](MenuMode mode) { menuMode = int(mode); };
    tc.ctx.state.runState = RunState::Measuring;
    // The script entry answers the box whose text contains this prefix.
    tc.dialogs->script.push_back({QStringLiteral("Změřená účinnost pro BETA="), MsgResult::No, {}});
    SampleTable t = tableFrom(3, 21, {"1 | 1 POZ | 4 1000 | 5 1 | 10 100", "2 | 1 KCL | 4 1000 | 5 1 | 10 1600",
                                      "3 | 1 VZO | 4 1000 | 5 1 | 10 500"});
    EXPECT_FALSE(evaluateBeta7612(t, tc.ctx, EvaluationRequest::afterRow(2)));
    ASSERT_EQ(tc.dialogs->shown.size(), 1u);
    EXPECT_EQ(tc.dialogs->shown[0].text,
              QStringLiteral("Pozor\rZměřená účinnost pro BETA=0,5172\rVámi zadaná účinnost BETA=0,5000\rMěření pokračuje."));
    EXPECT_EQ(tc.dialogs->shown[0].title, QStringLiteral("Pozor"));
    EXPECT_EQ(tc.dialogs->shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(menuMode, 1);
    EXPECT_EQ(tc.ctx.state.runState, RunState::Idle);
    EXPECT_TRUE(t.text(2, 9).isEmpty());

    // Yes goes on to the samples.
    tc.dialogs->script.push_back({QString(), MsgResult::Yes, {}});
    EXPECT_TRUE(evaluateBeta7612(t, tc.ctx, {}));
    EXPECT_FALSE(t.text(3, 11).isEmpty());
}

// An efficiency of 1E-38 in column 9 of the sample row pushes A out of single-precision range, so
// the old text in column 11 and the empty column 12 stay as they were.
TEST_F(Edge, ResultsThatDoNotFitASingleAreNeverWritten)
{
    standardConstants();
    cfg().p5Efficiency = 0.25f;
    // An efficiency of 1E-38 makes A overflow the single-precision cell.
    SampleTable t = tableFrom(2, 21, {"1 | 1 POZ | 4 1000 | 5 1 | 10 100", "2 | 1 VZO | 4 1 | 5 1 | 9 1E-38 | 10 1E+30 | 11 old"});
    EXPECT_TRUE(evaluateAlpha5(t, tc.ctx, {}));
    EXPECT_EQ(t.text(2, 11), QStringLiteral("old"));
    EXPECT_TRUE(t.text(2, 12).isEmpty());

    SampleTable b = tableFrom(2, 21, {"1 | 1 POZ | 4 1000 | 5 1 | 10 100", "2 | 1 VZO | 4 1 | 5 1 | 9 1E-38 | 10 1E+30 | 11 old"});
    EXPECT_TRUE(evaluateBeta7613(b, tc.ctx, {}));
    EXPECT_EQ(b.text(2, 11), QStringLiteral("old"));
    // ČSN 75 7613 reports the same case with the overflow box.
    EXPECT_EQ(messages().last(), QStringLiteral("Chyba při vyhodnocení výsledků\rPřetečení"));
}

// The eval helpers return nothing when Tb or K is 0, and a value once both are positive.
TEST_F(Edge, CommonsFormTheLimitsOnlyWhenTheyCan)
{
    eval::Constants c{1.645, 1.645, 0, 1};
    eval::LimitInputs in{100, 100, 10, 0, 1, 1, 1};
    EXPECT_FALSE(eval::activityAndLimits(in, c, eval::traits::Alpha4));   // Tb = 0
    in.Tb = 100;
    in.KA = in.KL = in.KU = 0;
    EXPECT_FALSE(eval::activityAndLimits(in, c, eval::traits::Alpha4));   // K = 0
    in.KA = in.KL = in.KU = 2;
    const auto l = eval::activityAndLimits(in, c, eval::traits::Alpha4);
    ASSERT_TRUE(l);
    // The expected 0.45 is the net rate 1.0 - 0.1 divided by K = 2.
    EXPECT_DOUBLE_EQ(l->A, (1.0 - 0.1) / 2);
    // A row with t empty is read with t = 1 s.
    SampleTable t = tableFrom(1, 21, {"1 | 1 vzo | 5 2,6 | 10 7"});
    // readCounts takes the count column as its third argument; the lower-case code is read as
    // "VZO".
    const eval::RowCounts rc = eval::readCounts(t, 1, 10);
    EXPECT_EQ(rc.code, QStringLiteral("VZO"));
    EXPECT_EQ(rc.t, 1);
    // Column 5 reads "2,6", which rounds to 3 repetitions, and T() = t · n = 1 · 3.
    EXPECT_EQ(rc.n, 3);
    EXPECT_EQ(rc.T(), 3.0);
    // Halves go to the even neighbour.
    t.setText(1, 4, "2,5");
    t.setText(1, 5, "3.5");
    EXPECT_EQ(eval::readCounts(t, 1, 10).t, 2);
    EXPECT_EQ(eval::readCounts(t, 1, 10).n, 4);
}

// Precipitation at 8:59 on the 10th: counting in the same minute gives a factor just under 1.
TEST_F(Edge, RadiumIngrowthFactorFollowsTheHourBoundaries)
{
    const QDateTime p(QDate(2026, 12, 10), QTime(8, 59));
    EXPECT_EQ(formatNumber(radiumIngrowthFactor(p, QDateTime(QDate(2026, 12, 10), QTime(8, 0))), "0.0000"), "1,0000");
    EXPECT_NEAR(radiumIngrowthFactor(p, QDateTime(QDate(2026, 12, 10), QTime(8, 59))), 0.99999, 1e-5);
    EXPECT_EQ(hourBoundaries(p, QDateTime(QDate(2026, 12, 10), QTime(9, 0))), 1);
    // The hour boundaries 9:00 on the 10th through 8:00 on the 13th number 72.
    EXPECT_EQ(hourBoundaries(p, QDateTime(QDate(2026, 12, 13), QTime(8, 1))), 72);
    EXPECT_EQ(formatNumber(radiumIngrowthFactor(p, QDateTime(QDate(2026, 12, 13), QTime(8, 1))), "0.0000"), "2,1539");
    // Counting before precipitation gives a factor not above 0, taken as 1.
    EXPECT_EQ(radiumIngrowthFactor(p, QDateTime(QDate(2026, 12, 6), QTime(8, 0))), 1.0);
}

// With no POZ rows the configured rate and time are used: no box is shown and no configuration
// file is written.
TEST_F(Edge, RadiumWithoutBackgroundRowsUsesTheConfiguredBackgroundAndAsksNothing)
{
    standardConstants();
    cfg().radiumBackgroundRate = 0.05f;
    cfg().radiumBackgroundTime = 1000;
    cfg().radiumEfficiency = 0.5f;
    SampleTable t = tableFrom(1, 21, {"1 | 1 VZO | 4 1000 | 5 1 | 6 1000 | 8 150 | 9 13.12.2026 08:00 | 10 13.12.2026 08:30"});
    EXPECT_TRUE(evaluateRadium(t, tc.ctx, {}));
    EXPECT_TRUE(tc.dialogs->shown.empty());
    EXPECT_TRUE(findConfigFile(tc.homeDir()).isEmpty());
    // A = (0.15 - 0.05) / (0.5 · Kt · 1 l), Kt(0 h) = 0.99999…
    EXPECT_EQ(t.text(1, 11), QStringLiteral("2,000E-01"));
    // Column 20 shows the ingrowth factor for a count half an hour after precipitation.
    EXPECT_EQ(t.text(1, 20), QStringLiteral("1,0000"));

    // No configured background time: the sample cannot be formed and reads -1.
    cfg().radiumBackgroundTime = 0;
    EXPECT_TRUE(evaluateRadium(t, tc.ctx, {}));
    EXPECT_EQ(t.text(1, 11), QStringLiteral("-1,000E+00"));
    EXPECT_EQ(t.text(1, 14), QStringLiteral("1,000E+00"));
}

// Two copies of the radium fixture: one run answers No to both write-back questions, the other
// Yes, and both must give the fixture's expected cells.
TEST_F(Edge, RadiumQuestionsAnsweredNoKeepTheConfigurationButUseTheMeasuredValues)
{
    MethodFixture yes, no;
    AutomatConfig cfgYes;
    ASSERT_TRUE(loadMethodFixture("radium", cfgYes, yes));
    ASSERT_TRUE(loadMethodFixture("radium", cfg(), no));
    // The same changer capacity for both, so the two runs differ only in their answers.
    cfg().changerCapacity = cfgYes.changerCapacity = 16;
    tc.dialogs->script.push_back({QStringLiteral("Np = 0,0500"), MsgResult::No, {}});
    tc.dialogs->script.push_back({QStringLiteral("U = 0,3900"), MsgResult::No, {}});
    EXPECT_TRUE(evaluateRadium(no.table, tc.ctx, {}));
    // Both scripted answers were consumed, so both questions came up.
    EXPECT_TRUE(tc.dialogs->script.empty()) << "both questions asked";
    EXPECT_TRUE(findConfigFile(tc.homeDir()).isEmpty());
    // No keeps the configured rate and efficiency in memory, but the cells still match the
    // fixture, so they were computed from the measured values.
    EXPECT_EQ(cfg().radiumBackgroundRate, 0.05f);
    EXPECT_EQ(cfg().radiumEfficiency, 0.3f);
    for (const auto &[cell, text] : no.expected)
        EXPECT_EQ(no.table.text(cell.first, cell.second), text) << cell.first << "," << cell.second;

    // Yes writes both back into AUTOMAT.CFG.
    TestContext other;
    other.ctx.state.cfg = cfgYes;
    other.dialogs->script.push_back({QStringLiteral("Np = 0,0500"), MsgResult::Yes, {}});
    other.dialogs->script.push_back({QStringLiteral("U = 0,3900"), MsgResult::Yes, {}});
    EXPECT_TRUE(evaluateRadium(yes.table, other.ctx, {}));
    // Cleared so the values checked below come from AUTOMAT.CFG as written by the Yes run.
    other.ctx.state.cfg = AutomatConfig{};
    ASSERT_TRUE(readConfig(other.ctx, ConfigOptions{false}).ok());
    EXPECT_FLOAT_EQ(other.ctx.state.cfg.radiumBackgroundRate, 0.05f);
    EXPECT_FLOAT_EQ(other.ctx.state.cfg.radiumBackgroundTime, 2000);
    EXPECT_NEAR(other.ctx.state.cfg.radiumEfficiency, 0.39 / (2.7509922 * 0.3635031), 1e-6);   // Kt of the same hour
    EXPECT_EQ(other.dialogs->shown[0].text,
              QStringLiteral("Pozor\rZměřená hodnota pozadí pro metodu ORVA-Ra226 Np = 0,0500\rVámi zadaná hodnota =0,0500\r"
                             "Přejete si novou hodnotu zapsat do CFG ?"));
}

} // namespace
