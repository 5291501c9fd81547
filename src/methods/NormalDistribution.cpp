#include "NormalDistribution.h"
#include <cmath>
#include <limits>

namespace orva::normal {

namespace {

constexpr double Sqrt2 = 1.41421356237309504880;
constexpr double SqrtTwoPi = 2.50662827463100050242;
constexpr double LogSqrtTwoPi = 0.91893853320467274178;
// Below this the tail goes through the continued fraction instead of erfc.
constexpr double FarTail = -30.0;

// Φ(−x) / φ(x) for x well above 0 by its continued fraction 1/(x+ 1/(x+ 2/(x+ 3/(x+ …)))).
double tailRatio(double x)
{
    double t = x;
    for (int k = 120; k >= 1; --k)
        t = x + k / t;
    return 1.0 / t;
}

// A rational first guess of the lower-half quantile (relative error about 1e-9), refined below.
double firstGuess(double p)
{
    static const double a[] = {-3.969683028665376e+01, 2.209460984245205e+02, -2.759285104469687e+02,
                               1.383577518672690e+02, -3.066479806614716e+01, 2.506628277459239e+00};
    static const double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                               6.680131188771972e+01, -1.328068155288572e+01};
    static const double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                               -2.549732539343734e+00, 4.374664141464968e+00, 2.938163982698783e+00};
    static const double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                               3.754408661907416e+00};
    if (p < 0.02425) {
        const double q = std::sqrt(-2.0 * std::log(p));
        return (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5])
            / ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1.0);
    }
    const double q = p - 0.5, r = q * q;
    return (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q
        / (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1.0);
}

} // namespace

double cdf(double x)
{
    return 0.5 * std::erfc(-x / Sqrt2);
}

double logCdf(double x)
{
    if (x > 0)
        return std::log1p(-cdf(-x));
    if (x > FarTail)
        return std::log(cdf(x));
    return -0.5 * x * x - LogSqrtTwoPi + std::log(tailRatio(-x));
}

double densityOverCdf(double x)
{
    if (x > FarTail)
        return std::exp(-0.5 * x * x) / SqrtTwoPi / cdf(x);
    return 1.0 / tailRatio(-x);
}

double quantile(double p)
{
    if (std::isnan(p) || p < 0 || p > 1)
        return std::numeric_limits<double>::quiet_NaN();
    if (p == 0)
        return -std::numeric_limits<double>::infinity();
    if (p == 1)
        return std::numeric_limits<double>::infinity();
    if (p > 0.5)
        return -quantile(1.0 - p);   // 1 − p is exact here
    double x = firstGuess(p);
    // One Halley step on Φ(x) − p brings the guess to full double precision.
    const double e = cdf(x) - p;
    const double u = e * SqrtTwoPi * std::exp(0.5 * x * x);
    if (std::isfinite(u))
        x -= u / (1.0 + 0.5 * x * u);
    return x;
}

double quantileOfLog(double logP)
{
    if (std::isnan(logP) || logP > 0)
        return std::numeric_limits<double>::quiet_NaN();
    if (logP > -690.0)
        return quantile(std::exp(logP));
    if (std::isinf(logP))
        return -std::numeric_limits<double>::infinity();
    // Newton on ln Φ(x) = ln p, whose slope is φ/Φ; the start solves ln Φ ≈ −x²/2 − ln|x| − ln √2π.
    const double s = -2.0 * logP;
    double x = -std::sqrt(s - std::log(s) - 2.0 * LogSqrtTwoPi);
    for (int i = 0; i < 50; ++i) {
        const double step = (logCdf(x) - logP) / densityOverCdf(x);
        x -= step;
        if (std::fabs(step) <= 1e-15 * std::fabs(x))
            break;
    }
    return x;
}

} // namespace orva::normal
