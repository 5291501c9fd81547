// Radium Ra-226: the precipitate is counted after Rn-222 and its daughters have grown in, so each
// row's rate is corrected by the ingrowth factor Kt of its delay. Background and efficiency are
// measured in the table (and may be written back into the configuration on request) or taken
// from the configuration.
#include "ConfigFile.h"
#include "EvaluationCommon.h"
#include "Evaluations.h"
#include "Numbers.h"
#include <QDateTime>
#include <cmath>

namespace orva {
using namespace eval;

namespace {
constexpr int ColV = 6, ColEff = 7, ColN = 8, ColPrecipitated = 9, ColStarted = 10, ColStandard = 11, ColKt = 20;
constexpr ResultColumns Results{11, 12, 13, 14};
// isConfigWriteBackQuestion matches this text as a suffix, so it must stay the last line of every
// write-back question.
const char *const WriteBackLine = "Přejete si novou hodnotu zapsat do CFG ?";

std::optional<QDateTime> readDateTime(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Formats are tried in this order and the first valid parse wins; text that fits none of them
    // gives no date.
    for (const char *f : {"d.M.yyyy H:mm", "d.M.yyyy H:mm:ss", "d.M.yyyy", "d.M.yy H:mm", "yyyy-MM-dd H:mm",
                          "yyyy-MM-dd H:mm:ss", "yyyy-MM-ddTHH:mm:ss"}) {
        const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
        if (dt.isValid())
            return dt;
    }
    return std::nullopt;
}

struct RadiumRow {
    RowCounts c;
    // Volume is in millilitres; the sample loop divides it by 1000.
    float V = 1;        // ml
    float S = 1;        // activity of a calibration sample, Bq
    std::optional<QDateTime> precipitated, started;
};

RadiumRow readRow(SampleTable &table, int r)
{
    RadiumRow w;
    w.c = readCounts(table, r, ColN);
    // A cycle count below 1 becomes 1, so the efficiency loop's t·n is never zero for that reason.
    if (w.c.n < 1)
        w.c.n = 1;
    w.V = table.readNumberCell(r, ColV);
    if (w.V == 0)
        w.V = 1;
    // An unreadable or non-positive standard activity becomes 1 Bq.
    w.S = TextToNumber(table.text(r, ColStandard));
    if (!(w.S > 0))
        w.S = 1;
    w.precipitated = readDateTime(table.text(r, ColPrecipitated));
    w.started = readDateTime(table.text(r, ColStarted));
    return w;
}

bool takesPart(const QString &code)
{
    // Rows with a blank code are left out of the background pass.
    return !code.trimmed().isEmpty();
}

// A failed write tells the operator itself; the measured value stays in memory either way.
void saveConfiguration(AppContext &ctx)
{
    writeConfig(ctx);
}

// Kt of the row into column 20; empty when a date cannot be read (the row's cell stays).
std::optional<double> ingrowth(SampleTable &table, int r, const RadiumRow &w)
{
    // If either date is missing, nothing is written and the caller skips the row.
    if (!w.precipitated || !w.started)
        return std::nullopt;
    const double kt = radiumIngrowthFactor(*w.precipitated, *w.started);
    writeNumber(table, r, ColKt, kt, "0.0000");
    return kt;
}
} // namespace

bool isConfigWriteBackQuestion(const QString &text)
{
    return text.endsWith(QString::fromUtf8(WriteBackLine));
}

int hourBoundaries(const QDateTime &from, const QDateTime &to)
{
    const qint64 days = from.date().daysTo(to.date());
    // Counts hour boundaries crossed and ignores minutes. For example, 1.3. 23:50 to 2.3. 00:10
    // gives 24 + 0 − 23 = 1.
    return int(days * 24 + to.time().hour() - from.time().hour());
}

double radiumIngrowthFactor(const QDateTime &precipitated, const QDateTime &started)
{
    const int h = hourBoundaries(precipitated, started);
    const double kt = 2.7509922 * (1.3635031 - std::exp(-0.0075526747 * h));
    // A start before precipitation can make the factor non-positive, and then it falls back to 1.
    // At h = 0 the formula itself gives about 1.0.
    return kt > 0 && std::isfinite(kt) ? kt : 1.0;
}

bool evaluateRadium(SampleTable &table, AppContext &ctx, const EvaluationRequest &req)
{
    // Nothing is evaluated during a run; the table is evaluated only on request.
    if (req.fromRun)
        return true;
    const MethodTraits &tr = traits::Radium;
    AutomatConfig &cfg = ctx.state.cfg;
    const RowRange rows = planchetRows(table);

    float Nb = 0;
    double Tb = 0;   // whole seconds, held wider than the old 16 bits so that long backgrounds do not overflow
    bool anyBackground = false;
    for (int r = rows.first; r <= rows.last; ++r) {
        if (!takesPart(table.code(r)))
            continue;
        const RadiumRow w = readRow(table, r);
        if (w.c.code == QLatin1String("POZ")) {
            Nb += w.c.N;
            Tb += w.c.T();
            anyBackground = true;
        }
    }
    if (anyBackground) {
        // A total background time under 1 s is shown as a rate of 0.
        const float rate = Tb < 1 ? 0.0f : float(Nb / Tb);
        const QString text = joinLines({QStringLiteral("Pozor"),
                                        QStringLiteral("Změřená hodnota pozadí pro metodu ORVA-Ra226 Np = ") + formatStored(rate, "###0.0000"),
                                        QStringLiteral("Vámi zadaná hodnota =") + formatStored(cfg.radiumBackgroundRate, "###0.0000"),
                                        QString::fromUtf8(WriteBackLine)});
        // On Yes, both the measured rate and the total time are stored, so the else branch can
        // later rebuild the counts from them.
        if (askYesNo(ctx, text, QStringLiteral("Pozor"))) {
            cfg.radiumBackgroundRate = rate;
            cfg.radiumBackgroundTime = float(Tb);
            saveConfiguration(ctx);
        }
    } else {
        const double time = cfg.radiumBackgroundTime;
        // Rounded half-even to whole seconds. A time that is not finite or is outside the int
        // range gives Tb = 0, which sends every VZO row to the −1 branch.
        Tb = std::isfinite(time) && std::fabs(time) < 2147483647.0 ? double(roundHalfEven(time)) : 0.0;
        // Counts are rebuilt as rate × time. For example, 0.02/s over 36000 s gives Nb = 720.
        Nb = cfg.radiumBackgroundRate * cfg.radiumBackgroundTime;
    }

    float eps = cfg.radiumEfficiency;
    for (int r = rows.first; r <= rows.last; ++r) {
        if (table.code(r) != QLatin1String("URA"))
            continue;
        const RadiumRow w = readRow(table, r);
        Calc calc;
        // Net rate = gross counts over t·n minus the background rate.
        const double rate = calc.div(w.c.N, double(w.c.t) * w.c.n) - calc.div(Nb, Tb);
        const std::optional<double> kt = ingrowth(table, r, w);
        if (calc.failed() || !kt)
            continue;   // this standard cannot be evaluated; the efficiency in force stays
        // ε = net rate / (S·Kt). For example, 5/s with S=10 Bq and Kt=1.25 gives 0.4. Each URA row
        // that evaluates replaces eps, so samples use the last successful standard in table order.
        const double sk = w.S * *kt;
        const float measured = sk > 0 ? float(calc.div(rate, sk)) : 0.0f;
        if (calc.failed() || !std::isfinite(measured))
            continue;
        eps = measured;
        reportStandardEfficiency(req, r, w.c, Nb, Tb, sk, eps);
        const QString text = joinLines({QStringLiteral("Pozor"),
                                        QStringLiteral("Změřená hodnota účinnosti pro metodu ORVA-Ra226 U = ") + formatStored(eps, "###0.0000"),
                                        QStringLiteral("Vámi zadaná hodnota =") + formatStored(cfg.radiumEfficiency, "###0.0000"),
                                        QString::fromUtf8(WriteBackLine)});
        // Asked through the dialogs directly; a quiet evaluation recognizes the question by its
        // last line and answers No.
        if (ctx.dialogs->message(text, QStringLiteral("Pozor"), MsgIcon::Warning, MsgButtons::YesNo) == MsgResult::Yes) {
            cfg.radiumEfficiency = eps;
            saveConfiguration(ctx);
        }
        table.setText(r, ColEff, formatStored(eps, "0.0000"));
    }

    const Constants k = constantsFor(tr, cfg);
    for (int r = rows.first; r <= rows.last; ++r) {
        if (table.code(r) != QLatin1String("VZO"))
            continue;
        const RadiumRow w = readRow(table, r);
        // Every VZO row shows the efficiency in force, including rows whose results come out as
        // −1.
        table.setText(r, ColEff, formatStored(eps, "0.0000"));
        const std::optional<double> kt = ingrowth(table, r, w);
        // Millilitres are converted to litres, so 500 ml gives 0.5 and results are per litre.
        const double Vl = double(w.V) / 1000.0;
        const double T = w.c.T();
        if (Vl != 0 && Tb != 0 && T != 0 && kt && eps != 0) {
            LimitInputs in;
            in.N = w.c.N;
            in.T = T;
            in.Nb = Nb;
            in.Tb = Tb;
            // KA and KU include Kt, KL does not. For example, ε=0.4, Kt=1.25 and Vl=0.5 give
            // KA=KU=0.25 and KL=0.2.
            in.KA = double(eps) * *kt * Vl;
            in.KL = double(eps) * Vl;
            in.KU = double(eps) * Vl * *kt;
            const auto l = activityAndLimits(in, k, tr);
            if (l && writeLimits(table, r, Results, *l, tr, cfg))
                reportSampleBasis(req, r, in, k, tr, *l);
        } else {
            // Any zero input or unreadable date writes −1 into all four result cells.
            writeLimits(table, r, Results, Limits{-1, -1, -1, -1}, tr, cfg);
        }
    }
    return true;
}

} // namespace orva
