// The χ² tail and the dispersion test, the Poisson limits and the run rules of the control chart.
#include "ControlChart.h"
#include "Dispersion.h"
#include <gtest/gtest.h>
#include <cmath>

using namespace orva::qa;

namespace {

TEST(ChiSquare, TailAtKnownPoints)
{
    const struct {
        double chi2;
        int df;
        double tail;
    } cases[] = {
        {3.841458820694124, 1, 0.05}, {6.634896601021214, 1, 0.01}, {7.814727903251178, 3, 0.05},
        {9.487729036781154, 4, 0.05}, {4.0, 2, 0.1353352832366127},   // df 2: e^(−χ²/2)
        {0.010025083647088944, 2, 0.995}, {0.0, 3, 1.0}, {60.0, 4, 31 * std::exp(-30.0)},   // df 4: e^(−x)(1 + x)
    };
    for (const auto &c : cases)
        EXPECT_NEAR(chiSquareTail(c.chi2, c.df), c.tail, 1e-6 * c.tail + 1e-15) << c.chi2 << " df " << c.df;
}

TEST(Dispersion, FlagsTooMuchAndTooLittleScatter)
{
    // Poisson counts near 1000 scatter by about 32.
    const auto ordinary = poissonDispersion({1000, 1030, 975});
    ASSERT_TRUE(ordinary);
    EXPECT_EQ(ordinary->flag, DispersionFlag::None);
    EXPECT_EQ(ordinary->degrees, 2);
    EXPECT_NEAR(ordinary->chiSquare, 1516.6666666666667 / 1001.6666666666666, 1e-9);
    const auto wide = poissonDispersion({1000, 1200, 900, 1100});
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->flag, DispersionFlag::Over);
    EXPECT_LT(wide->pUpper, 0.005);
    // Equal counts: with two cycles of 1000 that happens once in 56 pairs (binomial split of the
    // sum), with two of 20000 once in 250, with three cycles hardly ever.
    const auto two = poissonDispersion({1000, 1000});
    ASSERT_TRUE(two);
    EXPECT_EQ(two->flag, DispersionFlag::None);
    EXPECT_NEAR(two->pLower, 0.017839, 1e-5);
    EXPECT_EQ(poissonDispersion({20000, 20000})->flag, DispersionFlag::Under);
    EXPECT_EQ(poissonDispersion({1000, 1001, 1000})->flag, DispersionFlag::Under);
    EXPECT_FALSE(poissonDispersion({3, 4})) << "too few counts for the test";
    EXPECT_FALSE(poissonDispersion({1000}));
    EXPECT_FALSE(poissonDispersion({0, 0, 0}));
    EXPECT_FALSE(poissonDispersion({10, -1}));
}

// Background points of 100 s around a reference mean of 1 /s have σ = 0.1 /s: a value of
// 1 + 0.1 z lies z standard deviations off.
ChartPoint at(int day, double z, double time = 100)
{
    ChartPoint p;
    p.when = QDateTime(QDate(2026, 1, 1).addDays(day), QTime(8, 0));
    p.value = 1 + 0.1 * z;
    p.time = time;
    return p;
}

std::vector<unsigned> rulesOf(const std::vector<double> &zs)
{
    std::vector<ChartPoint> points;
    for (int i = 0; i < 4; ++i)
        points.push_back(at(i, 0));   // the reference days
    for (size_t i = 0; i < zs.size(); ++i)
        points.push_back(at(int(10 + i), zs[i]));
    const ChartResult r = evaluateChart(points, points[0].when, points[3].when);
    EXPECT_TRUE(r.ok);
    EXPECT_DOUBLE_EQ(r.mean, 1.0);
    std::vector<unsigned> out;
    for (size_t i = 4; i < points.size(); ++i)
        out.push_back(r.points[i].rules);
    return out;
}

TEST(ControlChart, RunRules)
{
    using V = std::vector<unsigned>;
    EXPECT_EQ(rulesOf({0.5, 3.5, -3.2, 2.9}), (V{0, BeyondAction, BeyondAction, TwoOfThree}));   // 3.5 and 2.9
    EXPECT_EQ(rulesOf({0.5, 3.5, -3.2, 1.9}), (V{0, BeyondAction, BeyondAction, 0}));
    EXPECT_EQ(rulesOf({2.2, 0, 2.2, 2.2}), (V{0, 0, TwoOfThree, TwoOfThree}));
    EXPECT_EQ(rulesOf({2.5, -2.5, 0, -2.2}), (V{0, 0, 0, TwoOfThree}));
    EXPECT_EQ(rulesOf({2.5, 0, 0, 2.5}), (V{0, 0, 0, 0}));   // three apart
    EXPECT_EQ(rulesOf({-0.4, -0.4, -0.4, -0.4, -0.4, -0.4, -0.4, 0.3}), (V{0, 0, 0, 0, 0, 0, SevenOneSide, 0}));
    // A small persistent shift: the CUSUM adds 1.1 per point and signals at the fifth (> 5), then
    // starts again; the seventh point on one side is a signal of its own.
    EXPECT_EQ(rulesOf({1.6, 1.6, 1.6, 1.6, 1.6, 1.6, 1.6}), (V{0, 0, 0, 0, CusumAlarm, 0, SevenOneSide}));
    EXPECT_EQ(rulesOf({-1.6, -1.6, -1.6, -1.6, -1.6, -1.6}), (V{0, 0, 0, 0, CusumAlarm, 0}));
}

TEST(ControlChart, PoissonLimitsFollowEachPointsCounts)
{
    // The reference mean pools the counts: (100 + 400) counts over (100 + 200) s.
    std::vector<ChartPoint> points{at(0, 0, 100), at(1, 0, 200), at(2, 0, 50)};
    points[0].value = 1.0;
    points[1].value = 2.0;
    const ChartResult r = evaluateChart(points, {}, points[1].when);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.referencePoints, 2);
    EXPECT_TRUE(r.points[1].reference);
    EXPECT_FALSE(r.points[2].reference);
    EXPECT_DOUBLE_EQ(r.mean, 500.0 / 300);
    EXPECT_DOUBLE_EQ(r.points[2].sigma, std::sqrt(500.0 / 300 / 50));

    // An efficiency: value = (N/T − rb)/A, σ at the mean from the gross rate mean · A + rb and u(rb).
    ChartPoint e;
    e.when = QDateTime(QDate(2026, 1, 1), QTime(8, 0));
    e.value = 0.3;
    e.time = 1000;
    e.scale = 2.9;
    e.backgroundRate = 0.05;
    e.backgroundVariance = 300.0 / (6000.0 * 6000.0);
    EXPECT_DOUBLE_EQ(poissonSigma(e, 0.31), std::sqrt((0.31 * 2.9 + 0.05) / 1000 + 300.0 / 36e6) / 2.9);

    EXPECT_FALSE(evaluateChart(points, QDateTime(QDate(2030, 1, 1), QTime()), {}).ok);
}

} // namespace
