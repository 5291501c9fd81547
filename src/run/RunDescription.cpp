/*
 * Holds one RunDescription per measuring window, each a default description with only the settings
 * that differ from it, gathered on first use into a map keyed by method id. runDescriptionFor
 * looks a window up by that id, and sampleConstant gives the configured constant a window enters
 * for its samples. The method ids are not the window numbers: Mereni4 is 5 and Mereni11 is 12.
 */
#include "RunDescription.h"
#include "AppContext.h"
#include <map>

namespace orva {

namespace {

// File-dialog filters written as description|pattern pairs; F1 matches every .pl* extension, the
// others one extension each.
const QString F1 = QStringLiteral("Plato (*.pl*)|*.pl*|Všechny soubory (*.*)|*.*");
const QString F2 = QStringLiteral("Plato (*.pla)|*.pla|Všechny soubory (*.*)|*.*");
const QString F3 = QStringLiteral("Plato (*.plb)|*.plb|Všechny soubory (*.*)|*.*");
const QString F4 = QStringLiteral("Plato (*.plp)|*.plp|Všechny soubory (*.*)|*.*");
const QString CaptionBoth = QStringLiteral("Nastavení pracovních bodů detektorů");
const QString CaptionOne = QStringLiteral("Nastavení pracovního bodu ");

RunDescription mereni1()
{
    RunDescription d;
    d.methodId = 1; d.windowName = "Mereni1";
    d.firstRow = FirstRowRule::Question; d.reentryLog = true;
    d.measuredCodes = {"POZ", "VZO", "VZP"};
    d.ser = SerRule::StatusText;
    d.countColumnBase = 15; d.totalColumn = 11; d.totalFormat = "######0";
    d.noteColumn = 3; d.noteAppend = true;
    d.pcEndNote = true; d.planchetEveryRow = true; d.time32 = true; d.errorBox = true;
    d.plateauCode = 21; d.standardCodes = {"STA", "SPE"}; d.plateauExtension = ".plp";
    d.yesMain = HvCommand::ByDetector; d.fileMain = HvCommand::Op4; d.plateauFilter = F1;
    d.efficiencyTarget = EfficiencyTarget::Alpha; d.settle = SettleRule::LongText;
    d.plateauCaption = CaptionBoth; d.recordsCompared = 5; d.defaultRecord = 1;
    d.standardCountsColumn = 11; d.standardEfficiencyColumn = 21; d.noWorkingPointAtMin = true;
    d.plateauMain = HvCommand::Op4;
    d.plateauSettleText = true; d.spectrumSettleText = true;
    return d;
}

// No plateau code or standard codes are set, so this window keeps the defaults for them. Its
// counts go to columns 15..19, and startDateColumn writes the start date into column 10 and "1"
// into an empty repeat cell.
RunDescription trasa01()
{
    RunDescription d;
    d.methodId = 2; d.windowName = "trasa01";
    d.measuredCodes = {"POZ", "VZO", "URA"};
    d.countColumnBase = 14; d.totalColumn = 8; d.noteColumn = 2; d.repeatFormat = "#0";
    d.startDateColumn = true;
    d.prompt = HvPrompt::NoWorkingPointMethod;
    d.yesMain = HvCommand::ByDetector; d.fileMain = HvCommand::Op4; d.plateauFilter = F1;
    d.efficiencyTarget = EfficiencyTarget::Alpha;
    return d;
}

// URA rows are evaluated after each row. Default record 0 means a description matching none of
// records 1..5 brings up the "no standard" notice. sampleConstant gives p5Efficiency for id 3.
RunDescription mereni3()
{
    RunDescription d;
    d.methodId = 3; d.windowName = "Mereni3";
    d.measuredCodes = {"POZ", "VZO", "URA"}; d.perRowEvalCodes = {"URA"};
    d.ser = SerRule::StatusAndMessage;
    d.plateauCode = 23; d.standardCodes = {"STA", "SPE"}; d.plateauExtension = ".pla";
    d.yesMain = HvCommand::ByDetector; d.fileMain = HvCommand::ByDetector; d.plateauFilter = F2;
    d.efficiencyTarget = EfficiencyTarget::Alpha;
    d.sampleConstantColumn = 9; d.sampleConstantBeforeQuestion = true;
    d.plateauCaption = CaptionOne; d.recordsCompared = 5; d.defaultRecord = 0;
    d.standardCountsColumn = 10; d.standardEfficiencyColumn = 9; d.noWorkingPointAtMin = true;
    d.plateauMain = HvCommand::Op1;
    d.spectrumSettleText = true;
    return d;
}

// Id 5: records 1..6 are compared with record 3 as the default. The guard voltage found on the
// standard is kept in the record, and sampleConstant gives betaEfficiency.
RunDescription mereni4()
{
    RunDescription d;
    d.methodId = 5; d.windowName = "Mereni4";
    d.firstRow = FirstRowRule::QuestionClose; d.reentryLog = true;
    d.measuredCodes = {"POZ", "VZO", "KCL"}; d.perRowEvalCodes = {"KCL"};
    d.clearCountColumn = true; d.showEnded = true;
    d.plateauCode = 25; d.standardCodes = {"STB", "SPE"}; d.plateauExtension = ".plb";
    d.prompt = HvPrompt::MainAndGuard;
    d.yesMain = HvCommand::Op1; d.fileMain = HvCommand::Op1; d.plateauFilter = F3;
    d.efficiencyTarget = EfficiencyTarget::Beta; d.sampleConstantColumn = 9;
    d.plateauCaption = CaptionOne; d.recordsCompared = 6; d.defaultRecord = 3;
    d.standardCountsColumn = 10; d.standardEfficiencyColumn = 9;
    d.plateauMain = HvCommand::Op1;
    d.plateauOfferFirst = false; d.plateauGuard = PlateauGuard::WithRecord;
    return d;
}

// The table is saved before the final evaluation. The guard voltage is searched only with a
// proportional detector, and the Trev efficiency goes into column 7 of the VZO rows.
RunDescription mereni6()
{
    RunDescription d;
    d.methodId = 6; d.windowName = "Mereni6";
    d.measuredCodes = {"POZ", "VZO"};
    d.ser = SerRule::StatusAndMessage;
    d.countColumnBase = 12; d.clearCountColumn = true; d.totalColumn = 8;
    d.saveBeforeFinal = true;
    d.plateauCode = 26; d.standardCodes = {"STA", "SPE"}; d.plateauExtension = ".pla";
    d.yesMain = HvCommand::Op4; d.yesGuardAndWait = false; d.fileMain = HvCommand::Op1;
    d.plateauFilter = F2;
    d.plateauCaption = CaptionOne; d.recordsCompared = 5; d.defaultRecord = 1;
    d.standardCountsColumn = 7; d.standardEfficiencyColumn = 8;
    d.plateauMain = HvCommand::ByDetector;
    d.plateauGuard = PlateauGuard::Proportional; d.plateauTrevColumn = 7;
    return d;
}

// Only STB rows are standards here; SPE rows are measured as ordinary codes only if listed in
// measuredCodes, which they are not.
RunDescription mereni7()
{
    RunDescription d;
    d.methodId = 7; d.windowName = "Mereni7";
    d.reentryLog = true;
    d.measuredCodes = {"POZ", "VZO", "PBB"}; d.perRowEvalCodes = {"PBB"};
    d.clearCountColumn = true; d.showEnded = true;
    d.plateauCode = 27; d.standardCodes = {"STB"}; d.plateauExtension = ".plb";
    d.yesMain = HvCommand::Op1; d.fileMain = HvCommand::Op1; d.plateauFilter = F3;
    d.efficiencyTarget = EfficiencyTarget::Beta; d.sampleConstantColumn = 9;
    d.plateauCaption = CaptionOne; d.recordsCompared = 5; d.defaultRecord = 3;
    d.standardCountsColumn = 10; d.standardEfficiencyColumn = 9;
    d.plateauMain = HvCommand::Op1;
    d.plateauOfferFirst = false; d.plateauGuard = PlateauGuard::WithRecord;
    return d;
}

// The BETA-ALFA variant runs the two-block path, so no plateau settings are given. The planchet
// number is read from the row header.
RunDescription mereni8()
{
    RunDescription d;
    d.methodId = 8; d.windowName = "Mereni8"; d.variant = RunVariant::BetaAlfa;
    d.firstRow = FirstRowRule::RestartNotice; d.reentryLog = true;
    d.measuredCodes = {"POZ", "VZO", "KCL", "URA"}; d.perRowEvalCodes = {"KCL", "URA"};
    d.clearCountColumn = true; d.showEnded = true; d.errorBox = true;
    d.planchetFromHeader = true;
    return d;
}

// keepRunState leaves the run state as it is when the series ends. sampleConstant gives
// po210TracerActivity for id 9.
RunDescription mereni9()
{
    RunDescription d;
    d.methodId = 9; d.windowName = "Mereni9";
    d.measuredCodes = {"POZ", "VZO", "VZP"};
    d.clearCountColumn = true; d.keepRunState = true;
    d.plateauCode = 19; d.standardCodes = {"STA", "SPE"}; d.plateauExtension = ".plp";
    d.prompt = HvPrompt::NoFirstLine;
    d.yesMain = HvCommand::ByDetector; d.fileMain = HvCommand::ByDetector; d.plateauFilter = F2;
    d.efficiencyTarget = EfficiencyTarget::Alpha;
    d.sampleConstantColumn = 9; d.sampleConstantBeforeQuestion = true;
    d.settle = SettleRule::ShortTextLong;
    d.plateauCaption = "Nastavení pracovního bodu detektoru"; d.recordsCompared = 5; d.defaultRecord = 1;
    d.standardCountsColumn = 10; d.standardEfficiencyColumn = 20; d.noWorkingPointAtMin = true;
    d.plateauMain = HvCommand::Op4;
    d.plateauSettleText = true; d.spectrumSettleText = true;
    return d;
}

// The aerosol variant ends after the last planchet without the changer-capacity question. The main
// voltage command from the plateau goes out only with a proportional detector.
RunDescription mereni10()
{
    RunDescription d;
    d.methodId = 10; d.windowName = "Mereni10"; d.variant = RunVariant::Aerosol;
    d.firstRow = FirstRowRule::RestartNotice; d.reentryLog = true;
    d.measuredCodes = {"UCA", "POZ", "VZO"}; d.perRowEvalCodes = {"UCA"};
    d.clearCountColumn = true; d.showEnded = true; d.planchetFromHeader = true;
    d.plateauCode = 20; d.standardCodes = {"STA", "SPE"}; d.plateauExtension = ".pla";
    d.prompt = HvPrompt::Automatic; d.yesMain = HvCommand::Op1; d.settle = SettleRule::LongText;
    d.plateauCaption = CaptionOne; d.recordsCompared = 5; d.defaultRecord = 0;
    d.standardCountsColumn = 10; d.standardEfficiencyColumn = 9; d.noWorkingPointAtMin = true;
    d.plateauMain = HvCommand::Op1; d.plateauMainProportionalOnly = true;
    return d;
}

// Id 12: continueOnError lets a run error skip the row without stopping the series, after the
// error box.
RunDescription mereni11()
{
    RunDescription d;
    d.methodId = 12; d.windowName = "Mereni11";
    d.firstRow = FirstRowRule::QuestionClose; d.reentryLog = true;
    d.measuredCodes = {"POZ", "VZO"};
    d.showEnded = true; d.continueOnError = true; d.errorBox = true;
    d.standardCodes = {"STB"};
    d.prompt = HvPrompt::MainAndGuard;
    d.yesMain = HvCommand::ByDetector; d.fileMain = HvCommand::ByDetector; d.plateauFilter = F3;
    d.efficiencyTarget = EfficiencyTarget::Beta; d.sampleConstantColumn = 9;
    return d;
}

// Alpha gives id 13 and beta id 14. Both keep EfficiencyTarget::Alpha, and neither runs a final
// evaluation. Spectrum-standard efficiencies go to column 21.
RunDescription general(bool alpha)
{
    RunDescription d;
    d.methodId = alpha ? 13 : 14;
    d.windowName = alpha ? "Mereni_ALFA_V" : "Mereni_BETA_V";
    d.firstRow = FirstRowRule::AlwaysOne; d.reentryLog = true; d.initOnEntry = true;
    d.measuredCodes = {"POZ", "VZO"};
    d.countColumnBase = 15; d.clearCountColumn = true; d.totalColumn = 11; d.totalFormat = "######0";
    d.noteAppend = true; d.finalEvaluation = false;
    d.pcEndNote = true; d.planchetEveryRow = true; d.time32 = true; d.errorBox = true;
    d.plateauCode = alpha ? 33 : 44;
    d.standardCodes = {alpha ? "STA" : "STB", "SPE"};
    d.plateauExtension = ".plp";
    d.yesMain = HvCommand::ByDetector; d.fileMain = HvCommand::ByDetector; d.plateauFilter = F4;
    d.plateauFolder = alpha ? "VSEOB_MERENI_ALFA" : "VSEOB_MERENI_BETA";
    d.efficiencyTarget = EfficiencyTarget::Alpha; d.settle = SettleRule::LongText;
    d.plateauCaption = CaptionBoth; d.recordsCompared = 6; d.defaultRecord = 1;
    d.standardCountsColumn = 11; d.standardEfficiencyColumn = 21; d.noWorkingPointAtMin = true;
    d.plateauMain = HvCommand::ByDetector;
    d.plateauGuard = PlateauGuard::Proportional; d.plateauSettleText = true; d.spectrumSettleText = true; d.spectrumEfficiencyColumn = 21;
    return d;
}

// A function-local static, built once on first call; emplace would keep the first of two equal
// ids, but the twelve ids here (1, 2, 3, 5, 6, 7, 8, 9, 10, 12, 13, 14) are all distinct.
const std::map<int, RunDescription> &all()
{
    static const std::map<int, RunDescription> table = [] {
        std::map<int, RunDescription> m;
        for (const RunDescription &d : {mereni1(), trasa01(), mereni3(), mereni4(), mereni6(), mereni7(),
                                        mereni8(), mereni9(), mereni10(), mereni11(), general(true),
                                        general(false)})
            m.emplace(d.methodId, d);
        return m;
    }();
    return table;
}

} // namespace

// The pointer refers into the static map and stays valid for the rest of the program; an unknown
// id gives nullptr.
const RunDescription *runDescriptionFor(int methodId)
{
    const auto &m = all();
    auto it = m.find(methodId);
    return it == m.end() ? nullptr : &it->second;
}

// Keyed by method id, not window number: 5 is Mereni4, 7 is Mereni7 and 12 is Mereni11. Every
// other method gets 0.
float sampleConstant(const AppContext &ctx, int methodId)
{
    const AutomatConfig &c = ctx.state.cfg;
    switch (methodId) {
    case 3: return c.p5Efficiency;
    case 9: return c.po210TracerActivity;
    case 5: case 7: case 12: return c.betaEfficiency;
    default: return 0;
    }
}

} // namespace orva
