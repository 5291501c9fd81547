// Method 12: BETA ČSN 75 7613 (window Mereni11).
#include "MethodColumns.h"
#include "MethodRegistry.h"
#include "MethodTraits.h"
#include "AppState.h"
#include "AutomatConfig.h"
#include "Evaluations.h"

namespace orva {

// This is the only traits set in these files with yieldInActivity false. With alphaFlag false and
// unit Bq/l, the default target is 0.4 Bq/l.
const eval::MethodTraits eval::traits::Beta7613{
    .name = "ČSN 75 7613",
    .nvaQuantile = eval::Quantile::Alpha,
    .negativeActivityToZero = false,
    .yieldInActivity = false,
    .yieldInUncertainty = false,
    .belowLimit = eval::BelowLimitRule::NvaText,
    .uncertaintyPattern = "0.000E+00",
    .absoluteUncertainty = false,
    .uncertaintyEntry = 3,
    .alphaFlag = false,
};

static MethodDescription window()
{
    using namespace columns;
    MethodDescription d;
    d.initialCaption = QStringLiteral("Metoda ČSN 75 7613");
    d.newCaption = QStringLiteral("Metoda BETA - ČSN 75 7613");
    d.startTitle = QStringLiteral("Metoda BETA - ČSN 75 7613 ");
    d.startStamp = QStringLiteral("  vytvořeno: ");
    d.saveTitle = QStringLiteral("Metoda BETA - ČSN 75 7613 ");
    d.saveStamp = QStringLiteral(" Vytvořeno: ");
    d.filter = filterFor(QStringLiteral("*.ber"));
    // The indexes match the constants in Beta7613Eval: m2 and m1 at 6 and 7, V at 8, efficiency at
    // 9, counts at 10, and results 11 to 14.
    d.columns = {planchet(), code(), sampleNumber(1100), description(3000), time(600), cycles(550),
                 unused(QStringLiteral("m2 [g]")), unused(QStringLiteral("m1 [g]")),
                 input(QStringLiteral("V [l]"), 700, VolumePrompt),
                 efficiency(),
                 counts(900),
                 result(QStringLiteral("A [Bq/l]"), 1100), result(QStringLiteral("NVA [Bq/l]"), 1100),
                 result(QStringLiteral("NDA [Bq/l]"), 1100), result(QStringLiteral("NMP [Bq/l]"), 1100)};
    appendCycles(d.columns, 800, false);
    d.columns.push_back(unused(QStringLiteral(" R ")));
    d.firstClearedColumn = 10;
    // Only VZO and POZ are offered, the two codes evaluateBeta7613 acts on: POZ rows form the
    // background and VZO rows are evaluated.
    d.codesOffered = {"VZO", "POZ"};
    d.defaultCode = "VZO";
    d.codeDescriptions = {{"POZ", QStringLiteral("Pozadí")}, {"KCL", QStringLiteral("KCL standard")}};
    d.standardCodes = {"STA", "STB"};
    d.stopRule = StopRule::RequestOnly;
    d.closeDiscards = true;
    d.newWritesDescriptions = false;
    return d;
}

static RunDescription run()
{
    // No standardRecord or plateau comparison is set. The constant written to column 9 is
    // betaEfficiency, the same value the evaluation falls back on for a zero efficiency cell.
    return {
        .firstRow = FirstRowRule::QuestionClose,
        .reentryLog = true,
        .measuredCodes = {"POZ", "VZO"},
        .showEnded = true,
        .continueOnError = true,
        .errorBox = true,
        .standardCodes = {"STB"},
        .prompt = HvPrompt::MainAndGuard,
        .yesMain = HvCommand::ByDetector,
        .fileMain = HvCommand::ByDetector,
        .plateauFilter = runs::BetaPlateauFilter,
        .efficiencyTarget = EfficiencyTarget::Beta,
        .sampleConstantColumn = 9,
        .sampleConstant = &AutomatConfig::betaEfficiency,
    };
}

MethodRecord beta7613Record()
{
    // DetectionTargets keys this method "BER".
    return {
        .catalogue = {
            .id = MethodBeta7613,
            .window = "Mereni11",
            .caption = "Metoda BETA ČSN 75 7613",
            .shortcut = "Ctrl+F5",
            .folder = "BETA_7613",
            .extension = ".BER",
            .folderCheck = 10,
            .offer = &AutomatConfig::offerBeta7613,
        },
        .window = window(),
        .run = run(),
        .traits = {&eval::traits::Beta7613},
        .evaluate = &evaluateBeta7613,
    };
}

} // namespace orva
