#pragma once
// The standard normal distribution as the characteristic limits need it, far into the tails:
// a measurement many standard uncertainties below zero still gets a best estimate and interval.

namespace orva::normal {

// Φ(x), relative accuracy of the library's erfc.
double cdf(double x);
// ln Φ(x), also where Φ(x) is below the smallest double.
double logCdf(double x);
// φ(x) / Φ(x) (the inverse Mills ratio), also where both underflow.
double densityOverCdf(double x);
// The quantile k_p: Φ(k_p) = p for 0 < p < 1; ±infinity at 0 and 1, NaN outside.
double quantile(double p);
// The quantile of p given as ln p (ln p ≤ 0), for p below the smallest double.
double quantileOfLog(double logP);

} // namespace orva::normal
