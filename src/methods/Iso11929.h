#pragma once
// Characteristic limits of ISO 11929-1:2019 for a gross count with background subtraction,
// y = w · (n_g/t_g − n_0/t_0) with w = 1/K, including the relative uncertainty of w. They stand
// beside a method's own NVA and NDA and change none of its results.
#include "MethodDescription.h"
#include <optional>

namespace orva::iso11929 {

struct Inputs {
    double grossCounts = 0, grossTime = 0;             // n_g over t_g
    double backgroundCounts = 0, backgroundTime = 0;   // n_0 over t_0
    double factor = 0;                  // K: y = (n_g/t_g − n_0/t_0) / K
    double relativeUncertainty = 0;     // u_rel(w)
    double kAlpha = 0, kBeta = 0;       // k_{1−α}, k_{1−β}
    double gamma = 0.05;                // 1 − γ is the probability of the coverage interval
};

struct Limits {
    double y = 0, u = 0;                // primary result and its standard uncertainty
    double decisionThreshold = 0;       // y*
    std::optional<double> detectionLimit;   // y#; empty when k_{1−β} · u_rel(w) ≥ 1
    double best = 0, bestUncertainty = 0;   // ŷ and u(ŷ)
    double lower = 0, upper = 0;        // probabilistically symmetric coverage interval
};

// Empty when a time or K is not a positive finite number, or a count is negative.
std::optional<Limits> characteristicLimits(const Inputs &in);

// The inputs a method's evaluation formed for a sample row: k_{1−α} is the quantile of its NVA,
// k_{1−β} that of its NDA.
Inputs inputsOf(const SampleBasis &basis);

} // namespace orva::iso11929
