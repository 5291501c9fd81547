#include "Iso11929.h"
#include "NormalDistribution.h"
#include <cmath>

namespace orva::iso11929 {

namespace {

bool positive(double v) { return std::isfinite(v) && v > 0; }

// ũ(ỹ) of a true value ỹ: the gross rate it would give, with the background as measured.
struct UncertaintyOfTrueValue {
    double w, r0, tg, t0, urel2;
    double operator()(double y) const
    {
        const double v = w * w * ((y / w + r0) / tg + r0 / t0) + y * y * urel2;
        return std::sqrt(std::max(v, 0.0));
    }
};

// y# = y* + k_{1−β} · ũ(y#), by iteration from 2 · y* until the relative change is below 1e-9.
std::optional<double> detectionLimit(double ystar, double kBeta, const UncertaintyOfTrueValue &ut, double urel)
{
    if (kBeta * urel >= 1)
        return std::nullopt;
    // Without background y* is 0 and so would be every iterate: start from the counting term.
    double y = ystar > 0 ? 2 * ystar : kBeta * kBeta * ut.w / ut.tg;
    for (int i = 0; i < 100000; ++i) {
        const double next = ystar + kBeta * ut(y);
        if (std::fabs(next - y) < 1e-9 * std::fabs(next))
            return next;
        y = next;
    }
    return std::nullopt;
}

} // namespace

std::optional<Limits> characteristicLimits(const Inputs &in)
{
    if (!positive(in.grossTime) || !positive(in.backgroundTime) || !positive(in.factor)
        || !(in.grossCounts >= 0) || !(in.backgroundCounts >= 0) || !std::isfinite(in.relativeUncertainty)
        || !std::isfinite(in.kAlpha) || !std::isfinite(in.kBeta))
        return std::nullopt;
    const double w = 1.0 / in.factor;
    const double tg = in.grossTime, t0 = in.backgroundTime;
    const double r0 = in.backgroundCounts / t0;
    const double urel2 = in.relativeUncertainty * in.relativeUncertainty;

    Limits l;
    l.y = w * (in.grossCounts / tg - r0);
    l.u = std::sqrt(w * w * (in.grossCounts / (tg * tg) + in.backgroundCounts / (t0 * t0)) + l.y * l.y * urel2);
    const UncertaintyOfTrueValue ut{w, r0, tg, t0, urel2};
    l.decisionThreshold = in.kAlpha * ut(0);
    l.detectionLimit = detectionLimit(l.decisionThreshold, in.kBeta, ut, std::fabs(in.relativeUncertainty));

    if (!(l.u > 0)) {
        // Nothing counted and nothing uncertain: the result is exact.
        l.best = l.lower = l.upper = l.y;
        return l;
    }
    // ω = Φ(y/u) and the quantiles are taken in logarithms so that a result far below zero
    // still gets its estimate and interval.
    const double z = l.y / l.u;
    const double logOmega = normal::logCdf(z);
    l.best = l.y + l.u * normal::densityOverCdf(z);
    l.bestUncertainty = std::sqrt(std::max(l.u * l.u - (l.best - l.y) * l.best, 0.0));
    const double halfGamma = in.gamma / 2;
    // p = ω (1 − γ/2); above one half its complement 1 − ω + ωγ/2 = Φ(−z) + ωγ/2 keeps the digits.
    const double p = std::exp(logOmega) * (1 - halfGamma);
    const double kp = p <= 0.5 ? normal::quantileOfLog(logOmega + std::log1p(-halfGamma))
                               : -normal::quantile(normal::cdf(-z) + std::exp(logOmega) * halfGamma);
    // q = 1 − ωγ/2, so k_q = −k_{ωγ/2}.
    const double kq = -normal::quantileOfLog(logOmega + std::log(halfGamma));
    l.lower = l.y - kp * l.u;
    l.upper = l.y + kq * l.u;
    return l;
}

Inputs inputsOf(const SampleBasis &b)
{
    Inputs in;
    in.grossCounts = b.grossCounts;
    in.grossTime = b.grossTime;
    in.backgroundCounts = b.backgroundCounts;
    in.backgroundTime = b.backgroundTime;
    in.factor = b.factor;
    in.relativeUncertainty = b.relativeUncertainty;
    in.kAlpha = b.quantileNva;
    in.kBeta = b.quantileNda;
    return in;
}

} // namespace orva::iso11929
