// ALFA TREV: air filters; the background is a fixed count and time from the configuration and
// the efficiency is in percent, so the activity comes out in Bq/m3 from litres of air.
#include "EvaluationCommon.h"
#include "Evaluations.h"
#include "Numbers.h"
#include <cmath>

namespace orva {
using namespace eval;

namespace {
constexpr int ColV = 6, ColEff = 7, ColN = 8;
constexpr ResultColumns Results{9, 10, 11, 12};
} // namespace

bool evaluateTrev(SampleTable &table, AppContext &ctx, const EvaluationRequest &req)
{
    if (req.fromRun)
        return true;
    const MethodTraits &tr = traits::Trev;
    AutomatConfig &cfg = ctx.state.cfg;
    const double time = cfg.trevTime;
    const double Tb = std::isfinite(time) && std::fabs(time) < 2147483647.0 ? double(roundHalfEven(time)) : 0.0;
    if (!(Tb > 0)) {
        notify(ctx, QStringLiteral("Nelze dokončit výpočet, hodnota ČAS POZADÍ = 0 !"), QStringLiteral("TREV"), MsgIcon::Error);
        return true;
    }
    const double Nb = cfg.trevCounts;
    const Constants k = constantsFor(tr, cfg);
    const RowRange rows = planchetRows(table);
    for (int r = rows.first; r <= rows.last; ++r) {
        RowCounts c = readCounts(table, r, ColN);
        if (c.n < 1)
            c.n = 1;
        float V = table.readNumberCell(r, ColV);
        if (V == 0)
            V = 1;
        float eps = table.readNumberCell(r, ColEff);
        if (eps == 0)
            eps = cfg.trevEfficiency;
        if (!(eps > 0)) {
            cfg.trevEfficiency = 0;
            notify(ctx, QStringLiteral("Nelze dokončit výpočet, hodnota ÚČINNOST = 0 !"), QStringLiteral("TREV"), MsgIcon::Error);
            return true;
        }
        if (c.code != QLatin1String("VZO"))
            continue;
        LimitInputs in;
        in.N = c.N;
        in.T = c.T();
        in.Nb = Nb;
        in.Tb = Tb;
        // Percent and litres: A = 1000 · R / (ε / 100 · V) in Bq/m3; the counting term of U is
        // divided by ε · V as they stand.
        in.KA = in.KL = double(eps) / 100.0 * V / 1000.0;
        in.KU = double(eps) * V;
        const auto l = activityAndLimits(in, k, tr);
        if (l && writeLimits(table, r, Results, *l, tr, cfg))
            reportSampleBasis(req, r, in, k, tr, *l);
    }
    return true;
}

} // namespace orva
