// Aerosols ALFA: air volume in m3; the efficiency comes from a UCA standard whose activity the
// operator types into its "A" cell, else from the row, else from the ČSN 7611 §5 efficiency.
#include "EvaluationCommon.h"
#include "Evaluations.h"
#include "Numbers.h"

namespace orva {
using namespace eval;

namespace {
constexpr int ColV = 6, ColM1 = 7, ColM2 = 8, ColEff = 9, ColN = 10, ColStandard = 11;
constexpr ResultColumns Results{11, 12, 13, 14};

struct AeroRow {
    RowCounts c;
    float V = 1, eps = 0;
};

// Reads a row's counts, its volume and its efficiency. The M1 and M2 cells are read but their
// values are not kept.
AeroRow readRow(SampleTable &table, int r, float configuredEfficiency)
{
    AeroRow a;
    a.c = readCounts(table, r, ColN);
    a.V = table.readNumberCell(r, ColV);
    // An empty or zero volume counts as 1 m3, so the factor eps·V becomes eps alone.
    if (a.V == 0)
        a.V = 1;
    table.readNumberCell(r, ColM1);
    table.readNumberCell(r, ColM2);
    a.eps = table.readNumberCell(r, ColEff);
    // A zero efficiency is replaced by the configured one. Only VZO rows get it written back, for
    // example 0.25 becomes "0.2500"; the cell is cleared on every other row.
    if (a.eps == 0) {
        a.eps = configuredEfficiency;
        table.setText(r, ColEff, a.c.code == QLatin1String("VZO") ? formatSingle(a.eps, QStringLiteral("##0.0000")) : QString());
    }
    return a;
}
} // namespace

bool evaluateAerosol(SampleTable &table, AppContext &ctx, const EvaluationRequest &req)
{
    const MethodTraits &tr = traits::Aerosol;
    const AutomatConfig &cfg = ctx.state.cfg;
    const RowRange rows = planchetRows(table);
    Background bg;
    // A first pass sums the background of all POZ rows. A summed background time below 1 s stops
    // the evaluation with a message.
    for (int r = rows.first; r <= rows.last; ++r) {
        const AeroRow a = readRow(table, r, cfg.p5Efficiency);
        if (a.c.code == QLatin1String("POZ"))
            bg.add(a.c);
    }
    if (bg.Tb < 1) {
        notify(ctx, QStringLiteral("Pozor, nebylo stanoveno POZADÍ, vyhodnocení nelze dokončit !"), QString(), MsgIcon::Error);
        return true;
    }
    const Constants k = constantsFor(tr, cfg);
    EfficiencySweep sweep(table, rows, ColEff, {QStringLiteral("VZO"), QStringLiteral("UCA")});
    for (int r = rows.first; r <= rows.last; ++r) {
        sweep.reach(r);
        const AeroRow a = readRow(table, r, cfg.p5Efficiency);
        if (a.c.code == QLatin1String("UCA")) {
            const float standard = TextToNumber(table.text(r, ColStandard));
            if (!(standard > 0)) {
                notify(ctx, QStringLiteral("Nelze pokračovat ve vyhodnocení, Aktivita standardu není zadaná !"), QString(),
                       MsgIcon::Warning);
                return true;
            }
            Calc calc;
            // The efficiency is the net count rate divided by the standard's activity. For
            // example, N=500 in T=100 gives 5/s, and the background 100 in 1000 gives 0.1/s; with
            // A=49 the efficiency is (5-0.1)/49 = 0.1.
            const double eps = calc.div(calc.div(a.c.N, a.c.T()) - calc.div(bg.Nb, bg.Tb), standard);
            if (calc.failed() || !std::isfinite(float(eps)))
                continue;   // the standard row cannot be evaluated; the efficiencies stay
            reportStandardEfficiency(req, r, a.c, bg.Nb, bg.Tb, standard, eps);
            sweep.fill(r, formatStored(eps, "0.0000"));
            // When evaluating from a run, the evaluation ends after the first standard row that
            // gets an efficiency.
            if (req.fromRun)
                return true;
        } else if (a.c.code == QLatin1String("VZO")) {
            LimitInputs in;
            in.N = a.c.N;
            in.T = a.c.T();
            in.Nb = bg.Nb;
            in.Tb = bg.Tb;
            // All three factors are eps·V. For example, eps 0.25 with V 2 m3 gives 0.5.
            in.KA = in.KL = in.KU = double(a.eps) * a.V;
            const auto l = activityAndLimits(in, k, tr);
            // The basis is reported only when limits could be computed and writeLimits accepted
            // them.
            if (l && writeLimits(table, r, Results, *l, tr, cfg))
                reportSampleBasis(req, r, in, k, tr, *l);
        }
    }
    return true;
}

} // namespace orva
