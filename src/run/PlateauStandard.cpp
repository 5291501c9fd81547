/*
 * Measures a plateau standard row of a series. It resets and shows the plateau view, picks the
 * configured standard record from the row's description, scans the plateau and analyses it for a
 * working point, writes the counts and efficiency into the table, sets the main voltage, searches
 * the guard voltage where the window asks for it, stores the plateau and waits for the voltage to
 * settle. Every early exit goes through one lambda that stores the plateau, unlocks the model and
 * stops the run, so the series always ends with the plateau on disk.
 */
#include "PlateauStandard.h"
#include "AppContext.h"
#include "ConfigFile.h"
#include "Link.h"
#include "HighVoltage.h"
#include "HvSettle.h"
#include "MeasurePlateau.h"
#include "Numbers.h"
#include "PlateauAnalysis.h"
#include "PlateauFile.h"
#include "PlateauModel.h"
#include "PlateauReset.h"
#include "RunDescription.h"
#include "SampleTable.h"
#include "Waits.h"
#include <QDir>
#include <algorithm>

namespace orva {

namespace {

void status(AppContext &ctx, const QString &text)
{
    ctx.status->setStatusText(text);
}

bool stopped(const AppContext &ctx) { return ctx.state.runState == RunState::Stopped; }

// Starts at row 1, so the header row is never written; a row matches only when its trimmed code is
// exactly "VZO".
void writeVzoColumn(SampleTable &table, int column, const QString &text)
{
    for (int row = 1; row < table.rowCount(); ++row)
        if (table.code(row).trimmed() == "VZO")
            table.setText(row, column, text);
}

} // namespace

// The description is upper-cased and cut to 20 characters, but the record names are only
// upper-cased, so a name longer than 20 characters never matches. At most six records are looked
// at whatever count says, and the first equal name wins. For example, count 5 compares records
// 1..5 and returns 3 when the third name matches.
int matchStandardRecord(const AutomatConfig &cfg, const QString &description, int count)
{
    const QString wanted = description.toUpper().left(20);
    for (int n = 1; n <= qMin(count, 6); ++n)
        if (cfg.standards[size_t(n - 1)].name.toUpper() == wanted)
            return n;
    return 0;
}

// For example "series.txt" gives "series" plus ".pla". The qMax guard keeps a path shorter than
// four characters from a negative length: only the extension is left.
QString runPlateauPath(const AppContext &ctx, const RunDescription &d)
{
    const QString &result = ctx.state.resultFilePath;
    if (!result.isEmpty())
        return result.left(qMax<qsizetype>(0, result.size() - 4)) + d.plateauExtension;
    return QDir(ctx.home).filePath(formatDateTime(ctx.clock->now(), QStringLiteral("ddmmhhnn")) + d.plateauExtension);
}

WorkingPointEnd MeasurePlateauStandard(AppContext &ctx, const RunDescription &d, SampleTable &table, int row,
                                       PlateauModel &model)
{
    AppState &s = ctx.state;
    status(ctx, QStringLiteral("Probíhá měření standardu na misce č.:") + formatNumber(row, QStringLiteral("#0")));
    model.setCaption(d.plateauCaption);
    ctx.services.showPlateauWindow(d.plateauCaption);
    model.setRunLocked(true);
    ResetPlateauView(ctx, model);

    // The description is column 3; how many records are compared is set per window.
    int record = matchStandardRecord(s.cfg, table.text(row, 3), d.recordsCompared);
    if (record == 0) {
        // No matching record and no default: the operator is told, and the row goes on with record
        // 0.
        if (d.defaultRecord == 0)
            ctx.dialogs->notice(QStringLiteral("Není definován etalon v konfiguraci automatu."), QString(),
                                MsgIcon::Information);
        record = d.defaultRecord;
    }
    // With record 0 the guard voltage is later kept out of every record by the 1..6 check.
    s.selectedStandard = int16_t(record);
    s.currentPlanchet = int16_t(row);
    // The time cell (column 4) is clamped into the 16-bit range, so a negative time becomes 0.
    s.measureTime = int16_t(std::clamp<int64_t>(int64_t(table.readNumberCell(row, 4)), 0, 32767));
    s.repeatIndex = 1;

    const QString path = runPlateauPath(ctx, d);
    const auto ended = [&] {
        // The plateau is kept for the operator to look at or load later; the series ends.
        SavePlateau(ctx, model, path);
        model.setRunLocked(false);
        s.runState = RunState::Stopped;
        return WorkingPointEnd::Ended;
    };
    const ScanOutcome scan = MeasurePlateau(ctx, model);
    // A plateau cut short (a stop, a failed count, a count rate too high, a range refused) gives
    // no working point: what an analysis would find in it, nobody measured.
    if (scan.end == ScanEnd::Stopped || scan.end == ScanEnd::Failed || scan.end == ScanEnd::RateTooHigh
        || scan.end == ScanEnd::OutOfRange) {
        if (scan.end == ScanEnd::Failed)
            status(ctx, QStringLiteral("Měření plata na misce č.:") + formatNumber(row, QStringLiteral("#0")) +
                            QStringLiteral(" se nezdařilo, měření končí..."));
        return ended();
    }
    // Zeroed before the analysis and read back after it, so values from an earlier standard row
    // cannot show up as this row's result.
    s.foundWorkingPoint = 0;
    s.wpCounts = 0;
    s.wpEfficiency = 0;
    s.wpIntercept = 0;
    AnalysePlateau(ctx, model, d.plateauOfferFirst);
    // Both cells are written even when no working point was found, so the table shows what the
    // analysis gave.
    table.setText(row, d.standardCountsColumn, leadingBlank(double(s.wpCounts)));
    table.setText(row, d.standardEfficiencyColumn, formatSingle(s.wpEfficiency, QStringLiteral("0.00E+00")));
    model.setRunLocked(false);

    // Where noWorkingPointAtMin is set, a working point equal to the plateau's minimum voltage
    // counts as none.
    if (s.foundWorkingPoint == 0 || (d.noWorkingPointAtMin && s.foundWorkingPoint == s.plateauMin)) {
        ctx.dialogs->notice(QStringLiteral("Pracovní bod nebyl stanoven, měření končí..."), QStringLiteral("Pozor..."),
                            MsgIcon::Error);
        return ended();
    }
    s.cfg.mainHv = s.foundWorkingPoint;
    s.mainHvSet = s.foundWorkingPoint;
    if (d.plateauTrevColumn > 0)
        writeVzoColumn(table, d.plateauTrevColumn, formatSingle(s.cfg.trevEfficiency, QStringLiteral("#0.00")));
    const bool proportional = s.cfg.detector == DetectorProportional;
    // Where the main command is limited to proportional detectors, any other detector gets
    // HvCommand::None.
    const CommandOutcome main = setMainHv(ctx, d.plateauMainProportionalOnly && !proportional ? HvCommand::None : d.plateauMain,
                                          s.foundWorkingPoint);
    // Counting the series at a voltage that was not set would give rows nobody can use.
    if (main.result != CommandResult::Done && main.result != CommandResult::Demo)
        return ended();
    // WithRecord searches the guard voltage, analyses again offering the first point, keeps the
    // voltage in the selected record and writes the configuration. Proportional searches it only
    // with a proportional detector and stores nothing in a record.
    if (d.plateauGuard == PlateauGuard::WithRecord) {
        // The record gets the guard voltage only from a search that found one.
        if (!MeasureSecondaryWorkingPoint(ctx, model).ranThrough())
            return ended();
        model.setChartTitle(QStringLiteral("Vedlejší kanál : ") + leadingBlank(int(s.cfg.guardHv)) + QStringLiteral(" [V]"));
        AnalysePlateau(ctx, model, true);
        if (s.selectedStandard >= 1 && s.selectedStandard <= 6)
            s.cfg.standards[size_t(s.selectedStandard - 1)].secondaryHv = s.cfg.guardHv;
        writeConfig(ctx);
    } else if (d.plateauGuard == PlateauGuard::Proportional && proportional) {
        if (!MeasureSecondaryWorkingPoint(ctx, model).ranThrough())
            return ended();
    }
    SavePlateau(ctx, model, path);
    ctx.services.minimizePlateauWindow();
    ctx.services.tileWindows();

    // With the settle text this is a fixed wait of hvSettleTime with no condition; otherwise only
    // a proportional detector gets the settle wait. A stop during either wait turns the result
    // into Ended.
    if (d.plateauSettleText) {
        if (!stopped(ctx)) {
            status(ctx, QStringLiteral("VN na hlavním detektoru U=") + formatNumber(s.mainHvSet, QStringLiteral("###0.0")) +
                            QStringLiteral(" [V] se ustaluje, čekejte prosím "));
            waitUntil(ctx, s.cfg.hvSettleTime, {});
        }
    } else if (s.cfg.detector == DetectorProportional && !stopped(ctx)) {
        HvSettleWait(ctx);
    }
    return stopped(ctx) ? WorkingPointEnd::Ended : WorkingPointEnd::Ready;
}

} // namespace orva
