// Method 5: BETA ČSN 75 7612 (window Mereni4).
#include "MethodColumns.h"
#include "MethodRegistry.h"
#include "MethodTraits.h"
#include "AutomatConfig.h"
#include "AppState.h"
#include "Evaluations.h"

namespace orva {

// These traits differ from the BETA 7613 traits in two fields, yieldInActivity true and
// NdaAsLimit, and from the BETA-ALFA beta block only in belowLimit. With alphaFlag false and unit
// Bq/l, the default target is 0.4 Bq/l.
const eval::MethodTraits eval::traits::Beta7612{
    .name = "ČSN 75 7612",
    .nvaQuantile = eval::Quantile::Alpha,
    .negativeActivityToZero = false,
    .yieldInActivity = true,
    .yieldInUncertainty = false,
    .belowLimit = eval::BelowLimitRule::NdaAsLimit,
    .uncertaintyPattern = "0.000E+00",
    .absoluteUncertainty = false,
    .uncertaintyEntry = 3,
    .alphaFlag = false,
};

static MethodDescription window()
{
    using namespace columns;
    MethodDescription d;
    d.initialCaption = QStringLiteral("Stanovení celkové objemové aktivity BETA");
    d.newCaption = QStringLiteral("Metoda BETA - ČSN 75 7612");
    d.startTitle = QStringLiteral("Metoda BETA - ČSN 75 7612 ");
    d.startStamp = QStringLiteral("  vytvořeno: ");
    d.saveTitle = QStringLiteral("Metoda BETA - ČSN 75 7612");
    d.saveStamp = QStringLiteral(" Vytvořeno: ");
    d.filter = filterFor(QStringLiteral("*.bet"));
    // The masses and volume come in the order m2, m1, V at 6, 7 and 8, the reverse of Alpha5's V,
    // m1, m2. Efficiency stays at 9, counts at 10, and the results at 11 to 14.
    d.columns = {planchet(), code(), sampleNumber(1100), description(3000), time(600), cycles(550),
                 input(QStringLiteral("m2 [g]"), 700, QStringLiteral("hmotnost vzorku zbytku po žíhání pro měření [g]")),
                 input(QStringLiteral("m1 [g]"), 700, QStringLiteral("hmotnost vzorku zbytku po žíhání odpovídající objemu V [g]")),
                 input(QStringLiteral("V [l]"), 700, VolumePrompt),
                 efficiency(),
                 counts(900),
                 result(QStringLiteral("A [Bq/l]"), 1100), result(QStringLiteral("NVA [Bq/l]"), 1100),
                 result(QStringLiteral("NDA [Bq/l]"), 1100), result(QStringLiteral("NMP [Bq/l]"), 1100)};
    appendCycles(d.columns, 800, false);
    d.columns.push_back(result(QStringLiteral(" R "), 700));
    // Column 14 is the NMP [Bq/l] column.
    d.uncertaintyColumn = 14;
    d.firstClearedColumn = 10;
    d.codesOffered = {"STB", "VZO", "POZ", "KCL", "SPE"};
    d.defaultCode = "STB";
    d.codeDescriptions = {{"POZ", QStringLiteral("Pozadí")}, {"KCL", QStringLiteral("KCL standard")}};
    // The window lists SPE before STB, while run() lists them in the opposite order.
    d.standardCodes = {"SPE", "STB"};
    // Equals run().standardRecord.
    d.standardOption = 3;
    d.limitInputLength = true;
    d.stopRule = StopRule::RequestOnly;
    return d;
}

static RunDescription run()
{
    // AutomatConfig::betaEfficiency fills column 9, the efficiency column. KCL is the only code
    // evaluated row by row, and the plateau file extension is ".plb".
    return {
        .firstRow = FirstRowRule::QuestionClose,
        .reentryLog = true,
        .measuredCodes = {"POZ", "VZO", "KCL"},
        .perRowEvalCodes = {"KCL"},
        .clearCountColumn = true,
        .showEnded = true,
        .notesCommandFailure = true,
        .standardRecord = 3,
        .standardCodes = {"STB", "SPE"},
        .plateauExtension = ".plb",
        .prompt = HvPrompt::MainAndGuard,
        .yesMain = HvCommand::Op1,
        .fileMain = HvCommand::Op1,
        .plateauFilter = runs::BetaPlateauFilter,
        .efficiencyTarget = EfficiencyTarget::Beta,
        .sampleConstantColumn = 9,
        .sampleConstant = &AutomatConfig::betaEfficiency,
        .plateauCaption = runs::OneWorkingPointCaption,
        .recordsCompared = 6,
        .defaultRecord = 3,
        .standardCountsColumn = 10,
        .standardEfficiencyColumn = 9,
        .plateauMain = HvCommand::Op1,
        .plateauOfferFirst = false,
        .plateauGuard = PlateauGuard::WithRecord,
    };
}

MethodRecord beta7612Record()
{
    // DetectionTargets keys this method "BET" with a default target of 0.4 Bq/l.
    return {
        .catalogue = {
            .id = MethodBeta7612,
            .window = "Mereni4",
            .caption = "Metoda BETA - ČSN 75 7612",
            .shortcut = "F7",
            .folder = "BETA",
            .extension = ".BET",
            .folderCheck = 4,
        },
        .window = window(),
        .run = run(),
        .traits = {&eval::traits::Beta7612},
        .evaluate = &evaluateBeta7612,
    };
}

} // namespace orva
