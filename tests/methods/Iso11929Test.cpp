// The standard normal distribution and the ISO 11929-1 characteristic limits, against published
// worked examples and values known independently.
#include "Iso11929.h"
#include "NormalDistribution.h"
#include <gtest/gtest.h>
#include <cmath>

using namespace orva;

namespace {

void expectRelative(double got, double want, double tolerance, const char *what)
{
    EXPECT_NEAR(got, want, tolerance * std::fabs(want)) << what;
}

TEST(NormalDistribution, QuantilesAndProbabilitiesOfKnownPoints)
{
    const struct {
        double p, k;
    } quantiles[] = {
        {0.5, 0.0},
        {0.9, 1.2815515655446004},
        {0.95, 1.6448536269514722},
        {0.975, 1.959963984540054},
        {0.99, 2.3263478740408408},
        {0.995, 2.5758293035489004},
        {0.02425, -1.9729610513118845},   // where the rational first guess changes its form
        {0.02, -2.0537489106318225},
        {1e-10, -6.361340902404056},
        {1 - 1e-12, 7.0344869100478356},
        {1e-300, -37.0470962993612},
    };
    for (const auto &q : quantiles) {
        EXPECT_NEAR(normal::quantile(q.p), q.k, 1e-13 * std::max(1.0, std::fabs(q.k))) << q.p;
        if (q.p >= 1e-300 && q.p <= 0.5)
            expectRelative(normal::cdf(q.k), q.p, 1e-12, "cdf of the quantile");
    }
    EXPECT_EQ(normal::quantile(0), -INFINITY);
    EXPECT_EQ(normal::quantile(1), INFINITY);
    EXPECT_TRUE(std::isnan(normal::quantile(1.5)));

    expectRelative(normal::cdf(1.96), 0.9750021048517795, 1e-15, "Φ(1.96)");
    expectRelative(normal::cdf(-8), 6.220960574271819e-16, 1e-12, "Φ(−8)");
    expectRelative(normal::cdf(-20), 2.7536241186063314e-89, 1e-12, "Φ(−20)");
}

TEST(NormalDistribution, FarTailsInLogarithms)
{
    // ln Φ and φ/Φ are continuous where the far tail takes over from erfc, and the quantile of a
    // logarithm inverts ln Φ far below the smallest double.
    const double eps = 1e-9;
    expectRelative(normal::logCdf(-30 - eps), normal::logCdf(-30 + eps), 1e-9, "ln Φ at the seam");
    expectRelative(normal::densityOverCdf(-30 - eps), normal::densityOverCdf(-30 + eps), 1e-9, "φ/Φ at the seam");
    for (double x : {-40.0, -100.0, -1000.0}) {
        expectRelative(normal::quantileOfLog(normal::logCdf(x)), x, 1e-13, "quantile of ln Φ");
        // φ/Φ approaches |x| from above
        EXPECT_GT(normal::densityOverCdf(x), -x);
        EXPECT_LT(normal::densityOverCdf(x), -x + 1 / -x);
    }
    expectRelative(normal::quantileOfLog(std::log(0.975)), 1.959963984540054, 1e-14, "ordinary p");
}

// Two worked examples published for ISO 11929 counting measurements: the inputs and the
// published results (six significant digits; k = 1.645, 1 − γ = 0.95).
struct Published {
    const char *name;
    iso11929::Inputs in;
    double y, u, ystar, yhash, best, ubest, lower, upper;
};

TEST(Iso11929, PublishedWorkedExamples)
{
    const double urel1 = std::sqrt(std::pow(0.005 / 0.5, 2) + std::pow(0.015 / 0.3, 2) + std::pow(0.2 / std::sqrt(3.0) / 0.6, 2));
    const double urel3 = std::sqrt(std::pow(0.02 / 0.37, 2) + std::pow(0.01 / 3, 2));
    const Published cases[] = {
        {"alpha activity of a liquid on a planchet",
         {2591, 360, 41782, 7200, 0.5 * 0.3 * 0.6, urel1, 1.645, 1.645},
         15.4907, 3.47550, 2.37791, 5.42076, 15.4908, 3.47535, 8.67912, 22.3026},
        {"air filter, two successive intervals",
         {15438, 3600, 14356, 3600, 0.37 * 3, urel3, 1.645, 1.645},
         0.270771, 0.0456168, 0.0697545, 0.141308, 0.270771, 0.0456168, 0.181364, 0.360178},
    };
    for (const Published &c : cases) {
        SCOPED_TRACE(c.name);
        const auto l = iso11929::characteristicLimits(c.in);
        ASSERT_TRUE(l);
        ASSERT_TRUE(l->detectionLimit);
        const double six = 6e-6;   // half a unit in the sixth digit
        expectRelative(l->y, c.y, six, "y");
        expectRelative(l->u, c.u, six, "u(y)");
        expectRelative(l->decisionThreshold, c.ystar, six, "y*");
        expectRelative(*l->detectionLimit, c.yhash, six, "y#");
        expectRelative(l->best, c.best, six, "best estimate");
        expectRelative(l->bestUncertainty, c.ubest, six, "its uncertainty");
        expectRelative(l->lower, c.lower, six, "lower limit");
        expectRelative(l->upper, c.upper, six, "upper limit");
    }
}

TEST(Iso11929, DetectionLimitCases)
{
    iso11929::Inputs in{100, 1000, 400, 2000, 0.25, 0.1, 1.645, 1.282};
    // The iteration meets the closed form of (y# − y*)² = k²(w y#/t_g + ũ(0)² + y#² u_rel²).
    auto closed = [](const iso11929::Inputs &i) {
        const double w = 1 / i.factor, r0 = i.backgroundCounts / i.backgroundTime;
        const double u0sq = w * w * (r0 / i.grossTime + r0 / i.backgroundTime);
        const double ys = i.kAlpha * std::sqrt(u0sq), kb2 = i.kBeta * i.kBeta;
        const double a = 1 - kb2 * i.relativeUncertainty * i.relativeUncertainty;
        const double b = -(2 * ys + kb2 * w / i.grossTime), c = ys * ys - kb2 * u0sq;
        return (-b + std::sqrt(b * b - 4 * a * c)) / (2 * a);
    };
    auto l = iso11929::characteristicLimits(in);
    ASSERT_TRUE(l && l->detectionLimit);
    expectRelative(*l->detectionLimit, closed(in), 1e-8, "y# with background");

    // Without background y* is 0; y# still exists: k²w / (t_g (1 − k² u_rel²)).
    in.backgroundCounts = 0;
    l = iso11929::characteristicLimits(in);
    ASSERT_TRUE(l && l->detectionLimit);
    EXPECT_EQ(l->decisionThreshold, 0);
    expectRelative(*l->detectionLimit, 1.282 * 1.282 * 4 / (1000 * (1 - std::pow(1.282 * 0.1, 2))), 1e-8,
                   "y# without background");

    // k_{1−β} · u_rel(w) ≥ 1: no detection limit, everything else stands.
    in.backgroundCounts = 400;
    in.relativeUncertainty = 1 / 1.282;
    l = iso11929::characteristicLimits(in);
    ASSERT_TRUE(l);
    EXPECT_FALSE(l->detectionLimit);
    EXPECT_GT(l->decisionThreshold, 0);
}

TEST(Iso11929, ResultsFarBelowZeroKeepAPositiveEstimateInsideTheInterval)
{
    // No gross count over a long background: y/u = −√n_0, far beyond where Φ underflows.
    for (double n0 : {100.0, 2000.0, 40000.0}) {
        SCOPED_TRACE(n0);
        const auto l = iso11929::characteristicLimits({0, 1000, n0, 1000, 1, 0, 1.645, 1.645});
        ASSERT_TRUE(l);
        EXPECT_LT(l->y, 0);
        EXPECT_GT(l->best, 0);
        EXPECT_GT(l->bestUncertainty, 0);
        EXPECT_GE(l->lower, 0);
        EXPECT_LT(l->lower, l->best);
        EXPECT_GT(l->upper, l->best);
        EXPECT_TRUE(std::isfinite(l->upper));
        // For a large |z| the best estimate tends to u/|z| = u²/|y|.
        if (n0 >= 2000)
            expectRelative(l->best, l->u * l->u / -l->y, 2e-3, "asymptotic best estimate");
    }
}

TEST(Iso11929, InputsThatCannotGiveLimits)
{
    const iso11929::Inputs good{100, 1000, 400, 2000, 0.25, 0.1, 1.645, 1.645};
    auto bad = [&](auto change) {
        iso11929::Inputs in = good;
        change(in);
        return !iso11929::characteristicLimits(in);
    };
    EXPECT_FALSE(bad([](auto &) {}));
    EXPECT_TRUE(bad([](auto &i) { i.grossTime = 0; }));
    EXPECT_TRUE(bad([](auto &i) { i.backgroundTime = 0; }));
    EXPECT_TRUE(bad([](auto &i) { i.factor = 0; }));
    EXPECT_TRUE(bad([](auto &i) { i.factor = -0.25; }));
    EXPECT_TRUE(bad([](auto &i) { i.grossCounts = -1; }));
    EXPECT_TRUE(bad([](auto &i) { i.factor = NAN; }));

    // Nothing counted at all: an exact zero.
    const auto zero = iso11929::characteristicLimits({0, 1000, 0, 1000, 1, 0.1, 1.645, 1.645});
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->u, 0);
    EXPECT_EQ(zero->best, 0);
    EXPECT_EQ(zero->lower, 0);
    EXPECT_EQ(zero->upper, 0);
}

} // namespace
