#pragma once
// Counting time for a target detection limit, before the run: the least whole total counting time
// n · t at which a row's ISO 11929 detection limit, computed as evaluate --iso11929 computes it
// (iso11929::characteristicLimits on the basis the method's evaluation forms), is at most the
// target.
#include "AutomatConfig.h"
#include "DetectionTargets.h"
#include "Iso11929.h"
#include <QStringList>
#include <cstdint>
#include <vector>

namespace orva {

namespace iso11929 {

// The detection limit as the gross counting time t_g grows without bound, the background as
// measured (r_0 = n_0/t_0, c = u_rel(w)²):
//   y#∞ = w · √(r_0/t_0) · (k_{1−α} + k_{1−β} · √(1 + c · (k_{1−α}² − k_{1−β}²))) / (1 − k_{1−β}² · c),
// the root of y = k_{1−α} ũ∞(0) + k_{1−β} ũ∞(y) with ũ∞(y)² = w² r_0/t_0 + c y². For every finite
// t_g, ũ(y) carries the further term w (y/w + r_0)/t_g > 0, so y# falls strictly towards y#∞ and
// never reaches it: a target at or below y#∞ is reached by no time. Infinity when no y# exists
// (k_{1−β} · u_rel(w) ≥ 1). Zero without background counts.
double detectionLimitFloor(const Inputs &in);

// The longest total time the search goes to: above it whole seconds are no longer exact doubles.
constexpr int64_t kLongestPlannedTime = int64_t(1) << 53;

struct TimePlan {
    bool reachable = false;
    int64_t seconds = 0;          // the least whole total counting time; 0 when unreachable
    bool beyondSearch = false;    // above y#∞, but not reached below kLongestPlannedTime
};

// Unreachable when the inputs give no limits, the target is at or below detectionLimitFloor, or
// it is reached only beyond kLongestPlannedTime. Otherwise the least whole t ≥ 1 s with y#(t) ≤
// target: doubling until the target is met, bisection between the last miss and the first hit,
// then a step down while the second before still meets it.
TimePlan leastCountingTime(const Inputs &in, double target);

} // namespace iso11929

// The longest time per cycle a row of the method's window may hold: the time column's input cap
// (99999 s) for the windows whose run takes a 32-bit time, else the 32767 s the run takes.
int64_t longestCycleTime(int methodId);

// The background rows (code POZ) whose count cell is empty: not counted yet. A sample row whose
// background then holds no counts at all is not planned: its limits would take the background as
// zero.
QList<int> uncountedBackgroundRows(int methodId, const SampleTable &table);
bool backgroundUncounted(const SampleBasis &basis, const QList<int> &uncountedRows);

struct RowPlan {
    int row = 0;                    // table row
    std::optional<double> target;   // none: the row's kind has no target, and no plan was made
    iso11929::TimePlan plan;
    double currentTime = 0;         // n · t as the row holds it
    int cycles = 1;                 // n
    int64_t cycleTime = 0;          // ⌈T / n⌉: what the time column would take when reachable
    bool fits = false;              // cycleTime within longestCycleTime
};

struct TimePlanning {
    std::vector<RowPlan> rows;      // every row the method evaluates as a sample, in row order
    QStringList warnings;           // rows without ISO 11929 limits or without a counted background
    QList<int> withoutBackground;   // sample rows not planned: the background is not counted yet
    int64_t longestCycleTime = 0;
};

// Evaluates a copy of the table quietly (as the ISO 11929 view does) and plans every sample row
// against its target; rows without limits or without a counted background get a warning instead.
TimePlanning planCountingTimes(const MethodDescription &method, const SampleTable &table, const AutomatConfig &cfg,
                               const DetectionTargets &targets);

} // namespace orva
