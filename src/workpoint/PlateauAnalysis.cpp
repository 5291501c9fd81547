/*
 * Finds the working point of a plateau curve. fitPlateau slides a least-squares line (FitLine)
 * across windows of points, takes the flattest positive slope, and widens that window to every
 * point within 10 % of its line. AnalysePlateau reads the model's voltages and counts and runs
 * that fit. It turns counts into efficiencies against the selected standard's current activity and
 * moves the middle point at an efficiency break. It then fills the slope column, chart series,
 * marker bar and report, and writes into the standard record only when the offer is accepted. The
 * guard voltage is read from the same model's secondary columns.
 */
#include "PlateauAnalysis.h"
#include "AppContext.h"
#include "ConfigFile.h"
#include "Numbers.h"
#include "PlateauRange.h"
#include "PlateauReset.h"
#include "StandardDecay.h"
#include <cmath>
#include <vector>

namespace orva {

namespace {

constexpr float SmallestSlopeStart = 1000000;
constexpr float HighestCentreVolts = 2700;   // non-beta methods
constexpr float WideningTolerance = 10;      // per cent of the line
constexpr float EfficiencyTolerance = 10;    // per cent
constexpr int BreakOffset = 3;               // points above the efficiency break
constexpr int LeastCount = 5;                // counts two neighbours must exceed to start the search

// The relative deviation test of the widening. A line at or below zero is no plateau there (its
// relative deviation would come out negative and pass any tolerance).
bool withinLine(float count, float line)
{
    // The negated test also rejects a NaN line, which a plain `line <= 0` would let through.
    if (!(line > 0))
        return false;
    // Example: a line of 1000 and a count of 1080 deviate by 8 % and pass; a count of 1120
    // deviates by 12 % and fails.
    return std::fabs(count - line) / line * 100.0f <= WideningTolerance;
}

const QString Cr = QStringLiteral("\r");
const QString Tab = QStringLiteral("\t");

QString methodName(int method)
{
    // Method numbers below 1 get a fixed word instead of a number.
    return method < 1 ? QStringLiteral("nedefinovaná") : QString::number(method);
}

// Builds the text shown before storing, with lines separated by CR. It holds the plateau's start,
// end and length, the voltage and efficiency at k, and the relative slope. The guard voltage is
// added only when guard is set. The text ends with the question whether the results go into the
// configuration.
QString reportText(const PlateauArray &u, const PlateauArray &e, int start, int end, int k, float relativeSlope,
                   bool guard, int guardHv, int method)
{
    auto v = [](float x) { return formatSingle(x, QStringLiteral("####0")); };
    QString t = QStringLiteral("Parametry plata:") + Cr + Cr;
    t += QStringLiteral("Počátek plata") + Tab + ": " + v(u[start]) + QStringLiteral("  [V] ") + Cr;
    t += QStringLiteral("Konec plata") + Tab + ": " + v(u[end]) + QStringLiteral("  [V] ") + Cr;
    // The same difference is what AnalysePlateau stores as the record's plateau length.
    t += QStringLiteral("Délka plata") + Tab + ": " + v(u[end] - u[start]) + QStringLiteral("  [V] ") + Cr;
    t += QStringLiteral("VN  plata") + Tab + Tab + ": " + v(u[k]) + QStringLiteral("  [V] ") + Cr;
    t += QStringLiteral("Stoupání plata") + Tab + ": " + formatSingle(relativeSlope, QStringLiteral("#0.0000")) +
         QStringLiteral("  [%]") + Cr;
    t += QStringLiteral("Účinnost") + Tab + Tab + ": " + formatSingle(e[k], QStringLiteral("#0.0000")) +
         QStringLiteral("  [1/(Bq.s)]");
    if (guard)
        t += Cr + QStringLiteral("VN ved.detektoru") + Tab + ": " + formatNumber(guardHv, QStringLiteral("####0")) +
             QStringLiteral("  [V] ");
    // Which method's rules (fit window, short plateau, guard voltage) the analysis followed.
    t += Cr + QStringLiteral("Analyzováno pro metodu") + Tab + ": " + methodName(method);
    t += Cr + Cr + QStringLiteral("Chcete vypočítané parametry zapsat do CFG ?");
    return t;
}

// The guard voltage from the secondary columns: the row before the first row after row 1 whose
// count reaches the test rate; 0 when none does.
int16_t guardFromTable(const AppContext &ctx, PlateauModel &model)
{
    const AppState &s = ctx.state;
    // The title is set with a zero voltage first, so a non-positive test time returns with that
    // title shown.
    model.setChartTitle(QStringLiteral("Vedlejší kanál : ") + QStringLiteral(" 0") + QStringLiteral(" [V]"));
    const int time = s.cfg.secondaryTestTime;
    if (time <= 0)
        return 0;
    // Example: a test rate of 500 imp/min over 30 s gives a threshold of 250 counts.
    const double threshold = guardCountThreshold(s.cfg);
    // Row 1 is never a candidate, so r - 1 is at least 1. When no row reaches the threshold, the
    // loop ends with r = PlateauCapacity + 1.
    int r = 1;
    for (; r <= PlateauCapacity; ++r)
        if (r > 1 && double(TextToNumber(model.text(r, ColGuardCount))) >= threshold)
            break;
    int16_t guard = 0;
    // Example: if row 7 is the first to reach 250 counts, the guard is row 6's voltage, rounded
    // half-even.
    if (r <= PlateauCapacity)
        guard = int16_t(roundHalfEven(double(TextToNumber(model.text(r - 1, ColGuardHv)))));
    // When nothing is found, r - 1 is the last row, so the title shows that row's count next to a
    // zero voltage.
    model.setChartTitle(QStringLiteral("    Vedlejší kanál : ") + leadingBlank(int(guard)) +
                        QStringLiteral(" [V] / N : ") + model.text(r - 1, ColGuardCount) +
                        QStringLiteral("  [Imp]  /  t : ") + formatNumber(time, QStringLiteral("00")) +
                        QStringLiteral(" s     "));
    return guard;
}

} // namespace

void FitLine(const PlateauArray &u, const PlateauArray &n, float &intercept, float &slope, int from, int to)
{
    const int count = to - from + 1;
    // An empty range returns before the zeroing, so the caller's previous intercept and slope
    // survive.
    if (count <= 0)
        return;
    intercept = 0;
    slope = 0;
    if (from < 1 || to > PlateauCapacity)
        return;
    float sx = 0, sxx = 0, sy = 0, sxy = 0;
    for (int i = from; i <= to; ++i) {
        sx += u[i];
        sxx += u[i] * u[i];
        sy += n[i];
        sxy += u[i] * n[i];
    }
    const float fn = float(count);
    // Normal equations for N = slope·U + intercept. Example: (1000,100), (1050,110), (1100,120)
    // give d = 15000, slope 0.2 and intercept −100. When d is 0 (a single point, or all voltages
    // equal), both results stay 0.
    const float d = fn * sxx - sx * sx;
    if (d != 0) {
        intercept = (sxx * sy - sx * sxy) / d;
        slope = (fn * sxy - sx * sy) / d;
    }
}

int fitWindowVolts(int detector, int method)
{
    if (detector == DetectorScintillation)
        return 120;
    if (detector == DetectorProportional)
        return methodIn(method, {5, 7, 8, 13, 15, 17}) ? 300 : 250;
    return 150;
}

int shortPlateauVolts(int detector, int method)
{
    if (detector == DetectorScintillation)
        return 120;
    // These lists differ from fitWindowVolts: methods 8 and 13 get 300 V there but 250 V here, and
    // method 14 the reverse.
    if (detector == DetectorProportional)
        return methodIn(method, {5, 7, 14, 15, 17}) ? 300 : 250;
    return 150;
}

bool isBetaPlateauMethod(int method) { return methodIn(method, {5, 7, 12, 14, 15, 17, 25, 44}); }

bool hasGuardResult(int method) { return methodIn(method, {5, 7, 12, 25, 27}); }

double guardCountThreshold(const AutomatConfig &cfg)
{
    return double(cfg.secondaryTestRate) * double(cfg.secondaryTestTime) / 60.0;
}

PlateauFit fitPlateau(const PlateauArray &u, const PlateauArray &n, int plateauStep, int detector, int method)
{
    PlateauFit fit;
    // A step of 0 or less gives d = 0. Each window from c+1 to c−1 is then empty, the slope stays
    // 0, and the result is NoPositiveSlope.
    const int t = plateauStep > 0 ? fitWindowVolts(detector, method) / plateauStep : 0;
    const int d = t / 2;
    fit.halfWidth = d;

    // o is the last point with a positive count; it stays PlateauCapacity when there is none.
    int o = PlateauCapacity;
    for (int i = PlateauCapacity; i >= 1; --i)
        if (n[i] > 0) {
            o = i;
            break;
        }
    // a is the first point where both it and its neighbour exceed LeastCount; it stays 1 when
    // there is none.
    int a = 1;
    for (int i = 1; i <= PlateauCapacity - 1; ++i)
        if (n[i] > LeastCount && n[i + 1] > LeastCount) {
            a = i;
            break;
        }
    // If there is no usable counting region, the whole table is searched, keeping d points clear
    // at each end.
    if (a >= o) {
        a = d + 1;
        o = PlateauCapacity - 1 - d;
    }

    struct Window {
        float slope, intercept;
        int centre;
    };
    std::vector<Window> windows;
    float intercept = 0, slope = 0;   // kept from one window to the next, as FitLine leaves them
    // A window spans c−d+1..c+d−1, which is 2d−1 points. The centre range keeps every window
    // inside a+1..o−1.
    for (int c = d + a; c <= o - d; ++c) {
        if (c < 1 || c > PlateauCapacity)
            continue;
        FitLine(u, n, intercept, slope, c - d + 1, c + d - 1);
        // Every fitted centre records its slope for the slope column, including non-positive ones.
        // Only positive slopes become candidates.
        fit.windowSlope[size_t(c)] = slope;
        if (slope > 0)
            windows.push_back({slope, intercept, c});
    }
    if (windows.empty()) {
        fit.outcome = PlateauFit::NoPositiveSlope;
        return fit;
    }

    float f = SmallestSlopeStart, g = 0;
    int m = 0;
    const bool beta = isBetaPlateauMethod(method);
    for (const Window &w : windows)
        if (w.slope <= f && (beta || u[size_t(w.centre)] <= HighestCentreVolts)) {   // ties: the later one
            f = w.slope;
            g = w.intercept;
            m = w.centre;
        }
    fit.slope = f;
    fit.intercept = g;
    fit.centre = m;

    int start = m - d;
    // The ends start at the chosen centre ± d, with the upper end capped at the last point.
    int end = qMin(m + d, PlateauCapacity);
    fit.start = start;
    fit.end = end;
    if (start >= end) {
        fit.outcome = PlateauFit::StartNotBelowEnd;
        return fit;
    }
    int lowest = 0;
    // The scan runs down to point 1 without stopping, so the lowest passing point wins even if
    // points between it and start fail.
    for (int i = start; i >= 1; --i)
        if (withinLine(n[size_t(i)], fit.line(u[size_t(i)])))
            lowest = i;
    if (lowest > 0 && lowest < start)
        start = lowest;
    int highest = 0;
    // Upward likewise: the highest passing point becomes the end, whatever gaps lie between.
    for (int k = qMax(end, 1); k <= PlateauCapacity; ++k)
        if (withinLine(n[size_t(k)], fit.line(u[size_t(k)])))
            highest = k;
    if (highest > end)
        end = highest;
    fit.start = start;
    fit.end = end;
    // Example: ends 10 and 25 give a working index of 10 + 15/2 = 17.
    fit.workingIndex = start + (end - start) / 2;
    fit.outcome = fit.workingIndex <= 0 ? PlateauFit::NoWorkingIndex : PlateauFit::Found;
    return fit;
}

int pointSpacing(const PlateauArray &u)
{
    // The first adjacent pair with both voltages positive sets the step, rounded half-even.
    // Example: 1000.4 V and 1050.4 V give 50.
    for (int i = 1; i < PlateauCapacity; ++i)
        if (u[size_t(i)] > 0 && u[size_t(i + 1)] > 0)
            return int(roundHalfEven(double(u[size_t(i + 1)] - u[size_t(i)])));
    return 0;
}

int efficiencyCheckedIndex(const PlateauArray &efficiency, int k, int start)
{
    const float v = efficiency[size_t(k)];
    // A non-positive or NaN efficiency at k leaves k unchanged, because it would be the divisor
    // below.
    if (!(v > 0))
        return k;
    // The walk starts at k itself, where the deviation is 0. Example: e[k] = 0.30 and k = 20; if
    // e[14] = 0.26 (13 %) is the first break, k becomes 17. A break just below k can move it above
    // k.
    for (int l = k; l >= qMax(start, 1); --l)
        if (std::fabs(efficiency[size_t(l)] - v) / v * 100.0f >= EfficiencyTolerance)
            return qMin(l + BreakOffset, PlateauCapacity);
    return k;
}

PlateauAnalysis AnalysePlateau(AppContext &ctx, PlateauModel &model, bool offer)
{
    AppState &s = ctx.state;
    UserDialogs &ui = *ctx.dialogs;
    PlateauAnalysis out;
    // Beta-alfa plateaus are refused outright; the result keeps found = false.
    if (s.cfg.currentMethod == MethodBetaAlfa) {
        ui.notice(QStringLiteral("POZOR, v této metodě nelze analyzovat plata, VN se stanovuje u metod BETA a ALFA samostatně."),
                  QString(), MsgIcon::Warning);
        return out;
    }
    // MeasureTime divides the counts when efficiencies are formed, so it is kept at 1 or more.
    if (s.measureTime < 1)
        s.measureTime = 1;
    PlateauArray u{}, n{};
    for (int i = 1; i <= PlateauCapacity; ++i) {
        u[size_t(i)] = model.point(i).mainHv;
        n[size_t(i)] = model.point(i).mainCount;
    }
    model.setText(0, ColMainCount, QStringLiteral("N[Imp]"));

    // The plateau's own method and the spacing of its own points, not those configured now: the
    // fit window in points depends on both.
    const int method = model.method().value_or(s.cfg.currentMethod);
    const int spacing = pointSpacing(u);
    // The configured step is used only when the table has no two adjacent positive voltages.
    const int step = spacing > 0 ? spacing : s.plateauStep;
    out.method = method;
    out.step = step;
    const PlateauFit fit = fitPlateau(u, n, step, s.cfg.detector, method);
    for (int c = 1; c <= PlateauCapacity; ++c) {
        const auto &slope = fit.windowSlope[size_t(c)];
        // Centres that were never fitted get an empty cell.
        model.setText(c, ColSlope, slope ? formatSingle(*slope, QStringLiteral("##0.000000")) : QString());
    }
    const QString notFound = QStringLiteral("Pracovní bod nebyl stanoven !");
    if (fit.outcome == PlateauFit::NoPositiveSlope) {
        ui.notice(notFound, QString(), MsgIcon::Error);
        return out;
    }
    // From here the working-point efficiency holds the fit slope, even if a later step gives up.
    // Only a full run replaces it with the efficiency at k.
    s.wpEfficiency = fit.slope;
    s.wpIntercept = fit.intercept;
    if (fit.outcome == PlateauFit::StartNotBelowEnd) {
        ui.notice(QStringLiteral("Pracovní bod nelze stanovit !"), QString(), MsgIcon::Error);
        return out;
    }
    if (fit.outcome == PlateauFit::NoWorkingIndex) {
        ui.notice(notFound, QString(), MsgIcon::Error);
        return out;
    }
    const int start = fit.start, end = fit.end;
    int k = fit.workingIndex;
    out.start = start;
    out.end = end;
    out.startHv = u[size_t(start)];
    out.endHv = u[size_t(end)];

    for (int l = 1; l <= PlateauCapacity; ++l) {
        // The fitted line is drawn only between the plateau ends and is 0 elsewhere. The marker is
        // cleared and set again once k is final.
        model.setValue(SeriesLine, l, l >= start && l <= end ? fit.line(u[size_t(l)]) : 0.0f);
        model.setValue(SeriesMarker, l, std::nullopt);
        model.setValue(SeriesCounts, l, n[size_t(l)]);
    }

    // The line's count at the middle point is the reference for the relative slope. Example: slope
    // 0.2 at 2000 counts gives 0.01 %. A non-positive value is replaced by 1 so the division stays
    // finite.
    s.standardCounts = fit.line(u[size_t(k)]);
    if (!(s.standardCounts > 0))
        s.standardCounts = 1;
    const float relativeSlope = fit.slope / s.standardCounts * 100.0f;
    out.relativeSlope = relativeSlope;

    int record = s.selectedStandard;
    // The operator is asked only when no standard 1..6 is selected. A cancelled or empty answer
    // ends the analysis, and numbers outside the range become 1. The choice is kept in
    // SelectedStandard.
    if (record < 1 || record > 6) {
        const std::optional<QString> answer =
            ui.inputBox(QStringLiteral("Zadejte číslo nuklidu (1 až 6)."), QStringLiteral("Číslo nuklidu"), QStringLiteral("1"));
        if (!answer || answer->isEmpty())
            return out;
        record = int(roundHalfEven(double(TextToNumber(*answer))));
        if (record < 1 || record > 6)
            record = 1;
        s.selectedStandard = int16_t(record);
    }
    StandardRecord &rec = s.cfg.standards[size_t(record - 1)];
    const std::optional<double> now = activityNow(rec, analysisHalfLifeDays(record), ctx.clock->now().date());
    // A missing or non-positive current activity stops the analysis before any efficiency is
    // formed.
    if (!now || !(*now > 0)) {
        ui.notice(QStringLiteral("Aktivita etalonu není zadána !"),
                  QStringLiteral("Nuklid : ") + formatNumber(record, QStringLiteral("0")), MsgIcon::Error);
        return out;
    }
    const float activity = float(*now);
    const float perBq = countsPerDecay(record) * activity * 1000.0f;
    PlateauArray e{};
    // Efficiency = count rate / perBq. Example: 6000 counts over 60 s is 100/s; with perBq = 500
    // that gives 0.2.
    for (int i = 1; i <= PlateauCapacity; ++i)
        e[size_t(i)] = n[size_t(i)] / float(s.measureTime) / perBq;
    k = efficiencyCheckedIndex(e, k, start);
    out.workingIndex = k;

    model.setValue(SeriesMarker, k, n[size_t(k)]);
    s.foundWorkingPoint = int16_t(roundHalfEven(double(u[size_t(k)])));
    s.wpCounts = n[size_t(k)];
    model.setFootnote(QStringLiteral("U = ") + formatSingle(u[size_t(k)], QStringLiteral("####")) + QStringLiteral(" V    "));
    model.setYTitle(QStringLiteral("N[imp] za t=") + formatNumber(s.measureTime, QStringLiteral("##0")) + QStringLiteral(" s"));

    // A short plateau only warns; the analysis goes on.
    if (u[size_t(end)] - u[size_t(start)] <= float(shortPlateauVolts(s.cfg.detector, method)))
        ui.notice(QStringLiteral("POZOR, délka plata je příliš malá, kontaktujte firmu TAREX."), QStringLiteral("Trasa č.:"),
                  MsgIcon::Warning);

    const bool guard = hasGuardResult(method);
    // Only guard-result methods read the secondary columns, which also retitles the chart. Other
    // methods report 0.
    out.guardHv = guard ? guardFromTable(ctx, model) : int16_t(0);

    const QString report = reportText(u, e, start, end, k, relativeSlope, guard, out.guardHv, method);

    PlateauMarkerBar bar = model.marker();
    bar.left = QStringLiteral(" ") + leadingBlank(double(u[size_t(start)])) + QStringLiteral(" V");
    bar.right = leadingBlank(double(u[size_t(end)])) + QStringLiteral(" V  ");
    bar.middle = QStringLiteral("Změna pracovního napětí");
    bar.panelVisible = true;
    model.setMarker(bar);
    setPlateauMarkerRange(ctx, model, start, end, k);

    // Offered results change the record and the guard voltage only on "Ano"; a plainly wrong
    // efficiency is never stored.
    if (offer && ui.message(report, QString(), MsgIcon::Information, MsgButtons::YesNo, 1) == MsgResult::Yes
        && efficiencyStorable(ctx, e[size_t(k)])) {
        // GuardHv is set before the record, so secondaryHv copies the analysed guard voltage.
        s.cfg.guardHv = out.guardHv;
        rec.efficiency = e[size_t(k)];
        rec.plateauLength = u[size_t(end)] - u[size_t(start)];
        rec.relativeSlope = relativeSlope;
        rec.mainHv = int16_t(roundHalfEven(double(u[size_t(k)])));
        rec.secondaryHv = s.cfg.guardHv;
        writeConfig(ctx);
        out.stored = true;
    } else if (!offer) {
        s.cfg.guardHv = out.guardHv;
    }
    // Whether or not anything was stored, these replace the fit slope set earlier with the values
    // at the final k.
    s.wpEfficiency = e[size_t(k)];
    s.wpCounts = n[size_t(k)];
    out.found = true;
    return out;
}

} // namespace orva
