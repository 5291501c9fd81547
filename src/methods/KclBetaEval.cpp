// Beta activity from the ignition residue with the efficiency of a KCl standard (KCL):
// ČSN 75 7612 and the beta block of BETA-ALFA. Both stop at the first failure with the error box.
#include "EvaluationCommon.h"
#include "Evaluations.h"
#include "Numbers.h"

namespace orva {
using namespace eval;

namespace {

// The columns that hold m2, m1 and V differ between the two methods. The two flags decide which
// values are replaced by 1 before the ratio: with true, every value that is not above 0 is
// replaced, NaN included; with false, only exactly 0 is.
struct KclVariant {
    const MethodTraits &tr;
    int colM2, colM1, colV;
    bool m1NegativeToOne;   // ČSN 75 7612 replaces only 0, BETA-ALFA every value not above 0
    bool m2NegativeToOne;   // and the other way round for m2
};

// Columns 6 and 8 swap roles between the two variants: m2 sits in 6 for ČSN 75 7612 and in 8 for
// BETA-ALFA, V the other way round, while m1 stays in 7.
const KclVariant Beta7612Variant{traits::Beta7612, 6, 7, 8, false, true};
const KclVariant BetaAlfaVariant{traits::BetaAlfaBeta, 8, 7, 6, true, false};

// readCounts takes the counts from ColN onward; the ratio R is written to ColRatio, and the four
// result cells from 11 to 14 go to writeLimits.
constexpr int ColEff = 9, ColN = 10, ColRatio = 20;
constexpr ResultColumns Results{11, 12, 13, 14};

struct BetaRow {
    RowCounts c;
    float V = 1, R = 1;
};

bool isSampleOrStandard(const QString &code)
{
    return code == QLatin1String("VZO") || code == QLatin1String("KCL");
}

// Both passes of evaluateKcl read every row through here, so the ratio cell is rewritten on each
// pass. R = m2 / m1 after the replacements; for example m2 = 0.6 and m1 = 0.5 give R = 1.2.
BetaRow readBetaRow(SampleTable &table, int row, const KclVariant &var)
{
    BetaRow b;
    b.c = readCounts(table, row, ColN);
    float m2 = table.readNumberCell(row, var.colM2);
    float m1 = table.readNumberCell(row, var.colM1);
    b.V = table.readNumberCell(row, var.colV);
    table.readNumberCell(row, ColEff);
    if (var.m2NegativeToOne ? !(m2 > 0) : m2 == 0)
        m2 = 1;
    if (var.m1NegativeToOne ? !(m1 > 0) : m1 == 0)
        m1 = 1;
    b.R = m2 / m1;
    // A negative m1 survives under the ČSN rule, so R can come out negative (m2 = 2, m1 = −4 gives
    // −0.5); R then falls back to 1, the neutral factor in K.
    if (!(b.R > 0))
        b.R = 1;
    // Only VZO and KCL rows show the ratio; on any other row the cell is overwritten with empty
    // text.
    table.setText(row, ColRatio, isSampleOrStandard(b.c.code) ? formatSingle(b.R, QStringLiteral("#0.000")) : QString());
    // Only an exact 0 is replaced, so a negative V is kept and enters K as it is.
    if (b.V == 0)
        b.V = 1;
    return b;
}

// Makes two passes over the range. The first sums the background from every POZ row, wherever it
// stands. The second computes the efficiency at each KCL row and the limits at each VZO row with
// the latest efficiency. Errors show a box and return true; false comes only from the efficiency
// check, and that false makes evaluateBetaAlfa skip the alpha block.
bool evaluateKcl(SampleTable &table, AppContext &ctx, RowRange rows, const KclVariant &var, bool untilFirstStandard,
                 const EvaluationRequest &req)
{
    AutomatConfig &cfg = ctx.state.cfg;
    // Reset first, so that a range with no KCL row and no evaluable VZO row leaves 0 instead of
    // the previous table's value.
    cfg.measuredBetaEfficiency = 0;
    Background bg;
    for (int r = rows.first; r <= rows.last; ++r) {
        const BetaRow b = readBetaRow(table, r, var);
        if (b.c.code == QLatin1String("POZ"))
            bg.add(b.c);
    }
    const Constants k = constantsFor(var.tr, cfg);
    float eps = 0;
    EfficiencySweep sweep(table, rows, ColEff, {QStringLiteral("VZO"), QStringLiteral("KCL")});
    for (int r = rows.first; r <= rows.last; ++r) {
        sweep.reach(r);
        const BetaRow b = readBetaRow(table, r, var);
        const double T = b.c.T();
        if (b.c.code == QLatin1String("KCL")) {
            if (cfg.kclMass > 0) {
                Calc calc;
                // eps = (N/T − Nb/Tb) / (mass · activity). For example N = 6000 in T = 600 s gives
                // 10/s, and background 600 in 600 s gives 1/s; with mass · activity = 30 this
                // makes eps = 0.3. A failed division, or a result that is not finite as a float,
                // stops the evaluation.
                const double e = calc.div(calc.div(b.c.N, T) - calc.div(bg.Nb, bg.Tb), double(cfg.kclMass) * cfg.kclActivity);
                if (calc.failed() || !std::isfinite(float(e))) {
                    showEvaluationError(ctx, calc.failed() ? calc.failure() : overflowText());
                    return true;
                }
                eps = float(e);
                reportStandardEfficiency(req, r, b.c, bg.Nb, bg.Tb, double(cfg.kclMass) * cfg.kclActivity, eps);
            } else {
                eps = 1;
            }
            cfg.measuredBetaEfficiency = eps;
            // A zero efficiency (for example a net rate of 0) or a configured beta efficiency that
            // is not positive ends the evaluation with a critical error.
            if (!(cfg.betaEfficiency > 0) || eps == 0) {
                notify(ctx, QStringLiteral("Pozor, hodnota účinnosti pro BETA=0 !"), QStringLiteral("Kritická chyba"), MsgIcon::Error);
                return true;
            }
            if (!EfficiencyCheckMessage(ctx, var.tr, QStringLiteral("Změřená účinnost pro BETA="), eps,
                                        QStringLiteral("Vámi zadaná účinnost BETA="), cfg.betaEfficiency))
                return false;
            sweep.fill(r, formatStored(eps, "###0.0000"));
            // From a run, evaluation stops at the first standard, so the rows after it are left as
            // they were.
            if (untilFirstStandard)
                return true;
        } else if (b.c.code == QLatin1String("VZO")) {
            // With under 1 s of background (summed over all POZ rows) or of sample time, the row
            // gets empty limits and the loop moves on.
            if (bg.Tb < 1 || T < 1) {
                writeLimits(table, r, Results, Limits{}, var.tr, cfg);
                continue;
            }
            // A VZO row reached before any KCL row uses the configured efficiency, and every later
            // row keeps that value until a KCL row sets a new one.
            if (eps == 0)
                eps = cfg.betaEfficiency;
            cfg.measuredBetaEfficiency = eps;
            table.setText(r, ColEff, formatStored(eps, "###0.0000"));
            LimitInputs in;
            in.N = b.c.N;
            in.T = T;
            in.Nb = bg.Nb;
            in.Tb = bg.Tb;
            // One factor serves A and both limits: eps 0.3, V 0.5 and R 1.2 give K = 0.18.
            in.KA = in.KL = in.KU = double(eps) * b.V * b.R;
            const auto l = activityAndLimits(in, k, var.tr);
            if (!l || !writeLimits(table, r, Results, *l, var.tr, cfg)) {
                // A K of 0 is reported as division by zero; any other failure as overflow.
                showEvaluationError(ctx, in.KA == 0 ? divisionByZeroText() : overflowText());
                return true;
            }
            reportSampleBasis(req, r, in, k, var.tr, *l);
        }
    }
    return true;
}

} // namespace

bool evaluateBeta7612(SampleTable &table, AppContext &ctx, const EvaluationRequest &req)
{
    return evaluateKcl(table, ctx, planchetRows(table), Beta7612Variant, req.fromRun, req);
}

bool evaluateBetaAlfaBeta(SampleTable &table, AppContext &ctx, bool untilFirstStandard, const EvaluationRequest &req)
{
    // The beta block runs from row n + 2 to row 2n + 1, with n = (rowCount − 1) / 2; for example a
    // rowCount of 22 gives n = 10 and rows 12 to 21.
    const int n = (table.rowCount() - 1) / 2;
    return evaluateKcl(table, ctx, {n + 2, 2 * n + 1}, BetaAlfaVariant, untilFirstStandard, req);
}

bool evaluateBetaAlfa(SampleTable &table, AppContext &ctx, const EvaluationRequest &req)
{
    // A run evaluates one block only, chosen by its row: a KCL row, or a row past n that is not
    // URA, is beta; anything else is alpha.
    if (req.fromRun) {
        const int n = (table.rowCount() - 1) / 2;
        const QString code = table.code(req.row);
        const bool beta = code == QLatin1String("KCL") || (code != QLatin1String("URA") && req.row > n);
        return beta ? evaluateBetaAlfaBeta(table, ctx, true, req) : evaluateBetaAlfaAlpha(table, ctx, true, req);
    }
    // A false from the beta block (the operator turned down the efficiency) leaves the alpha block
    // unevaluated.
    if (!evaluateBetaAlfaBeta(table, ctx, false, req))
        return false;
    return evaluateBetaAlfaAlpha(table, ctx, false, req);
}

} // namespace orva
