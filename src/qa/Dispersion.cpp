#include "Dispersion.h"
#include <cmath>

namespace orva::qa {

namespace {

// Regularised incomplete gamma: P(a, x) by its series below a + 1, Q(a, x) by its continued
// fraction above (both converge fast there).
double lowerSeries(double a, double x)
{
    double term = 1.0 / a, sum = term;
    for (int n = 1; n < 1000; ++n) {
        term *= x / (a + n);
        sum += term;
        if (std::fabs(term) < std::fabs(sum) * 1e-16)
            break;
    }
    return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

double upperFraction(double a, double x)
{
    const double tiny = 1e-300;
    double b = x + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
    for (int i = 1; i < 1000; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < tiny)
            d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny)
            c = tiny;
        d = 1 / d;
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1) < 1e-16)
            break;
    }
    return std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}

// Two cycles of sum S split binomially (S, 1/2) when they count the same source: the probability
// of a difference |c1 − c2| at most d.
double twoCyclesAtMost(long long S, long long d)
{
    double p = 0;
    const double logHalf = S * std::log(0.5);
    for (long long k = (S - d + 1) / 2; k <= (S + d) / 2; ++k)
        p += std::exp(std::lgamma(S + 1.0) - std::lgamma(k + 1.0) - std::lgamma(S - k + 1.0) + logHalf);
    return std::min(p, 1.0);
}

} // namespace

double chiSquareTail(double chi2, int df)
{
    if (df <= 0 || std::isnan(chi2))
        return NAN;
    if (chi2 <= 0)
        return 1;
    const double a = df / 2.0, x = chi2 / 2.0;
    return x < a + 1 ? 1 - lowerSeries(a, x) : upperFraction(a, x);
}

std::optional<DispersionTest> poissonDispersion(const std::vector<double> &counts, double significance)
{
    if (counts.size() < 2)
        return std::nullopt;
    double sum = 0;
    for (double c : counts) {
        if (!(c >= 0) || !std::isfinite(c))
            return std::nullopt;
        sum += c;
    }
    DispersionTest t;
    t.cycles = int(counts.size());
    t.mean = sum / t.cycles;
    if (!(t.mean >= 5))
        return std::nullopt;
    for (double c : counts)
        t.chiSquare += (c - t.mean) * (c - t.mean) / t.mean;
    t.degrees = t.cycles - 1;
    t.pUpper = chiSquareTail(t.chiSquare, t.degrees);
    t.pLower = 1 - t.pUpper;
    if (t.cycles == 2 && std::llround(counts[0]) == counts[0] && std::llround(counts[1]) == counts[1]) {
        const long long d = std::llround(std::fabs(counts[0] - counts[1]));
        // Only a narrow split can be improbable; a wide one needs no sum of its terms.
        t.pLower = d * d <= 100 * sum ? twoCyclesAtMost(std::llround(sum), d) : 1.0;
    }
    if (t.pUpper < significance / 2)
        t.flag = DispersionFlag::Over;
    else if (t.pLower < significance / 2)
        t.flag = DispersionFlag::Under;
    return t;
}

} // namespace orva::qa
