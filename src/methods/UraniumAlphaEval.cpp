// Alpha activity from the ignition residue with the efficiency of a uranium standard (URA):
// ČSN 75 7611 §5 and the alpha block of BETA-ALFA. They share the row reading and the flow and
// differ in what the variant below names.
#include "EvaluationCommon.h"
#include "Evaluations.h"
#include "Numbers.h"

namespace orva {
using namespace eval;

namespace {

// Everything that differs between the two uranium-standard evaluations: the traits, three message
// texts and whether the mass ratio k enters the standard's efficiency and the samples' K.
struct UraniumVariant {
    const MethodTraits &tr;
    const char *constantsMessage;
    const char *measuredText;
    const char *configuredText;
    bool ratioInEfficiency;    // the standard's efficiency is divided by its mass ratio k
    bool ratioInActivity;      // k enters K of the samples
};

// ČSN 75 7611 §5 uses the ratio in both places; BETA-ALFA uses it in neither, with k still written
// to column 20.
const UraniumVariant Alpha5Variant{traits::Alpha5, "Konstanty pro metodu ČSN 75 7611 jsou nesprávně zadány.",
                                   "Změřená účinnost pro ČSN 75 7611 =", "Vámi zadaná účinnost pro ČSN 75 7611 =",
                                   true, true};
const UraniumVariant BetaAlfaVariant{traits::BetaAlfaAlpha, "Konstanty pro metodu STN 75 7611 jsou nesprávně zadány.",
                                     "Změřená účinnost pro STN 75 7611 =", "Vámi zadaná účinnost pro STN 75 7611 =",
                                     false, false};

// Columns are the same in both windows.
constexpr int ColV = 6, ColM1 = 7, ColM2 = 8, ColEff = 9, ColN = 10, ColRatio = 20;
// A, NVA, NDA and NMP go to columns 11 to 14.
constexpr ResultColumns Results{11, 12, 13, 14};

struct AlphaRow {
    RowCounts c;
    float V = 1, k = 1, eps = 1;
};

// Reads a row and also writes it back: column 20 gets k for VZO and URA rows and is emptied for
// the others. For m1 = 2 and m2 = 3, k = 1.5 is written as "1.5000". An efficiency that reads as
// zero is replaced and rewritten.
AlphaRow readAlphaRow(SampleTable &table, int row, float configuredEfficiency)
{
    AlphaRow a;
    a.c = readCounts(table, row, ColN);
    const QString &code = a.c.code;
    a.V = table.readNumberCell(row, ColV);
    if (a.V == 0)
        a.V = 1;
    const float m1 = table.readNumberCell(row, ColM1);
    const float m2 = table.readNumberCell(row, ColM2);
    // When m1 is not positive, or the ratio is not positive, k falls back to 1.
    a.k = m1 > 0 ? m2 / m1 : 1.0f;
    if (!(a.k > 0))
        a.k = 1;
    const bool sampleOrStandard = code == QLatin1String("VZO") || code == QLatin1String("URA");
    table.setText(row, ColRatio, sampleOrStandard ? formatSingle(a.k, QStringLiteral("#0.0000")) : QString());
    a.eps = table.readNumberCell(row, ColEff);
    auto writeDefault = [&] {
        table.setText(row, ColEff, code == QLatin1String("VZO") ? formatSingle(a.eps, QStringLiteral("##0.0000")) : QString());
    };
    // An empty efficiency takes the configured value, and if that is zero too it takes 1;
    // writeDefault puts the value back only on VZO rows and empties the cell elsewhere.
    if (a.eps == 0) {
        a.eps = configuredEfficiency;
        writeDefault();
    }
    if (a.eps == 0) {
        a.eps = 1;
        writeDefault();
    }
    return a;
}

// The first pass pools the POZ background. The second pass turns each URA row into an efficiency,
// which the sweep spreads over the VZO and URA rows, and evaluates each VZO row with its own
// efficiency. Because readAlphaRow writes cells, both passes rewrite columns 9 and 20.
bool evaluateUranium(SampleTable &table, AppContext &ctx, RowRange rows, const UraniumVariant &var,
                     bool untilFirstStandard, const EvaluationRequest &req)
{
    AutomatConfig &cfg = ctx.state.cfg;
    Background bg;
    for (int r = rows.first; r <= rows.last; ++r) {
        const AlphaRow a = readAlphaRow(table, r, cfg.p5Efficiency);
        if (a.c.code == QLatin1String("POZ"))
            bg.add(a.c);
    }
    const Constants k = constantsFor(var.tr, cfg);
    EfficiencySweep sweep(table, rows, ColEff, {QStringLiteral("VZO"), QStringLiteral("URA")});
    for (int r = rows.first; r <= rows.last; ++r) {
        sweep.reach(r);
        const AlphaRow a = readAlphaRow(table, r, cfg.p5Efficiency);
        if (a.c.code == QLatin1String("URA")) {
            // M is the standard's mass times activity; if either is not positive, both are reset
            // to 1 in the configuration, the message is shown and the evaluation stops.
            const float M = cfg.p5UraniumMass * cfg.p5UraniumActivity;
            if (!(M > 0) || !(cfg.p5UraniumMass > 0)) {
                cfg.p5UraniumMass = 1;
                cfg.p5UraniumActivity = 1;
                notify(ctx, QString::fromUtf8(var.constantsMessage), QStringLiteral("Pozor !"), MsgIcon::Information);
                return true;
            }
            Calc calc;
            const double rate = calc.div(a.c.N, a.c.T()) - calc.div(bg.Nb, bg.Tb);
            // For example, 1200 counts in 600 s over a background of 0.2/s gives a net rate of
            // 1.8/s; with M = 0.9 and k = 1, ε = 2.
            const double activity = double(M) * (var.ratioInEfficiency ? a.k : 1.0f);
            const double eps = calc.div(rate, activity);
            if (calc.failed() || !std::isfinite(float(eps)))
                continue;   // the standard row cannot be evaluated; the efficiencies stay
            reportStandardEfficiency(req, r, a.c, bg.Nb, bg.Tb, activity, eps);
            // If the check message comes back false, the evaluation ends with false and the
            // efficiency is not spread.
            if (!EfficiencyCheckMessage(ctx, var.tr, QString::fromUtf8(var.measuredText), eps,
                                        QString::fromUtf8(var.configuredText), cfg.p5Efficiency))
                return false;
            sweep.fill(r, formatStored(eps, "0.0000"));
            // With untilFirstStandard, the evaluation ends right after the first URA row's
            // efficiency has been stored.
            if (untilFirstStandard)
                return true;
        } else if (a.c.code == QLatin1String("VZO")) {
            LimitInputs in;
            in.N = a.c.N;
            in.T = a.c.T();
            in.Nb = bg.Nb;
            in.Tb = bg.Tb;
            // K = ε · V, multiplied by k for ČSN 75 7611 §5.
            in.KA = in.KL = in.KU = double(a.eps) * (var.ratioInActivity ? a.k : 1.0f) * a.V;
            const auto l = activityAndLimits(in, k, var.tr);
            if (l && writeLimits(table, r, Results, *l, var.tr, cfg))
                reportSampleBasis(req, r, in, k, var.tr, *l);
        }
    }
    return true;
}

} // namespace

bool evaluateAlpha5(SampleTable &table, AppContext &ctx, const EvaluationRequest &req)
{
    // Runs over all planchet rows; a call from a run stops at the first standard.
    return evaluateUranium(table, ctx, planchetRows(table), Alpha5Variant, req.fromRun, req);
}

bool evaluateBetaAlfaAlpha(SampleTable &table, AppContext &ctx, bool untilFirstStandard, const EvaluationRequest &req)
{
    // Only the first half of the data rows belongs to the alpha block; with 41 rows, that is rows
    // 1 to 20.
    const int n = (table.rowCount() - 1) / 2;
    return evaluateUranium(table, ctx, {1, n}, BetaAlfaVariant, untilFirstStandard, req);
}

} // namespace orva
