// BETA ČSN 75 7613: no standard in the table; each sample row carries its own efficiency, the
// configured one where the row has none.
#include "EvaluationCommon.h"
#include "Evaluations.h"

namespace orva {
using namespace eval;

namespace {
// These indexes follow the Mereni11 column list: m2 and m1 are unused columns, V is at 8,
// efficiency at 9, counts at 10 and the results at 11 to 14.
constexpr int ColM2 = 6, ColM1 = 7, ColV = 8, ColEff = 9, ColN = 10, ColR = 20;
constexpr ResultColumns Results{11, 12, 13, 14};

struct Row7613 {
    RowCounts c;
    float V = 1, eps = 0;
};

// Each call also blanks the R cell of the row. The m2 and m1 cells are read, but their values are
// not used.
Row7613 readRow(SampleTable &table, int r)
{
    Row7613 w;
    w.c = readCounts(table, r, ColN);
    table.readNumberCell(r, ColM2);
    table.readNumberCell(r, ColM1);
    table.setText(r, ColR, QString());
    w.V = table.readNumberCell(r, ColV);
    // A blank or zero volume becomes 1, so the factor eps·V reduces to eps.
    if (w.V == 0)
        w.V = 1;
    w.eps = table.readNumberCell(r, ColEff);
    return w;
}
} // namespace

bool evaluateBeta7613(SampleTable &table, AppContext &ctx, const EvaluationRequest &req)
{
    // When called from a run, the function returns true without touching the table.
    if (req.fromRun)
        return true;
    const MethodTraits &tr = traits::Beta7613;
    const AutomatConfig &cfg = ctx.state.cfg;
    const RowRange rows = planchetRows(table);
    Background bg;
    // All POZ rows are summed into one background before any sample is evaluated, so a background
    // placed below a sample row still counts.
    for (int r = rows.first; r <= rows.last; ++r) {
        const Row7613 w = readRow(table, r);
        if (w.c.code == QLatin1String("POZ"))
            bg.add(w.c);
    }
    const Constants k = constantsFor(tr, cfg);
    for (int r = rows.first; r <= rows.last; ++r) {
        Row7613 w = readRow(table, r);
        if (w.c.code != QLatin1String("VZO"))
            continue;
        const double T = w.c.T();
        // Without background time or sample time, the result cells receive empty Limits.
        if (!(bg.Tb > 0 && T > 0)) {
            writeLimits(table, r, Results, Limits{}, tr, cfg);
            continue;
        }
        // An efficiency of 0 falls back to cfg.betaEfficiency. The value used is written back with
        // four decimals, so the table shows it.
        if (w.eps == 0)
            w.eps = cfg.betaEfficiency;
        table.setText(r, ColEff, formatStored(w.eps, "###0.0000"));
        LimitInputs in;
        in.N = w.c.N;
        in.T = T;
        in.Nb = bg.Nb;
        in.Tb = bg.Tb;
        // For example, eps 0.35 and V 0.5 give KA = KL = KU = 0.175.
        in.KA = in.KL = in.KU = double(w.eps) * w.V;
        // A failing row keeps its result cells; the evaluation goes on.
        const auto l = activityAndLimits(in, k, tr);
        // A zero KA is reported as division by zero; any other failure is reported as overflow.
        if (!l || !writeLimits(table, r, Results, *l, tr, cfg))
            showEvaluationError(ctx, in.KA == 0 ? divisionByZeroText() : overflowText());
        else
            reportSampleBasis(req, r, in, k, tr, *l);
    }
    return true;
}

} // namespace orva
