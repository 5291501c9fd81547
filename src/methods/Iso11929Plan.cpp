/*
 * Finds, for each sample row of a method's evaluation, the least whole total counting time at
 * which the ISO 11929 detection limit reaches the row's target, and splits that time over the
 * row's cycles. leastCountingTime first rejects targets at or below the asymptotic floor. It then
 * searches whole seconds by doubling and bisection, calling characteristicLimits with only the
 * gross time changed. planCountingTimes skips rows without limits or with an uncounted background,
 * and checks each per-cycle time against longestCycleTime.
 */
#include "Iso11929Plan.h"
#include "MethodRegistry.h"
#include "Numbers.h"
#include "QuietEvaluation.h"
#include <cmath>
#include <limits>

namespace orva {

namespace iso11929 {

namespace {

// y# of the inputs with the gross time t; infinity when there is none.
double detectionLimitAt(const Inputs &in, double t)
{
    // Only t_g is replaced. No limits or no y# gives infinity, which meets no finite target.
    Inputs at = in;
    at.grossTime = t;
    const auto l = characteristicLimits(at);
    return l && l->detectionLimit ? *l->detectionLimit : std::numeric_limits<double>::infinity();
}

} // namespace

double detectionLimitFloor(const Inputs &in)
{
    // Example: n_0 = 100, t_0 = 100 s, K = 1, c = 0, k_{1−α} = k_{1−β} = 1.645 gives a = 10/100/1
    // = 0.1 and a floor of 0.1 · 3.29 = 0.329.
    const double c = in.relativeUncertainty * in.relativeUncertainty;
    const double ka = in.kAlpha, kb = in.kBeta;
    const double denominator = 1 - kb * kb * c;
    // The negated comparison also catches a NaN denominator.
    if (!(denominator > 0))
        return std::numeric_limits<double>::infinity();
    const double a = std::sqrt(in.backgroundCounts) / in.backgroundTime / in.factor;   // w · √(r_0/t_0)
    return a * (ka + kb * std::sqrt(1 + c * (ka * ka - kb * kb))) / denominator;
}

TimePlan leastCountingTime(const Inputs &in, double target)
{
    TimePlan plan;
    Inputs probe = in;
    // The probe at t_g = 1 checks the other inputs whatever gross time the row holds, so a row not
    // yet timed can still be planned. The target must be strictly above the floor, and a NaN
    // target fails too.
    probe.grossTime = 1;
    if (!characteristicLimits(probe) || !(target > detectionLimitFloor(in)))
        return plan;
    auto meets = [&](int64_t t) { return detectionLimitAt(in, double(t)) <= target; };
    int64_t hit = 1;
    if (!meets(hit)) {
        int64_t miss = 1;
        // Example: if y# first meets the target at 100 s, then 1, 2, …, 64 miss and 128 hits.
        // Bisection between 64 and 128 then ends at 100, keeping meets(hit) true and meets(miss)
        // false throughout.
        for (hit = 2; !meets(hit); hit *= 2) {
            miss = hit;
            if (hit >= kLongestPlannedTime) {
                plan.beyondSearch = true;
                return plan;
            }
        }
        while (hit - miss > 1) {
            const int64_t mid = miss + (hit - miss) / 2;
            (meets(mid) ? hit : miss) = mid;
        }
    }
    // y# falls with t; the iteration behind it only to 1e-9, so a second just below may tie.
    while (hit > 1 && meets(hit - 1))
        --hit;
    // The result is always at least 1 s.
    plan.reachable = true;
    plan.seconds = hit;
    return plan;
}

} // namespace iso11929

int64_t longestCycleTime(int methodId)
{
    const MethodDescription *d = methodDescription(methodId);
    const RunDescription *run = runDescriptionFor(methodId);
    // A time32 run allows up to INT32_MAX seconds, any other run 32767. A positive input cap on
    // the time column lowers either.
    int64_t longest = run && run->time32 ? std::numeric_limits<int32_t>::max() : 32767;
    if (d) {
        const int cap = d->input(4).maxValue;
        if (cap > 0)
            longest = std::min<int64_t>(longest, cap);
    }
    return longest;
}

QList<int> uncountedBackgroundRows(int methodId, const SampleTable &table)
{
    QList<int> rows;
    const RunDescription *run = runDescriptionFor(methodId);
    if (!run)
        return rows;
    for (int r = 1; r < table.rowCount(); ++r)
        if (table.code(r) == QLatin1String("POZ") && table.text(r, run->totalColumn).trimmed().isEmpty())
            rows << r;
    return rows;
}

bool backgroundUncounted(const SampleBasis &basis, const QList<int> &uncountedRows)
{
    // Both must hold: the basis has exactly zero background counts, and some POZ row is still
    // empty.
    return basis.backgroundCounts == 0 && !uncountedRows.isEmpty();
}

TimePlanning planCountingTimes(const MethodDescription &method, const SampleTable &table, const AutomatConfig &cfg,
                               const DetectionTargets &targets)
{
    TimePlanning out;
    out.longestCycleTime = longestCycleTime(method.methodId);
    const EvaluationRecord record = evaluateQuietly(method.evaluate, table, cfg);
    const QList<int> uncounted = uncountedBackgroundRows(method.methodId, table);
    for (const auto &[row, basis] : record.samples) {
        const iso11929::Inputs in = iso11929::inputsOf(basis);
        // Such rows get neither a plan nor a place in withoutBackground.
        if (!iso11929::characteristicLimits(in)) {
            out.warnings << QStringLiteral("row %1: no ISO 11929 limits without positive times and factor K").arg(row);
            continue;
        }
        if (backgroundUncounted(basis, uncounted)) {
            QStringList rows;
            for (int r : uncounted)
                rows << QString::number(r);
            out.warnings << QStringLiteral("row %1: no plan, the background is not counted yet (background rows %2 hold no counts)")
                                .arg(row)
                                .arg(rows.join(u','));
            out.withoutBackground << row;
            continue;
        }
        RowPlan p;
        p.row = row;
        p.target = targets.forRow(basis);
        p.currentTime = basis.grossTime;
        const double n = TextToNumber(table.text(row, 5));
        // Column 5 gives n, rounded half to even, so 2.5 gives 2 and 3.5 gives 4. A magnitude of
        // 32767 or more gives 1, and any result below 1 becomes 1.
        p.cycles = std::max(1, int(std::fabs(n) < 32767.0 ? roundHalfEven(n) : 1));
        if (p.target) {
            p.plan = iso11929::leastCountingTime(in, *p.target);
            if (p.plan.reachable) {
                // Ceiling division: 100 s over 3 cycles gives (100 + 2) / 3 = 34 s per cycle, a
                // total of 102 s ≥ 100 s.
                p.cycleTime = (p.plan.seconds + p.cycles - 1) / p.cycles;
                p.fits = p.cycleTime <= out.longestCycleTime;
            }
        }
        out.rows.push_back(p);
    }
    return out;
}

} // namespace orva
