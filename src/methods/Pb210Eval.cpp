// BETA Pb-210: the efficiency comes from a Pb-210 standard (PBB) of known activity, else from
// the configuration; neither a chemical yield nor a mass ratio enters.
#include "EvaluationCommon.h"
#include "Evaluations.h"
#include "Numbers.h"

namespace orva {
using namespace eval;

namespace {
// These indices must match the column layout of the Pb-210 window: volume 7, standard activity 8,
// efficiency 9, counts 10 and results 11–14.
constexpr int ColV = 7, ColStandard = 8, ColEff = 9, ColN = 10;
constexpr ResultColumns Results{11, 12, 13, 14};
} // namespace

bool evaluatePb210(SampleTable &table, AppContext &ctx, const EvaluationRequest &req)
{
    const MethodTraits &tr = traits::Pb210;
    const AutomatConfig &cfg = ctx.state.cfg;
    const RowRange rows = planchetRows(table);
    auto readVolume = [&](int r) {
        const float v = table.readNumberCell(r, ColV);
        // An empty or zero volume counts as 1, which leaves the result unscaled.
        return v == 0 ? 1.0f : v;
    };
    // All POZ rows are summed into the background before the second pass, so standards and samples
    // use the full background wherever they sit in the table.
    Background bg;
    for (int r = rows.first; r <= rows.last; ++r) {
        const RowCounts c = readCounts(table, r, ColN);
        readVolume(r);
        if (c.code == QLatin1String("POZ"))
            bg.add(c);
    }
    const Constants k = constantsFor(tr, cfg);
    // 0 means no standard has been evaluated yet; the first VZO row reached in that state falls
    // back to the configured Pb-210 efficiency.
    float eps = 0;   // the efficiency in force
    EfficiencySweep sweep(table, rows, ColEff, {QStringLiteral("VZO"), QStringLiteral("PBB")});
    for (int r = rows.first; r <= rows.last; ++r) {
        sweep.reach(r);
        const RowCounts c = readCounts(table, r, ColN);
        const float V = readVolume(r);
        const double T = c.T();
        if (c.code == QLatin1String("PBB")) {
            const float standard = TextToNumber(table.text(r, ColStandard));
            if (!(standard > 0)) {
                notify(ctx, QStringLiteral("Aktivita etalonu Pb-210 není zadaná, výpočet nelze dokončit"), QString(), MsgIcon::Warning);
                return true;
            }
            Calc calc;
            // ε = (N/T − Nb/Tb) / A. For example, N=6000 and T=600 s give 10/s, Nb=600 and Tb=600
            // s give 1/s, and A=30 Bq gives ε=0.3.
            const double e = calc.div(calc.div(c.N, T) - calc.div(bg.Nb, bg.Tb), standard);
            if (calc.failed() || !std::isfinite(float(e))) {
                showEvaluationError(ctx, calc.failed() ? calc.failure() : overflowText());   // ε stays as it was
            } else {
                eps = float(e);
                reportStandardEfficiency(req, r, c, bg.Nb, bg.Tb, standard, eps);
            }
            // This is also reached after a failed division, when ε still holds 0 or a value from
            // an earlier standard.
            if (!(eps > 0)) {
                notify(ctx, QStringLiteral("Pozor, změřená hodnota účinnosti pro Pb210 = ") + formatStored(eps, "##0.0000"),
                       QStringLiteral("Kritická chyba"), MsgIcon::Error);
                return true;
            }
            // If the check returns false, the whole evaluation stops and returns false without
            // filling the efficiency column.
            if (!EfficiencyCheckMessage(ctx, tr, QStringLiteral("Změřená účinnost pro Pb210="), eps,
                                        QStringLiteral("Vámi zadaná účinnost Pb210="), cfg.pb210Efficiency))
                return false;
            sweep.fill(r, formatStored(eps, "###0.0000"));
            // During a run only the first PBB row in the table is evaluated, and its samples are
            // left alone.
            if (req.fromRun)
                return true;
        } else if (c.code == QLatin1String("VZO")) {
            // Without a background time or a count time of at least 1 s, default Limits are
            // written and the row is skipped.
            if (bg.Tb < 1 || T < 1) {
                writeLimits(table, r, Results, Limits{}, tr, cfg);
                continue;
            }
            if (eps == 0)
                eps = cfg.pb210Efficiency;
            table.setText(r, ColEff, formatStored(eps, "###0.0000"));
            LimitInputs in;
            in.N = c.N;
            in.T = T;
            in.Nb = bg.Nb;
            in.Tb = bg.Tb;
            // Neither the yield nor the mass enters, so all three factors equal ε·V. For example,
            // ε=0.3 and V=2 l give 0.6.
            in.KA = in.KL = in.KU = double(eps) * V;
            // A failing row keeps its result cells; the evaluation goes on.
            const auto l = activityAndLimits(in, k, tr);
            if (!l || !writeLimits(table, r, Results, *l, tr, cfg))
                showEvaluationError(ctx, in.KA == 0 ? divisionByZeroText() : overflowText());
            else
                reportSampleBasis(req, r, in, k, tr, *l);
        }
    }
    return true;
}

} // namespace orva
