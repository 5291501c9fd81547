// ČSN 75 7611 §4 and Po-210 (ČSN 75 7626): each sample (VZO) is followed by the same sample with
// a known added activity (VZP); the rise of the count rate per added becquerel is the efficiency
// for that very sample. The two methods differ only in their columns and the added activity.
#include "Evaluations.h"
#include "EvaluationCommon.h"

namespace orva {
using namespace eval;

namespace {

// Column numbers of one method: volume, counts, the four result columns and the efficiency column.
struct AdditionLayout {
    int volume, counts;
    ResultColumns result;
    int efficiency;
};

const AdditionLayout Alpha4Layout{9, 11, {12, 13, 14, 15}, 21};
const AdditionLayout Po210Layout{6, 10, {11, 12, 13, 14}, 20};

// The last VZO row met so far; a volume of 1 keeps K finite until a real sample is read.
struct Sample {
    bool present = false;
    double N0 = 0, V0 = 1, T0 = 0;
};

// Works in two passes. The first pools the POZ rows into the background. The second keeps the
// latest VZO row and, on each VZP row, takes ε = (VZP rate − VZO rate) / added activity. For
// example, 3000 counts in 600 s against 600 counts in 600 s with 2 Bq added gives ε = (5 − 1) / 2
// = 2.
bool evaluateAddition(SampleTable &table, AppContext &ctx, const AdditionLayout &lay, const MethodTraits &tr,
                      const std::function<std::optional<double>()> &addedActivity, const EvaluationRequest &req)
{
    const RowRange rows = planchetRows(table);
    // An empty or zero volume cell counts as 1.
    auto readVolume = [&](int row) {
        float v = table.readNumberCell(row, lay.volume);
        return v == 0 ? 1.0f : v;
    };
    Background bg;
    for (int r = rows.first; r <= rows.last; ++r) {
        const RowCounts c = readCounts(table, r, lay.counts);
        readVolume(r);
        if (c.code == QLatin1String("POZ"))
            bg.add(c);
    }
    const AutomatConfig &cfg = ctx.state.cfg;
    const Constants k = constantsFor(tr, cfg);
    Sample sample;
    for (int r = rows.first; r <= rows.last; ++r) {
        const RowCounts c = readCounts(table, r, lay.counts);
        const float V = readVolume(r);
        if (c.code == QLatin1String("VZO")) {
            sample.present = true;
            sample.N0 = c.N;
            sample.T0 = c.T();
            sample.V0 = V;
            // A zero volume has already become 1, so only a negative or NaN volume raises the
            // message; the sample then uses 1.
            if (!(V > 0)) {
                notify(ctx, QStringLiteral("POZOR, není zadán objem měřeného vzorku !"), QString(), MsgIcon::Error);
                sample.V0 = 1;
            }
        } else if (c.code == QLatin1String("VZP")) {
            // The added activity is asked for at each VZP row; no value ends the whole evaluation
            // with true, leaving rows not yet reached unevaluated.
            const std::optional<double> added = addedActivity();
            if (!added)
                return true;
            // Without a sample above there is nothing to pair with, and row 0 is the header.
            if (!sample.present || r - 1 < 1)
                continue;
            Calc calc;
            float eps = float(calc.div(calc.div(c.N, c.T()) - calc.div(sample.N0, sample.T0), *added));
            if (calc.failed() || !std::isfinite(eps))
                continue;
            // A zero rise would make K zero, so it is replaced by 1.
            if (eps == 0)
                eps = 1;
            LimitInputs in;
            in.N = sample.N0;
            in.T = sample.T0;
            in.Nb = bg.Nb;
            in.Tb = bg.Tb;
            // K = ε · V0; with ε = 2 and V0 = 0.5, K = 1.
            in.KA = in.KL = in.KU = double(eps) * sample.V0;
            const std::optional<Limits> l = activityAndLimits(in, k, tr);
            if (!l)
                continue;
            // The results and ε go into the row just above the VZP, which is the header guard
            // above refers to.
            if (writeLimits(table, r - 1, lay.result, *l, tr, cfg)) {
                writeNumber(table, r - 1, lay.efficiency, eps, "0.000E+00");
                reportSampleBasis(req, r - 1, in, k, tr, *l);
            }
        }
    }
    return true;
}

} // namespace

bool evaluateAlpha4(SampleTable &table, AppContext &ctx, const EvaluationRequest &req)
{
    const AutomatConfig &cfg = ctx.state.cfg;
    // A zero mass or activity counts as 1, so the added activity is their product, for example 0.5
    // · 4 = 2 Bq, narrowed to float.
    const double mU = cfg.p4UraniumMass == 0 ? 1.0 : double(cfg.p4UraniumMass);
    const double aU = cfg.p4UraniumActivity == 0 ? 1.0 : double(cfg.p4UraniumActivity);
    return evaluateAddition(table, ctx, Alpha4Layout, traits::Alpha4,
                            [&]() -> std::optional<double> { return float(mU * aU); }, req);
}

bool evaluatePo210(SampleTable &table, AppContext &ctx, const EvaluationRequest &req)
{
    // The tracer activity must be positive; otherwise the warning is shown and the evaluation
    // stops at the first VZP row.
    return evaluateAddition(table, ctx, Po210Layout, traits::Po210, [&]() -> std::optional<double> {
        const float a = ctx.state.cfg.po210TracerActivity;
        if (!(a > 0)) {
            notify(ctx, QStringLiteral("Nelze vyhodnotit výsledky měření, chyba v zadání konstant pro použitou metodu Po-210 !"),
                   QString(), MsgIcon::Warning);
            return std::nullopt;
        }
        return a;
    }, req);
}

} // namespace orva
