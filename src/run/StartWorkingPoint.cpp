#include "StartWorkingPoint.h"
#include "AppContext.h"
#include "HvSettle.h"
#include "Link.h"
#include "DataBlock.h"
#include "MeasurePlanchet.h"
#include "Numbers.h"
#include "RunDescription.h"
#include "SampleTable.h"
#include "Waits.h"
#include <QDir>

namespace orva {

namespace {

const QString NoHvTitle = QStringLiteral("Pozor...");
const QString NoWorkingPoint = QStringLiteral("Pracovní bod nebyl stanoven, měření končí...");

int standardRecordFor(int method)
{
    switch (method) {
    case 1: case 2: case 9: return 2;
    case 3: case 10: return 1;
    case 5: case 7: return 3;
    case 6: return 4;
    case 13: return 5;
    case 14: return 6;
    default: return 0;
    }
}

void mainHvByDetector(AppState &s)
{
    if (s.cfg.detector == DetectorScintillation)
        s.cfg.mainHv = s.cfg.scintillationHv;
    else if (s.cfg.detector == DetectorProportional)
        s.cfg.mainHv = s.cfg.proportionalHv;
}

void guardAndWait(AppContext &ctx)
{
    setGuardHv(ctx, ctx.state.cfg.guardHv);
    if (ctx.state.cfg.detector == DetectorProportional && ctx.state.runState != RunState::Stopped)
        HvSettleWait(ctx);
}

void writeSampleConstant(AppContext &ctx, const RunDescription &d, SampleTable &table)
{
    if (d.sampleConstantColumn == 0)
        return;
    const QString text = formatSingle(sampleConstant(ctx, d.methodId), "#0.0000");
    for (int row = 1; row < table.rowCount(); ++row)
        if (table.code(row).trimmed() == "VZO")
            table.setText(row, d.sampleConstantColumn, text);
}

QString hvQuestion(const RunDescription &d, const AppState &s)
{
    const QString tail = QStringLiteral(" ? - stlačte 'ANO', nebo stanovit VN ze souboru ? - stlačte 'NE' ");
    const QString mainHv = leadingBlank(int(s.cfg.mainHv));
    switch (d.prompt) {
    case HvPrompt::MainAndGuard:
        return QStringLiteral("Na misce č.1 neni standard pro stanovení VN,") + "\r" +
               QStringLiteral("Chcete nastavit Hlavní U = ") + mainHv + QStringLiteral(" a Vedlejší U = ") +
               leadingBlank(int(s.cfg.guardHv)) + tail;
    case HvPrompt::NoFirstLine:
        return QStringLiteral("Chcete nastavit U = ") + mainHv + tail;
    case HvPrompt::NoWorkingPointMethod:
        return QStringLiteral("Metoda neumožňuje měřit pracovní bod hlavního detektoru,") + "\r" +
               QStringLiteral("Chcete nastavit U = ") + mainHv + tail;
    default:
        return QStringLiteral("Na misce č.1 neni standard pro stanovení VN,") + "\r" +
               QStringLiteral("Chcete nastavit U = ") + mainHv + tail;
    }
}

// The working point from a stored plateau file (the "No" answer). Returns false to ask again.
bool workingPointFromFile(AppContext &ctx, const RunDescription &d, SampleTable &table)
{
    AppState &s = ctx.state;
    UserDialogs &ui = *ctx.dialogs;
    ctx.services.showPlateauWindow(QStringLiteral("Nastavení pracovního bodu "));
    QString folder = ctx.home;
    if (!d.plateauFolder.isEmpty())
        folder = QDir(ctx.home).filePath(d.plateauFolder);
    const QString path = ui.openFile(QStringLiteral("Načtení hodnot napěťové charakteristiky detektoru"), folder,
                                     d.plateauFilter, 1, QString());
    if (path.isEmpty()) {
        const MsgResult again = ui.message(QStringLiteral("Pozor, nebylo nastaveno VN na detektorech.") + "\r" +
                                               QStringLiteral("Chcete opakovat tento krok ?"),
                                           NoHvTitle, MsgIcon::Question, MsgButtons::YesNo);
        if (again == MsgResult::Yes)
            return false;
        s.runState = RunState::Stopped;
        return true;
    }
    ctx.services.showPlateauWindow(QStringLiteral("Nastavení pracovního bodu ") + "[ " + path + " ]");
    s.foundWorkingPoint = 0;
    ctx.services.workingPointFromFile(d.methodId, path);

    float efficiency = 1;
    if (s.selectedStandard >= 1 && s.selectedStandard <= 6) {
        const float a = s.cfg.standards[s.selectedStandard - 1].activity;
        if (a != 0 && s.measureTime >= 1)
            efficiency = s.standardCounts / (a * 1000.0f * float(s.measureTime));
    }
    if (d.efficiencyTarget == EfficiencyTarget::Alpha)
        s.cfg.measuredAlphaEfficiency = efficiency;
    else if (d.efficiencyTarget == EfficiencyTarget::Beta)
        s.cfg.measuredBetaEfficiency = efficiency;
    if (d.sampleConstantBeforeQuestion)
        writeSampleConstant(ctx, d, table);

    if (s.foundWorkingPoint == 0) {
        ui.message(NoWorkingPoint, NoHvTitle, MsgIcon::Error);
        s.runState = RunState::Stopped;
        return true;
    }
    if (s.foundWorkingPoint < 0)
        return true;
    MsgResult set = ui.message(QStringLiteral("Chcete nastavit VN na detektor VN=") +
                                   formatNumber(s.foundWorkingPoint, "###0") + " V ?",
                               QStringLiteral("Dotaz..."), MsgIcon::Question, MsgButtons::YesNo);
    if (set != MsgResult::Yes) {
        set = ui.message(QStringLiteral("Pozor, nebylo nastaveno VN na detektorech.") + "\r" +
                             QStringLiteral("Chcete je nastavit ?"),
                         NoHvTitle, MsgIcon::Question, MsgButtons::YesNo);
        if (set != MsgResult::Yes) {
            ui.message(NoWorkingPoint, NoHvTitle, MsgIcon::Error);
            s.runState = RunState::Stopped;
            return true;
        }
    }
    setMainHv(ctx, d.fileMain, s.foundWorkingPoint);
    guardAndWait(ctx);
    if (!d.sampleConstantBeforeQuestion)
        writeSampleConstant(ctx, d, table);
    return true;
}

void settle(AppContext &ctx, const RunDescription &d, bool onRow1)
{
    const AppState &s = ctx.state;
    const QString head = QStringLiteral("VN na hlavním detektoru U=");
    double seconds = 2;
    QString text;
    if (d.settle == SettleRule::LongText) {
        text = head + formatNumber(s.mainHvSet, "###0.0") + QStringLiteral(" [V] se ustaluje ,čekejte prosím");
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

void SelectStandardEntry(AppState &s)
{
    const int record = standardRecordFor(s.cfg.currentMethod);
    if (record > 0) {
        const StandardRecord &r = s.cfg.standards[record - 1];
        s.cfg.proportionalHv = r.mainHv;
        s.cfg.scintillationHv = r.mainHv;
        s.cfg.guardHv = r.secondaryHv;
    }
    mainHvByDetector(s);
}

void RunHvDialogue(AppContext &ctx, const RunDescription &d, SampleTable &table, bool onRow1)
{
    AppState &s = ctx.state;
    if (d.prompt == HvPrompt::Automatic) {
        mainHvByDetector(s);
        s.foundWorkingPoint = s.cfg.mainHv;
        setMainHv(ctx, HvCommand::Op1, s.cfg.mainHv);
        guardAndWait(ctx);
        if (s.runState != RunState::Stopped)
            settle(ctx, d, onRow1);
        return;
    }
    for (;;) {
        s.cfg.mainHv = s.cfg.detector == DetectorScintillation ? s.cfg.scintillationHv
                     : s.cfg.detector == DetectorProportional ? s.cfg.proportionalHv : int16_t(0);
        const MsgResult answer = ctx.dialogs->message(hvQuestion(d, s), NoHvTitle, MsgIcon::Question,
                                                      MsgButtons::YesNoCancel);
        if (answer == MsgResult::Yes) {
            s.foundWorkingPoint = s.cfg.mainHv;
            setMainHv(ctx, d.yesMain, s.cfg.mainHv);
            if (d.yesGuardAndWait)
                guardAndWait(ctx);
            break;
        }
        if (answer == MsgResult::No) {
            if (workingPointFromFile(ctx, d, table))
                break;
            continue;
        }
        ctx.dialogs->message(QStringLiteral("Hodnota VN nebyla stanovena, měření bude ukončeno"),
                             QStringLiteral("Chyba..."), MsgIcon::Error);
        s.runState = RunState::Stopped;
        break;
    }
    ctx.services.minimizePlateauWindow();
    if (s.runState != RunState::Stopped)
        settle(ctx, d, onRow1);
}

} // namespace orva
