/*
 * Turns a method table into records for a laboratory information system. limsRecords evaluates a
 * copy of the table quietly and derives ISO 11929 limits from each sample basis. values then maps
 * a record onto the fixed kColumns order as typed Values, which limsCsv and limsJson serialise,
 * each in its own syntax. exportLimsFromWindow links the steps for a method window: choose a path,
 * confirm an overwrite, build the records, write the file and report the outcome.
 */
#include "LimsExport.h"
#include "AppContext.h"
#include "Files.h"
#include "JsonText.h"
#include "Numbers.h"
#include "NormalDistribution.h"
#include "QuietEvaluation.h"
#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace orva {

namespace {

// values builds its list in this same order, and both writers index it by column up to
// kColumnCount, so a column added here must be added there at the same position.
const char *const kColumns[] = {"planchet", "sample",  "code",   "description", "method", "unit",
                                "y",        "u_y",     "k",      "y_star",      "y_hash", "y_best",
                                "u_best",   "lower",   "upper",  "alpha",       "beta",   "gamma",
                                "detected", "target",  "target_met", "count_time_s"};
constexpr int kColumnCount = int(std::size(kColumns));

// A value of a record: text, a number, or nothing.
struct Value {
    // The kind sets the JSON form: Nothing becomes null, Text a quoted string, and Number its text
    // left bare. In CSV, Nothing becomes an empty field.
    enum Kind { Text, Number, Nothing } kind = Nothing;
    QString text;
    QByteArray csv() const { return kind == Nothing ? QByteArray() : text.toUtf8(); }
};

Value text(const QString &s) { return {Value::Text, s}; }
// NaN and infinities become Nothing, so the JSON output never holds a bare nan or inf.
Value number(double v) { return std::isfinite(v) ? Value{Value::Number, shortestText(v)} : Value{}; }
Value whole(int v) { return {Value::Number, QString::number(v)}; }
Value optionalNumber(const std::optional<double> &v) { return v ? number(*v) : Value{}; }

std::vector<Value> values(const LimsRecord &r)
{
    const iso11929::Limits &l = r.limits;
    // y_star is the decision threshold and y_hash the optional detection limit; detected is 1
    // exactly when y lies above the decision threshold.
    const std::optional<bool> met = r.targetMet();
    return {text(r.planchet),   text(r.sample),      text(r.code),          text(r.description),
            whole(r.method),    text(r.unit),        number(l.y),           number(l.u),
            number(r.k),        number(l.decisionThreshold), optionalNumber(l.detectionLimit),
            number(l.best),     number(l.bestUncertainty), number(l.lower), number(l.upper),
            number(r.alpha),    number(r.beta),      number(r.gamma),       whole(r.detected() ? 1 : 0),
            optionalNumber(r.target), met ? whole(*met ? 1 : 0) : Value{}, number(r.countTime)};
}

// RFC 4180: a field with a comma, a quote, a carriage return or a line feed is quoted, its quotes doubled.
QByteArray csvField(const QByteArray &field)
{
    // A field with none of the four characters passes through unchanged. Otherwise a,"b" becomes
    // "a,""b""".
    if (!field.contains(',') && !field.contains('"') && !field.contains('\r') && !field.contains('\n'))
        return field;
    QByteArray quoted = field;
    quoted.replace("\"", "\"\"");
    return '"' + quoted + '"';
}

} // namespace

std::optional<bool> LimsRecord::targetMet() const
{
    if (!target)
        return std::nullopt;
    return orva::targetMet(limits.detectionLimit, *target);
}

double errorProbability(double quantile)
{
    const float k = float(quantile);
    if (k == 2.326f)
        return 0.01;
    if (k == 1.645f)
        return 0.05;
    if (k == 1.282f)
        return 0.10;
    return normal::cdf(-quantile);
}

LimsExport limsRecords(const MethodDescription &method, const SampleTable &table, const AutomatConfig &cfg,
                       const DetectionTargets &targets)
{
    LimsExport out;
    const EvaluationRecord record = evaluateQuietly(method.evaluate, table, cfg);
    out.messages = record.messages;
    const QString unit = activityUnit(method);
    // Only rows for which the quiet evaluation recorded a sample basis appear, in the order the
    // record holds them; k keeps its default of 1.
    for (const auto &[row, basis] : record.samples) {
        const iso11929::Inputs in = iso11929::inputsOf(basis);
        const auto l = iso11929::characteristicLimits(in);
        if (!l) {
            // The row in the warning is the method table's row; that row gets no record.
            out.warnings << QStringLiteral("row %1: no ISO 11929 limits without positive times and factor K").arg(row);
            continue;
        }
        LimsRecord r;
        r.planchet = table.text(row, 0).trimmed();
        r.code = table.text(row, 1).trimmed();
        r.sample = table.text(row, 2).trimmed();
        r.description = table.text(row, 3).trimmed();
        r.method = method.methodId;
        r.unit = unit;
        r.limits = *l;
        r.alpha = errorProbability(in.kAlpha);
        r.beta = errorProbability(in.kBeta);
        r.gamma = in.gamma;
        r.target = targets.forRow(basis);
        // The counting time is the basis's gross time.
        r.countTime = basis.grossTime;
        out.records.push_back(r);
    }
    return out;
}

// The header line comes first, and each line, the last included, ends with CR LF; an empty list
// yields the header alone.
QByteArray limsCsv(const std::vector<LimsRecord> &records)
{
    QByteArray out;
    for (int c = 0; c < kColumnCount; ++c)
        out += (c ? "," : "") + QByteArray(kColumns[c]);
    out += "\r\n";
    for (const LimsRecord &r : records) {
        const std::vector<Value> v = values(r);
        for (int c = 0; c < kColumnCount; ++c)
            out += (c ? "," : "") + csvField(v[size_t(c)].csv());
        out += "\r\n";
    }
    return out;
}

QByteArray limsJson(const std::vector<LimsRecord> &records)
{
    QByteArray out = "[";
    for (size_t i = 0; i < records.size(); ++i) {
        const std::vector<Value> v = values(records[i]);
        // Each object starts on its own line: two records give "[\n{…},\n{…}\n]\n", while none
        // give "[]\n".
        out += i ? ",\n{" : "\n{";
        for (int c = 0; c < kColumnCount; ++c) {
            const Value &x = v[size_t(c)];
            out += (c ? ",\"" : "\"") + QByteArray(kColumns[c]) + "\":";
            out += x.kind == Value::Nothing ? QByteArray("null")
                   : x.kind == Value::Text  ? jsonString(x.text)
                                            : x.text.toLatin1();
        }
        out += '}';
    }
    out += records.empty() ? "]\n" : "\n]\n";
    return out;
}

LimsFormat limsFormatOf(const QString &path)
{
    // Only the last suffix counts, in any case: "a.JSON" gives Json, "a.txt" gives None.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("csv"))
        return LimsFormat::Csv;
    if (suffix == QLatin1String("json"))
        return LimsFormat::Json;
    return LimsFormat::None;
}

void exportLimsFromWindow(AppContext &ctx, const TableOutput &out)
{
    const QString title = QStringLiteral("Export pro LIMS");
    const QString folder = QDir(ctx.home).filePath(out.method.resultFolder);
    const QString offered = out.resultPath.isEmpty()
                                ? formatDateTime(ctx.clock->now(), QStringLiteral("ddmmhhnn")) + QStringLiteral(".csv")
                                : QFileInfo(out.resultPath).completeBaseName() + QStringLiteral(".csv");
    QString path = ctx.dialogs->saveFile(title, folder, QStringLiteral("CSV (*.csv)|*.csv|JSON (*.json)|*.json"), 1, offered);
    if (path.isEmpty())
        return;
    // The suffix is appended before the existence check, so the overwrite question concerns the
    // file that will actually be written; for example "out.txt" becomes "out.txt.csv".
    if (limsFormatOf(path) == LimsFormat::None)
        path += QStringLiteral(".csv");
    if (QFileInfo::exists(path)
        && ctx.dialogs->message(QStringLiteral("Soubor s tímto jménem již existuje. Chcete jej přepsat ?"),
                                QStringLiteral("Pozor ..."), MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
        return;
    // The evaluation runs only after the overwrite answer, with the current configuration and the
    // method's targets.
    const LimsExport records = limsRecords(out.method, out.table, ctx.state.cfg, DetectionTargets(out.method.methodId, ctx.settings));
    // With no records nothing is written, so an existing file stays as it was.
    if (records.records.empty()) {
        ctx.dialogs->message(QStringLiteral("Tabulka nemá žádný vyhodnocený vzorek (chybí pozadí, časy nebo impulzy?)."), title,
                             MsgIcon::Information);
        return;
    }
    // Any path that is not JSON by its suffix is written as CSV.
    const QByteArray bytes = limsFormatOf(path) == LimsFormat::Json ? limsJson(records.records) : limsCsv(records.records);
    QString error;
    if (!writeFileAtomically(path, bytes, &error)) {
        ctx.dialogs->message(QStringLiteral("Export pro LIMS se nepodařil: ") + error, title, MsgIcon::Error);
        return;
    }
    // Only the number of records is reported; the warnings and messages of the evaluation are not
    // shown here.
    ctx.dialogs->message(QStringLiteral("Výsledky %1 vzorků jsou uloženy v souboru %2.")
                             .arg(records.records.size())
                             .arg(QDir::toNativeSeparators(path)),
                         title, MsgIcon::Information);
}

void installLimsExport(AppContext &ctx, WindowHooks &hooks)
{
    // The hook keeps a reference to ctx, so ctx must outlive the hooks.
    hooks.exportLims = [&ctx](const TableOutput &out) { exportLimsFromWindow(ctx, out); };
}

} // namespace orva
