/*
 * Sets the detector high voltages for a series and measures spectrum standard rows.
 * SelectStandardEntry takes the voltages from the method's standard record. RunHvDialogue either
 * sets them at once (automatic prompt) or asks the operator whether to use the configured voltage
 * or a working point loaded from a plateau file. Every voltage command goes through sent, and any
 * failure sets RunState to Stopped, which callers read through the returned WorkingPointEnd. The
 * helpers share AppState: mainHv depends on the detector, and foundWorkingPoint is cleared before
 * a plateau file is loaded and read afterwards.
 */
#include "StartWorkingPoint.h"
#include "AppContext.h"
#include "HighVoltage.h"
#include "HvSettle.h"
#include "Link.h"
#include "DataBlock.h"
#include "MeasurePlanchet.h"
#include "Numbers.h"
#include "PlateauAnalysis.h"
#include "PlateauFile.h"
#include "PlateauReset.h"
#include "PlateauStandard.h"
#include "RunDescription.h"
#include "SampleTable.h"
#include "SpectrumCommands.h"
#include "Waits.h"
#include <QDir>

namespace orva {

namespace {

const QString NoHvTitle = QStringLiteral("Pozor...");
const QString NoWorkingPoint = QStringLiteral("Pracovní bod nebyl stanoven, měření končí...");

// For a detector that is neither scintillation nor proportional, mainHv keeps its previous value;
// the question loop in RunHvDialogue sets 0 instead.
void mainHvByDetector(AppState &s)
{
    if (s.cfg.detector == DetectorScintillation)
        s.cfg.mainHv = s.cfg.scintillationHv;
    else if (s.cfg.detector == DetectorProportional)
        s.cfg.mainHv = s.cfg.proportionalHv;
}

// A voltage that was not set (refused, failed, no answer) ends the series: counting at a voltage
// the detector does not have would give rows nobody can use.
bool sent(AppContext &ctx, const CommandOutcome &out)
{
    // Demo counts as sent, so a run without an automaton carries on through the voltage steps.
    if (out.result == CommandResult::Done || out.result == CommandResult::Demo)
        return true;
    ctx.state.runState = RunState::Stopped;
    return false;
}

// Sets the guard voltage, then waits for HvSettleWait only for the proportional detector. Returns
// true only if the guard voltage was sent, the run is not stopped, and, when waiting, the wait
// ended Settled.
bool guardAndWait(AppContext &ctx)
{
    if (!sent(ctx, setGuardHv(ctx, ctx.state.cfg.guardHv)))
        return false;
    if (ctx.state.cfg.detector == DetectorProportional && ctx.state.runState != RunState::Stopped)
        return HvSettleWait(ctx) == SettleEnd::Settled;
    return ctx.state.runState != RunState::Stopped;
}

// Row 0 is skipped, so only table rows from 1 on whose trimmed code is "VZO" get the constant.
// Column 0 means the method has no constant column, and a null member pointer writes 0.0000.
void writeSampleConstant(AppContext &ctx, const RunDescription &d, SampleTable &table)
{
    if (d.sampleConstantColumn == 0)
        return;
    const float value = d.sampleConstant ? ctx.state.cfg.*d.sampleConstant : 0.0f;
    const QString text = formatSingle(value, "#0.0000");
    for (int row = 1; row < table.rowCount(); ++row)
        if (table.code(row).trimmed() == "VZO")
            table.setText(row, d.sampleConstantColumn, text);
}

// The wording depends on the method's prompt kind, and the voltages are shown truncated to int.
// The tail tells the operator that Yes takes the shown voltage and No takes it from a file.
QString hvQuestion(const RunDescription &d, const AppState &s)
{
    const QString tail = QStringLiteral(" ? - stlačte 'ANO', nebo stanovit VN ze souboru ? - stlačte 'NE' ");
    const QString mainHv = leadingBlank(int(s.cfg.mainHv));
    switch (d.prompt) {
    case HvPrompt::MainAndGuard:
        return QStringLiteral("Na misce č.1 není standard pro stanovení VN,") + "\r" +
               QStringLiteral("Chcete nastavit Hlavní U = ") + mainHv + QStringLiteral(" a Vedlejší U = ") +
               leadingBlank(int(s.cfg.guardHv)) + tail;
    case HvPrompt::NoFirstLine:
        return QStringLiteral("Chcete nastavit U = ") + mainHv + tail;
    case HvPrompt::NoWorkingPointMethod:
        return QStringLiteral("Metoda neumožňuje měřit pracovní bod hlavního detektoru,") + "\r" +
               QStringLiteral("Chcete nastavit U = ") + mainHv + tail;
    default:
        return QStringLiteral("Na misce č.1 není standard pro stanovení VN,") + "\r" +
               QStringLiteral("Chcete nastavit U = ") + mainHv + tail;
    }
}

// The working point from a stored plateau file (the "No" answer). Returns false to ask again.
bool workingPointFromFile(AppContext &ctx, const RunDescription &d, SampleTable &table, PlateauModel &plateau)
{
    AppState &s = ctx.state;
    UserDialogs &ui = *ctx.dialogs;
    const QString caption = QStringLiteral("Nastavení pracovního bodu ");
    plateau.setCaption(caption);
    ctx.services.showPlateauWindow(caption);
    QString folder = ctx.home;
    if (!d.plateauFolder.isEmpty())
        folder = QDir(ctx.home).filePath(d.plateauFolder);
    const QString path = ui.openFile(QStringLiteral("Načtení hodnot napěťové charakteristiky detektoru"), folder,
                                     d.plateauFilter, 1, QString());
    ResetPlateauView(ctx, plateau);
    // An empty path means no file was chosen. Yes returns false so RunHvDialogue asks its main
    // question again; No stops the run and returns true.
    if (path.isEmpty()) {
        const MsgResult again = ui.message(QStringLiteral("Pozor, nebylo nastaveno VN na detektorech.") + "\r" +
                                               QStringLiteral("Chcete opakovat tento krok ?"),
                                           NoHvTitle, MsgIcon::Question, MsgButtons::YesNo);
        if (again == MsgResult::Yes)
            return false;
        ctx.status->setBusyCursor(false);
        s.runState = RunState::Stopped;
        return true;
    }
    // Cleared before loading, so a file that yields no working point is seen below as 0 and ends
    // the series.
    s.foundWorkingPoint = 0;
    const bool loaded = LoadPlateau(ctx, plateau, path);
    plateau.setCaption(caption + QStringLiteral("[ ") + path + QStringLiteral(" ]"));
    ctx.services.showPlateauWindow(plateau.caption());
    const PlateauAnalysis analysis = loaded ? AnalysePlateau(ctx, plateau, true) : PlateauAnalysis{};

    // The standard's efficiency from the analysed plateau. A plateau that was not read or gave no
    // working point says nothing about the efficiency: the stored one stays.
    if (loaded && analysis.found && s.selectedStandard >= 1 && s.selectedStandard <= 6) {
        // The efficiency is standardCounts / (activity × 1000 × measureTime). For example, 60000
        // counts, activity 2.0 and 60 s give 60000 / 120000 = 0.5. A zero activity or a time below
        // 1 keeps the stored value.
        const float a = s.cfg.standards[size_t(s.selectedStandard - 1)].activity;
        if (a != 0 && s.measureTime >= 1) {
            const float efficiency = s.standardCounts / (a * 1000.0f * float(s.measureTime));
            if (d.efficiencyTarget == EfficiencyTarget::Alpha)
                s.cfg.measuredAlphaEfficiency = efficiency;
            else if (d.efficiencyTarget == EfficiencyTarget::Beta)
                s.cfg.measuredBetaEfficiency = efficiency;
        }
    }
    // With this flag the constant is written right after the file is read; otherwise it is written
    // only once both voltages have been set.
    if (d.sampleConstantBeforeQuestion)
        writeSampleConstant(ctx, d, table);

    if (s.foundWorkingPoint == 0) {
        ui.notice(NoWorkingPoint, NoHvTitle, MsgIcon::Error);
        s.runState = RunState::Stopped;
        return true;
    }
    // A negative working point returns true without setting any voltage and without stopping the
    // run.
    if (s.foundWorkingPoint < 0)
        return true;
    MsgResult set = ui.message(QStringLiteral("Chcete nastavit VN na detektor VN=") +
                                   formatNumber(s.foundWorkingPoint, "###0") + " V ?",
                               QStringLiteral("Dotaz..."), MsgIcon::Question, MsgButtons::YesNo);
    // The operator gets two chances to accept; declining both ends the series.
    if (set != MsgResult::Yes) {
        set = ui.message(QStringLiteral("Pozor, nebylo nastaveno VN na detektorech.") + "\r" +
                             QStringLiteral("Chcete je nastavit ?"),
                         NoHvTitle, MsgIcon::Question, MsgButtons::YesNo);
        if (set != MsgResult::Yes) {
            ui.notice(NoWorkingPoint, NoHvTitle, MsgIcon::Error);
            s.runState = RunState::Stopped;
            return true;
        }
    }
    // Short-circuit order matters: the guard is set only after the main voltage was sent, and the
    // constant is written only if both succeeded.
    if (sent(ctx, setMainHv(ctx, d.fileMain, s.foundWorkingPoint)) && guardAndWait(ctx) && !d.sampleConstantBeforeQuestion)
        writeSampleConstant(ctx, d, table);
    return true;
}

// The wait is always hvSettleTime for LongText, hvSettleTime on row 1 only for ShortTextLong, and
// 2 s otherwise.
void settle(AppContext &ctx, const RunDescription &d, bool onRow1)
{
    const AppState &s = ctx.state;
    const QString head = QStringLiteral("VN na hlavním detektoru U=");
    double seconds = 2;
    QString text;
    if (d.settle == SettleRule::LongText) {
        text = head + formatNumber(s.mainHvSet, "###0.0") + QStringLiteral(" [V] se ustaluje, čekejte prosím");
        seconds = s.cfg.hvSettleTime;
    } else {
        text = head + formatNumber(s.mainHvSet, "###0") + " [V]";
        if (d.settle == SettleRule::ShortTextLong && onRow1)
            seconds = s.cfg.hvSettleTime;
    }
    ctx.status->setStatusText(text);
    waitUntil(ctx, seconds, {});
}

} // namespace

// standardRecord is 1-based. Zero, or a method with no description, keeps the configured voltages,
// and mainHv is then taken from the detector.
void SelectStandardEntry(AppState &s)
{
    const RunDescription *d = runDescriptionFor(s.cfg.currentMethod);
    const int record = d ? d->standardRecord : 0;
    if (record > 0) {
        const StandardRecord &r = s.cfg.standards[record - 1];
        s.cfg.proportionalHv = r.mainHv;
        s.cfg.scintillationHv = r.mainHv;
        s.cfg.guardHv = r.secondaryHv;
    }
    mainHvByDetector(s);
}

WorkingPointEnd RunHvDialogue(AppContext &ctx, const RunDescription &d, SampleTable &table, bool onRow1,
                            PlateauModel &plateau)
{
    AppState &s = ctx.state;
    // The lambda reads runState when it is called, so it reports any stop made by the steps before
    // it.
    const auto end = [&s] { return s.runState == RunState::Stopped ? WorkingPointEnd::Ended : WorkingPointEnd::Ready; };
    // An automatic prompt asks nothing: the detector's voltage becomes the working point and is
    // sent with the Op1 command.
    if (d.prompt == HvPrompt::Automatic) {
        mainHvByDetector(s);
        s.foundWorkingPoint = s.cfg.mainHv;
        if (sent(ctx, setMainHv(ctx, HvCommand::Op1, s.cfg.mainHv)) && guardAndWait(ctx))
            settle(ctx, d, onRow1);
        return end();
    }
    // The loop repeats only when workingPointFromFile returns false, that is, when the operator
    // asked to choose a file again.
    for (;;) {
        s.cfg.mainHv = s.cfg.detector == DetectorScintillation ? s.cfg.scintillationHv
                     : s.cfg.detector == DetectorProportional ? s.cfg.proportionalHv : int16_t(0);
        const MsgResult answer = ctx.dialogs->message(hvQuestion(d, s), NoHvTitle, MsgIcon::Question,
                                                      MsgButtons::YesNoCancel);
        if (answer == MsgResult::Yes) {
            s.foundWorkingPoint = s.cfg.mainHv;
            // The guard step's result does not change the break; a failure there still shows up
            // through runState.
            if (sent(ctx, setMainHv(ctx, d.yesMain, s.cfg.mainHv)) && d.yesGuardAndWait)
                guardAndWait(ctx);
            break;
        }
        if (answer == MsgResult::No) {
            if (workingPointFromFile(ctx, d, table, plateau))
                break;
            continue;
        }
        // Cancel, or any answer other than Yes or No, ends the series.
        ctx.dialogs->notice(QStringLiteral("Hodnota VN nebyla stanovena, měření bude ukončeno"),
                            QStringLiteral("Chyba..."), MsgIcon::Error);
        s.runState = RunState::Stopped;
        break;
    }
    // The plateau window is minimised whichever way the dialogue ended.
    ctx.services.minimizePlateauWindow();
    if (s.runState != RunState::Stopped)
        settle(ctx, d, onRow1);
    return end();
}

bool RunSpectrumStandardRow(AppContext &ctx, const RunDescription &d, SampleTable &table, int row)
{
    AppState &s = ctx.state;
    ctx.status->setStatusText(QStringLiteral("Probíhá měření standardu na misce č.:") + formatNumber(row, "#0"));
    // The standard is matched on column 3 against 6 records; no match falls back to standard 1.
    const int record = matchStandardRecord(s.cfg, table.text(row, 3), 6);
    s.selectedStandard = int16_t(record > 0 ? record : 1);
    // The standard lies on this row's planchet, not on the one measured before.
    s.currentPlanchet = d.planchetFromHeader ? int16_t(leadingNumber(table.text(row, 0))) : int16_t(row);
    // The measure time comes from column 4 and is also the requested time; the standard is counted
    // once (repeatIndex 1).
    s.measureTime = int16_t(table.readNumberCell(row, 4));
    s.requestedTime = s.measureTime;
    s.repeatIndex = 1;
    mainHvByDetector(s);
    // A failed measurement returns false. A run stopped during the measurement returns true with
    // nothing written.
    if (!MeasureStandardSpectrum(ctx))
        return false;
    // A standard the operator stopped gave no counts for the row.
    if (s.runState == RunState::Stopped)
        return true;
    // Counts go to column 11. The alpha efficiency is written only where the method has a column
    // for it.
    table.setText(row, 11, leadingBlank(double(s.standardCounts)));
    if (d.spectrumEfficiencyColumn)
        table.setText(row, d.spectrumEfficiencyColumn, formatSingle(s.cfg.measuredAlphaEfficiency, "0.000"));
    ctx.services.tileWindows();
    // The settle text waits the fixed hvSettleTime. Without it, only the proportional detector
    // waits, and the HvSettleWait result is ignored.
    if (d.spectrumSettleText) {
        ctx.status->setStatusText(QStringLiteral("VN na hlavním detektoru U=") + formatNumber(s.mainHvSet, "###0.0") +
                                  QStringLiteral(" [V] se ustaluje, čekejte prosím "));
        waitUntil(ctx, s.cfg.hvSettleTime, {});
    } else if (s.cfg.detector == DetectorProportional) {
        HvSettleWait(ctx);
    }
    return true;
}

} // namespace orva
