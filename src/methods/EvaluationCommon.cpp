/*
 * Shared evaluation arithmetic and output. Calc carries its first failure through a chain of
 * divisions, square roots and range checks, so activityAndLimits computes A, NVA, NDA and U in one
 * pass and tests failed() once at the end. Results are cast to single precision both for the cells
 * (writeLimits, writeNumber) and for the request's listeners, so both see the same numbers.
 * EfficiencySweep postpones efficiency-column writes, and every operator dialog goes through
 * ctx.dialogs.
 */
#include "EvaluationCommon.h"
#include "Numbers.h"
#include <cfloat>
#include <cmath>
#include <limits>

namespace orva::eval {

QString divisionByZeroText() { return QStringLiteral("Dělení nulou"); }
QString overflowText() { return QStringLiteral("Přetečení"); }

double Calc::div(double a, double b)
{
    // Once a step has failed, later steps return NaN without touching the recorded text, so the
    // first failure's description is the one shown.
    if (failed())
        return std::numeric_limits<double>::quiet_NaN();
    if (b == 0) {
        failure_ = divisionByZeroText();
        return std::numeric_limits<double>::quiet_NaN();
    }
    return check(a / b);
}

double Calc::sqrt(double a)
{
    if (failed())
        return std::numeric_limits<double>::quiet_NaN();
    // Written as !(a >= 0) so a NaN argument fails too; a negative argument is reported with the
    // overflow text, not a message of its own.
    if (!(a >= 0)) {
        failure_ = overflowText();
        return std::numeric_limits<double>::quiet_NaN();
    }
    return check(std::sqrt(a));
}

double Calc::check(double v)
{
    if (failed())
        return std::numeric_limits<double>::quiet_NaN();
    // The bound is single precision: 1e39 is finite as a double but above FLT_MAX, so it fails
    // here and never reaches a float cell.
    if (!std::isfinite(v) || std::fabs(v) > double(FLT_MAX)) {
        failure_ = overflowText();
        return std::numeric_limits<double>::quiet_NaN();
    }
    return v;
}

RowRange planchetRows(const SampleTable &table)
{
    return {1, table.rowCount() - 1};
}

EfficiencySweep::EfficiencySweep(SampleTable &table, RowRange rows, int column, QStringList keepingCodes)
    : table_(table), rows_(rows), column_(column), keeping_(std::move(keepingCodes)), reached_(rows.first - 1)
{
}

EfficiencySweep::~EfficiencySweep()
{
    // Without any fill() call there is no text and no cell is written at all.
    if (!text_)
        return;
    // Rows up to the last standard were reached before it; rows past the last one reached were
    // never read.
    for (int r = rows_.first; r <= filledAt_; ++r)
        write(r);
    // Rows after the last standard, up to the last reached row, were already written by reach().
    // Example: rows 1 to 10, standard at 3, last reached 6: this writes 1 to 3, then 7 to 10.
    for (int r = std::max(reached_ + 1, filledAt_ + 1); r <= rows_.last; ++r)
        write(r);
}

void EfficiencySweep::fill(int row, const QString &text)
{
    text_ = text;
    filledAt_ = row;
}

void EfficiencySweep::reach(int row)
{
    if (text_ && row > filledAt_)
        write(row);
    reached_ = row;
}

void EfficiencySweep::write(int row)
{
    table_.setText(row, column_, keeping_.contains(table_.code(row)) ? *text_ : QString());
}

RowCounts readCounts(const SampleTable &table, int row, int countColumn)
{
    RowCounts c;
    c.code = table.code(row);
    // t comes from column 4 and n from column 5; N comes from the column the caller names.
    const double t = TextToNumber(table.text(row, 4));
    const double n = TextToNumber(table.text(row, 5));
    // Out-of-range texts read as 0 rather than wrapping round.
    c.t = std::fabs(t) < 2147483647.0 ? int(roundHalfEven(t)) : 0;
    // An out-of-range time, read as 0 above, therefore also ends up as 1.
    if (c.t == 0)
        c.t = 1;
    c.n = std::fabs(n) < 32767.0 ? int(roundHalfEven(n)) : 0;
    c.N = TextToNumber(table.text(row, countColumn));
    return c;
}

void Background::add(const RowCounts &c)
{
    Nb += c.N;
    Tb += c.T();
    any = true;
}

Constants constantsFor(const MethodTraits &tr, const AutomatConfig &cfg)
{
    Constants c;
    const double qa = cfg.quantileAlpha, qb = cfg.quantileBeta;
    // The quantiles always come as a swapped pair: traits with an alpha NVA quantile take
    // quantileAlpha for NVA and quantileBeta for NDA, other traits the reverse.
    c.qV = tr.nvaQuantile == Quantile::Alpha ? qa : qb;
    c.qD = tr.nvaQuantile == Quantile::Alpha ? qb : qa;
    // uncertaintyEntry counts from 1: entry 1 reads methodUncertainty[0]; entry 0, or one past the
    // end of the list, gives s = 0.
    const int i = tr.uncertaintyEntry - 1;
    c.yield = cfg.chemicalYield;
    c.s = (i >= 0 && i < int(cfg.methodUncertainty.size())) ? cfg.methodUncertainty[size_t(i)] : 0.0;
    return c;
}

std::optional<Limits> activityAndLimits(const LimitInputs &in, const Constants &c, const MethodTraits &tr)
{
    // ChemicalYield is applied here, where each method's traits say, never in the method units.
    const double KA = in.KA * (tr.yieldInActivity ? c.yield : 1.0);
    const double KL = in.KL * (tr.yieldInActivity ? c.yield : 1.0);
    const double KU = in.KU * (tr.yieldInUncertainty ? c.yield : 1.0);
    Calc calc;
    Limits l;
    // Example with all K = 1, N = 100, T = 1000, Nb = 50, Tb = 1000, qV = qD = 1.645: A = 0.1 −
    // 0.05 = 0.05; NVA = 1.645 · √100 / 1000 = 0.01645; NDA = 1.645² / 1000 + 0.0329 ≈ 0.0356.
    const double R = calc.check(calc.div(in.N, in.T) - calc.div(in.Nb, in.Tb));
    l.A = calc.div(R, KA);
    // After a failure A is NaN and the comparison is false, so the NaN stays; U below is computed
    // from the clamped A.
    if (tr.negativeActivityToZero && l.A < 0)
        l.A = 0;
    l.NVA = calc.div(c.qV * calc.sqrt(in.Nb * (1 + calc.div(in.Tb, in.T))), calc.check(KL * in.Tb));
    l.NDA = calc.check(calc.div(c.qD * c.qD, calc.check(KL * in.T)) + 2 * l.NVA);
    const double counting = calc.div(in.N, in.T * in.T) + calc.div(in.Nb, in.Tb * in.Tb);
    l.U = calc.sqrt(calc.check((c.s * l.A) * (c.s * l.A) + calc.div(counting, calc.check(KU * KU))));
    // One test covers every step, because each Calc call after the first failure only returns NaN.
    if (calc.failed())
        return std::nullopt;
    return l;
}

bool reportsPerStandard(const AutomatConfig &cfg)
{
    return !cfg.reportPerStandard;
}

static bool storable(double v)
{
    return std::isfinite(v) && std::fabs(v) <= double(FLT_MAX);
}

QString formatStored(double value, const char *pattern)
{
    return formatSingle(float(value), QString::fromLatin1(pattern));
}

bool writeNumber(SampleTable &table, int row, int column, double value, const char *pattern)
{
    if (!storable(value))
        return false;
    table.setText(row, column, formatStored(value, pattern));
    return true;
}

bool writeLimits(SampleTable &table, int row, const ResultColumns &cols, const Limits &l,
                 const MethodTraits &tr, const AutomatConfig &cfg)
{
    // All four values are tested before any cell is written, so a row never gets only part of its
    // results.
    if (!storable(l.A) || !storable(l.NVA) || !storable(l.NDA) || !storable(l.U))
        return false;
    // Compared as stored, so the cell never contradicts the numbers beside it.
    const float A = float(l.A), NVA = float(l.NVA), NDA = float(l.NDA);
    QString aText = formatStored(A, "0.000E+00");
    // NdaAsLimit and NvaText replace A only when reportsPerStandard holds; RadiumNda replaces it
    // whenever NDA exceeds A, whatever the configuration says.
    switch (tr.belowLimit) {
    case BelowLimitRule::NdaAsLimit:
        if (reportsPerStandard(cfg) && NDA > A)
            aText = QStringLiteral("< ") + formatStored(NDA, "0.00E+00");
        break;
    case BelowLimitRule::NvaText:
        if (reportsPerStandard(cfg) && NVA > A)
            aText = QStringLiteral("< NVA");
        break;
    case BelowLimitRule::RadiumNda:
        if (NDA > A)
            aText = QStringLiteral(" < NDA ");
        break;
    case BelowLimitRule::Never:
        break;
    }
    table.setText(row, cols.A, aText);
    table.setText(row, cols.NVA, formatStored(NVA, "0.000E+00"));
    table.setText(row, cols.NDA, formatStored(NDA, "0.000E+00"));
    table.setText(row, cols.U, formatStored(tr.absoluteUncertainty ? std::fabs(l.U) : l.U, tr.uncertaintyPattern));
    return true;
}

void reportSampleBasis(const EvaluationRequest &req, int row, const LimitInputs &in, const Constants &c,
                       const MethodTraits &tr, const Limits &l)
{
    if (!req.sampleBasis)
        return;
    SampleBasis b;
    b.row = row;
    b.grossCounts = in.N;
    b.grossTime = in.T;
    b.backgroundCounts = in.Nb;
    b.backgroundTime = in.Tb;
    // Applies the same yield rule as KA in activityAndLimits, so the listener gets the factor that
    // A was divided by.
    b.factor = in.KA * (tr.yieldInActivity ? c.yield : 1.0);
    b.relativeUncertainty = c.s;
    b.quantileNva = c.qV;
    b.quantileNda = c.qD;
    // As stored in the cells.
    b.activity = float(l.A);
    b.nva = float(l.NVA);
    b.nda = float(l.NDA);
    b.uncertainty = float(tr.absoluteUncertainty ? std::fabs(l.U) : l.U);
    b.traits = tr.name;
    req.sampleBasis(b);
}

void reportStandardEfficiency(const EvaluationRequest &req, int row, const RowCounts &standard, double Nb,
                              double Tb, double activity, double efficiency)
{
    if (!req.standardEfficiency)
        return;
    req.standardEfficiency({row, standard.N, standard.T(), Nb, Tb, activity, efficiency});
}

void notify(AppContext &ctx, const QString &text, const QString &title, MsgIcon icon)
{
    ctx.dialogs->notice(text, title, icon);
}

bool askYesNo(AppContext &ctx, const QString &text, const QString &title)
{
    // Any answer other than No counts as yes.
    return ctx.dialogs->message(text, title, MsgIcon::Warning, MsgButtons::YesNo) != MsgResult::No;
}

void ShowTimedNotice(AppContext &ctx, const QString &text, int seconds)
{
    // The dialog seam shows the notice, lets events run for the seconds given and closes it.
    ctx.dialogs->timedNotice(text, seconds);
}

void showEvaluationError(AppContext &ctx, const QString &failure)
{
    notify(ctx, QStringLiteral("Chyba při vyhodnocení výsledků\r") + failure, QStringLiteral("Chyba"), MsgIcon::Error);
}

QString joinLines(const QStringList &lines)
{
    return lines.join(QChar(13));
}

bool EfficiencyCheckMessage(AppContext &ctx, const MethodTraits &tr, const QString &measuredText,
                            double measured, const QString &configuredText, double configured)
{
    const QString text = joinLines({QStringLiteral("Pozor"),
                                    measuredText + formatStored(measured, "###0.0000"),
                                    configuredText + formatStored(configured, "###0.0000"),
                                    QStringLiteral("Měření pokračuje.")});
    const bool wait = tr.alphaFlag ? ctx.state.cfg.waitForOperatorAlpha : ctx.state.cfg.waitForOperator;
    if (!wait) {
        // Without waiting, the text is shown for five seconds and the series goes on.
        ShowTimedNotice(ctx, text, 5);
        return true;
    }
    if (askYesNo(ctx, text, QStringLiteral("Pozor")))
        return true;
    // No: the series is abandoned.
    ctx.services.applyMenuState(MenuMode::Ready);
    ctx.status->setBusyCursor(false);
    ctx.state.runState = RunState::Idle;
    return false;
}

} // namespace orva::eval
