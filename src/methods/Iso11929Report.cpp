/*
 * Builds the table the ISO 11929 view shows, prints and exports: a header row, then one row per
 * sample of the method's quiet evaluation, in the order the evaluation gives them. Each row copies
 * the method's planchet, code, sample number, A, NVA, NDA and U. When characteristicLimits accepts
 * the row's inputs, the row adds the ISO limits, and, if the row's kind has a target, whether y#
 * meets it and the least counting time for it. The report also records the rows that missed their
 * target, the evaluation's messages and whether evaluation left every cell unchanged.
 */
#include "Iso11929Report.h"
#include "Iso11929.h"
#include "Iso11929Plan.h"
#include "Numbers.h"
#include "QuietEvaluation.h"

namespace orva {

using namespace isoreport;

namespace {

bool sameCells(const SampleTable &a, const SampleTable &b)
{
    // A different shape counts as a change.
    if (a.rowCount() != b.rowCount() || a.columnCount() != b.columnCount())
        return false;
    for (int r = 0; r < a.rowCount(); ++r)
        for (int c = 0; c < a.columnCount(); ++c)
            if (a.text(r, c) != b.text(r, c))
                return false;
    return true;
}

QString number(double v)
{
    // Every number takes three decimals in exponent form.
    return formatNumber(v, QStringLiteral("0.000E+00"));
}

void buildHeader(SampleTable &t, const QString &unit)
{
    // The unit goes only on A, NVA, NDA, U and y.
    const QString u = unit.isEmpty() ? QString() : QStringLiteral(" [%1]").arg(unit);
    const struct {
        Column column;
        QString header;
        int width;
    } columns[] = {
        {Planchet, QStringLiteral("č."), 500},
        {Code, QStringLiteral("Kód"), 500},
        {SampleNumber, QStringLiteral("Číslo vzorku"), 1100},
        {MethodA, QStringLiteral("A") + u, 1100},
        {MethodNva, QStringLiteral("NVA") + u, 1100},
        {MethodNda, QStringLiteral("NDA") + u, 1100},
        {MethodU, QStringLiteral("U") + u, 1100},
        {Y, QStringLiteral("y") + u, 1100},
        {UY, QStringLiteral("u(y)"), 1100},
        {DecisionThreshold, QStringLiteral("y*"), 1100},
        {DetectionLimit, QStringLiteral("y#"), 1100},
        {Best, QStringLiteral("ŷ"), 1100},
        {UBest, QStringLiteral("u(ŷ)"), 1100},
        {Lower, QStringLiteral("dolní mez"), 1100},
        {Upper, QStringLiteral("horní mez"), 1100},
        {Target, QStringLiteral("cíl y#"), 900},
        {TargetMet, QStringLiteral("cíl splněn"), 900},
        {PlannedTime, QStringLiteral("čas pro cíl [s]"), 1100},
    };
    for (const auto &c : columns) {
        t.setText(0, c.column, c.header);
        t.setColumnWidth(c.column, c.width);
        // Alignment follows the Column enum's order: columns up to SampleNumber are left-aligned,
        // the rest right-aligned.
        t.setAlignment(c.column, c.column <= SampleNumber ? CellAlign::Left : CellAlign::Right);
    }
}

} // namespace

Iso11929Report iso11929Report(const MethodDescription &method, const SampleTable &table, const AutomatConfig &cfg,
                              const DetectionTargets &targets)
{
    Iso11929Report report;
    const EvaluationRecord record = evaluateQuietly(method.evaluate, table, cfg);
    report.messages = record.messages;
    // The table counts as up to date only if evaluating it changed no cell's text.
    report.tableUpToDate = sameCells(record.evaluated, table);
    report.unit = activityUnit(method);

    SampleTable &t = report.table;
    // Rows whose inputs give no limits keep only their method columns. Cells after those stay
    // empty.
    t.resize(int(record.samples.size()) + 1, ColumnCount);
    buildHeader(t, report.unit);
    const QList<int> uncounted = uncountedBackgroundRows(method.methodId, table);
    int out = 1;
    for (const auto &[row, basis] : record.samples) {
        report.rows << row;
        // These are overwritten for each sample, so the report keeps the last sample's values.
        report.kAlpha = basis.quantileNva;
        report.kBeta = basis.quantileNda;
        report.relativeUncertainty = basis.relativeUncertainty;
        t.setText(out, Planchet, table.text(row, 0));
        t.setText(out, Code, table.text(row, 1));
        t.setText(out, SampleNumber, table.text(row, 2));
        t.setText(out, MethodA, number(basis.activity));
        t.setText(out, MethodNva, number(basis.nva));
        t.setText(out, MethodNda, number(basis.nda));
        t.setText(out, MethodU, number(basis.uncertainty));
        const iso11929::Inputs inputs = iso11929::inputsOf(basis);
        if (const auto l = iso11929::characteristicLimits(inputs)) {
            t.setText(out, Y, number(l->y));
            t.setText(out, UY, number(l->u));
            t.setText(out, DecisionThreshold, number(l->decisionThreshold));
            // When no y# exists (k_{1−β} · u_rel(w) ≥ 1), the cell reads "není".
            t.setText(out, DetectionLimit, l->detectionLimit ? number(*l->detectionLimit) : QStringLiteral("není"));
            t.setText(out, Best, number(l->best));
            t.setText(out, UBest, number(l->bestUncertainty));
            t.setText(out, Lower, number(l->lower));
            t.setText(out, Upper, number(l->upper));
            if (const std::optional<double> target = targets.forRow(basis)) {
                const bool met = targetMet(l->detectionLimit, *target);
                t.setText(out, Target, number(*target));
                t.setText(out, TargetMet, met ? TargetMetText : TargetMissedText);
                // missed stores the report-table row, counting the header row.
                if (!met)
                    report.missed << out;
                const iso11929::TimePlan plan = iso11929::leastCountingTime(inputs, *target);
                // An uncounted background takes precedence over the computed plan. After it comes
                // the reachable time in whole seconds, then the unreachable text.
                t.setText(out, PlannedTime, backgroundUncounted(basis, uncounted) ? UncountedBackgroundText
                                            : plan.reachable ? formatNumber(double(plan.seconds), QStringLiteral("0"))
                                                             : UnreachableText);
            }
        }
        ++out;
    }
    return report;
}

} // namespace orva
