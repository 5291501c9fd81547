#include "PlateauCommands.h"
#include "AppContext.h"
#include "ConfigFile.h"
#include "HighVoltage.h"
#include "Numbers.h"
#include "PlateauAnalysis.h"
#include "PlateauModel.h"
#include "PlateauReset.h"
#include "StandardDecay.h"

namespace orva {

bool plateauStartAllowed(AppContext &ctx)
{
    if (!isServicePasswordOk(ctx)) {
        ctx.dialogs->message(QStringLiteral("Program není v servisním módu, operaci nelze dokončit."), QStringLiteral("Pozor"),
                             MsgIcon::Information);
        return false;
    }
    ctx.state.cfg.currentMethod = 0;
    return true;
}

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
    AnalysePlateau(ctx, model, true);
    const int method = s.cfg.currentMethod;
    if (s.foundWorkingPoint > 0 && method != MethodBetaAlfa && method != 0) {
        if (ui.message(QStringLiteral("Chcete nastavit VN na detektor VN=") +
                           formatNumber(s.foundWorkingPoint, QStringLiteral("###0")) + QStringLiteral(" V ?"),
                       QStringLiteral("Dotaz..."), MsgIcon::Question, MsgButtons::YesNo) == MsgResult::Yes)
            setMainHv(ctx, HvCommand::ByDetector, s.foundWorkingPoint);
    }
    s.guardHvSet = s.cfg.guardHv;
    if (s.guardHvSet > 0 &&
        ui.message(QStringLiteral("Chcete nastavit VN na vedlejší detektor VN=") +
                       formatNumber(s.guardHvSet, QStringLiteral("###0")) + QStringLiteral(" V ?"),
                   QStringLiteral("Dotaz..."), MsgIcon::Question, MsgButtons::YesNo) == MsgResult::Yes)
        setGuardHv(ctx, s.guardHvSet);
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
    s.mainHvSet = s.cfg.mainHv;
    s.guardHvSet = s.cfg.guardHv;
    if (s.selectedStandard < 1)
        s.selectedStandard = 1;
    const int record = qMin<int>(s.selectedStandard, 6);
    StandardRecord &rec = s.cfg.standards[size_t(record - 1)];
    rec.mainHv = s.mainHvSet;
    const std::optional<double> now = activityNow(rec, settingHalfLifeDays(record), ctx.clock->now().date());
    if (!now || !(*now > 0)) {
        ui.message(QStringLiteral("Aktivita etalonu není zadána !"),
                   QStringLiteral("Nuklid : ") + formatNumber(record, QStringLiteral("0")), MsgIcon::Error);
        return out;
    }
    out.activityNow = *now;
    if (s.plateauTime < 1)
        s.plateauTime = 1;
    if (s.plateauMarker < 1)
        s.plateauMarker = 1;
    const int row = s.plateauMarker;
    if (model.text(row, ColMainCount).isEmpty())
        model.setText(row, ColMainCount, QStringLiteral("0"));
    // The rate goes through its shown text, as the window always computed it.
    const float rate = TextToNumber(plainNumber(double(TextToNumber(model.text(row, ColMainCount)) / float(s.plateauTime))));
    const float activity = float(*now);
    const float perBq = record == 3 ? 2.0f * activity * 1000.0f : activity * 1000.0f;
    out.efficiency = rate / perBq;
    rec.efficiency = out.efficiency;
    out.stored = true;
    const QString question = QStringLiteral("Chcete nastavit VN hlavního detektoru :") + QStringLiteral(" ") +
                             QString::number(s.mainHvSet) + QStringLiteral(" [V]") + "\r" + QStringLiteral(" Účinnost = ") +
                             formatSingle(out.efficiency, QStringLiteral("##0.0000")) + QStringLiteral(" [1/(Bq.s)]");
    if (ui.message(question, QStringLiteral("VN hlavního detektoru"), MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
        return out;
    writeConfig(ctx);
    s.runState = RunState::Idle;
    setMainHv(ctx, HvCommand::ByDetector, s.mainHvSet);
    out.written = true;
    return out;
}

QString plateauCopyText(const PlateauModel &model, int firstRow, int lastRow, int currentColumn, int lastColumn)
{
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
