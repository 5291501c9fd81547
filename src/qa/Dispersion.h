#pragma once
// Whether the counts of a planchet's repeated cycles scatter as counting statistics say they
// should: the Poisson dispersion test (χ² of the cycle counts against their mean). Too much
// scatter points to an unstable detector or electronics, too little to counts that do not come
// from counting.
#include <optional>
#include <vector>

namespace orva::qa {

// P(X ≥ chi2) for X χ²-distributed with df degrees of freedom.
double chiSquareTail(double chi2, int df);

enum class DispersionFlag { None, Over, Under };

struct DispersionTest {
    int cycles = 0;
    double mean = 0;
    double chiSquare = 0;   // Σ (c − c̄)² / c̄
    int degrees = 0;        // cycles − 1
    double pUpper = 1;      // P(χ² ≥ the value found): scatter at least this wide
    double pLower = 1;      // probability of a scatter at most this narrow
    DispersionFlag flag = DispersionFlag::None;
};

// Needs at least two cycles and a mean of at least five counts (below that the χ² distribution
// does not describe the counts); flagged beyond the two-sided significance level. With two cycles
// equal counts are common, so the narrow side is taken exactly from the binomial split of their
// sum rather than from the χ² distribution.
std::optional<DispersionTest> poissonDispersion(const std::vector<double> &counts, double significance = 0.01);

} // namespace orva::qa
