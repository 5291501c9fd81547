/*
 * Handlers for the plateau window's commands: starting, stopping, clearing, analysing, setting the
 * working point from the marked row, and copying cells as text. Analysing runs AnalysePlateau with
 * the offer, then asks separately whether to put the found main voltage and the guard voltage on
 * the detectors. Setting the working point works out an efficiency from the marked row's count and
 * the standard's current activity. After confirmation it stores the record, writes the
 * configuration and sets the main voltage. Both copy PlateauTime into MeasureTime first, so rates
 * use the plateau's counting time.
 */
#include "PlateauCommands.h"
#include "AppContext.h"
#include "ConfigFile.h"
#include "HighVoltage.h"
#include "Link.h"
#include "Numbers.h"
#include "PlateauAnalysis.h"
#include "PlateauModel.h"
#include "PlateauReset.h"
#include "StandardDecay.h"
#include "VoltageLimits.h"

namespace orva {

bool plateauStartAllowed(AppContext &ctx)
{
    if (!isServicePasswordOk(ctx)) {
        ctx.dialogs->message(QStringLiteral("Program není v servisním módu, operaci nelze dokončit."), QStringLiteral("Pozor"),
                             MsgIcon::Information);
        return false;
    }
    // With the method left at 0, plateauAnalyse does not offer to set the main voltage.
    ctx.state.cfg.currentMethod = 0;
    return true;
}

// Only flags and the cursor change here; no command goes to the detector.
void plateauStop(AppContext &ctx)
{
    ctx.status->setBusyCursor(false);
    ctx.state.plateauRunning = false;
    ctx.state.runState = RunState::Stopped;
}

void plateauNew(AppContext &ctx, PlateauModel &model)
{
    model.setCaption(QStringLiteral("Nastavení pracovního bodu"));
    model.hideMarker();
    ResetPlateauView(ctx, model);
}

void plateauAnalyse(AppContext &ctx, PlateauModel &model)
{
    AppState &s = ctx.state;
    UserDialogs &ui = *ctx.dialogs;
    if (s.plateauTime > 0)
        s.measureTime = s.plateauTime;
    // A working point of an earlier analysis must not be offered for this plateau.
    s.foundWorkingPoint = 0;
    // FoundWorkingPoint was cleared, so it stays 0 and nothing is offered when the analysis finds
    // no point.
    const PlateauAnalysis a = AnalysePlateau(ctx, model, true);
    const int method = s.cfg.currentMethod;
    if (s.foundWorkingPoint > 0 && method != MethodBetaAlfa && method != 0) {
        if (ui.message(QStringLiteral("Chcete nastavit VN na detektor VN=") +
                           formatNumber(s.foundWorkingPoint, QStringLiteral("###0")) + QStringLiteral(" V ?"),
                       QStringLiteral("Dotaz..."), MsgIcon::Question, MsgButtons::YesNo) == MsgResult::Yes) {
            freshCommandStart(s);
            setMainHv(ctx, HvCommand::ByDetector, s.foundWorkingPoint);
        }
    }
    // The guard voltage this analysis found (whether or not its results were stored); the stored
    // one when it found none.
    const int16_t guard = a.found ? a.guardHv : s.cfg.guardHv;
    if (guard > 0 &&
        ui.message(QStringLiteral("Chcete nastavit VN na vedlejší detektor VN=") +
                       formatNumber(guard, QStringLiteral("###0")) + QStringLiteral(" V ?"),
                   QStringLiteral("Dotaz..."), MsgIcon::Question, MsgButtons::YesNo) == MsgResult::Yes) {
        freshCommandStart(s);
        const CommandOutcome out = setGuardHv(ctx, guard);
        // The stored guard voltage changes only when the command is done or runs in demo mode; any
        // other outcome leaves it.
        if (out.result == CommandResult::Done || out.result == CommandResult::Demo)
            s.cfg.guardHv = guard;
    }
}

WorkingPointSetting plateauSetWorkingPoint(AppContext &ctx, PlateauModel &model)
{
    AppState &s = ctx.state;
    UserDialogs &ui = *ctx.dialogs;
    WorkingPointSetting out;
    if (s.cfg.currentMethod == MethodBetaAlfa) {
        ui.message(QStringLiteral("V této metodě nelze ze servisu nastavovat VN na detektorech."), QString(), MsgIcon::Warning);
        return out;
    }
    if (s.plateauTime > 0)
        s.measureTime = s.plateauTime;
    // The marked voltage; nothing is changed before the operator says "Ano".
    const int16_t volts = s.cfg.mainHv;
    if (s.selectedStandard < 1)
        s.selectedStandard = 1;
    // SelectedStandard is raised to at least 1 and the record capped at 6.
    const int record = qMin<int>(s.selectedStandard, 6);
    // A copy: the configured record changes only after the operator confirms.
    StandardRecord rec = s.cfg.standards[size_t(record - 1)];
    rec.mainHv = volts;
    // The physics of the analysis for the same record: its half-life, and the two betas of Sr-90.
    const std::optional<double> now = activityNow(rec, analysisHalfLifeDays(record), ctx.clock->now().date());
    if (!now || !(*now > 0)) {
        ui.message(QStringLiteral("Aktivita etalonu není zadána !"),
                   QStringLiteral("Nuklid : ") + formatNumber(record, QStringLiteral("0")), MsgIcon::Error);
        return out;
    }
    out.activityNow = *now;
    // PlateauTime divides the marked count below, and the marker row indexes the table, so both
    // are kept at 1 or more.
    if (s.plateauTime < 1)
        s.plateauTime = 1;
    if (s.plateauMarker < 1)
        s.plateauMarker = 1;
    const int row = s.plateauMarker;
    // An empty count cell is written as "0" in the model itself, giving an efficiency of 0.
    if (model.text(row, ColMainCount).isEmpty())
        model.setText(row, ColMainCount, QStringLiteral("0"));
    // The rate goes through its shown text, as the window always computed it.
    const float rate = TextToNumber(plainNumber(double(TextToNumber(model.text(row, ColMainCount)) / float(s.plateauTime))));
    // Example: 6000 counts over 60 s is a rate of 100. With an activity of 5 and countsPerDecay
    // 0.1, the efficiency is 100 / (5·1000·0.1) = 0.2.
    out.efficiency = rate / (float(*now) * 1000.0f * countsPerDecay(record));
    rec.efficiency = out.efficiency;
    // The voltage is checked only for detectors that have a main target; a refusal ends before the
    // question.
    if (const std::optional<HvTarget> target = mainTarget(s.cfg.detector)) {
        if (const QString why = voltageRefusal(s, *target, volts); !why.isEmpty()) {
            ui.message(why, QStringLiteral("Pozor"), MsgIcon::Warning);
            return out;
        }
    }
    if (!efficiencyStorable(ctx, out.efficiency))
        return out;
    const QString question = QStringLiteral("Chcete nastavit VN hlavního detektoru :") + QStringLiteral(" ") +
                             QString::number(volts) + QStringLiteral(" [V]") + "\r" + QStringLiteral(" Účinnost = ") +
                             formatSingle(out.efficiency, QStringLiteral("##0.0000")) + QStringLiteral(" [1/(Bq.s)]");
    if (ui.message(question, QStringLiteral("VN hlavního detektoru"), MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
        return out;
    // The record is stored and written before the voltage command, and written is set whatever
    // setMainHv returns.
    s.cfg.standards[size_t(record - 1)] = rec;
    out.stored = true;
    writeConfig(ctx);
    s.runState = RunState::Idle;
    s.guardHvSet = s.cfg.guardHv;
    setMainHv(ctx, HvCommand::ByDetector, volts);
    out.written = true;
    return out;
}

QString plateauCopyText(const PlateauModel &model, int firstRow, int lastRow, int currentColumn, int lastColumn)
{
    // When the current column is the main count column, copying starts at column 0. Every cell,
    // the last one included, is followed by a tab, and each row ends with CR LF.
    const int from = currentColumn == ColMainCount ? 0 : currentColumn;
    QString out;
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = from; c <= lastColumn; ++c)
            out += model.text(r, c) + QLatin1Char('\t');
        out += QStringLiteral("\r\n");
    }
    return out;
}

} // namespace orva
