// Method 3: ALFA ČSN 75 7611 paragraph 5 (window Mereni3).
#include "MethodColumns.h"
#include "MethodRegistry.h"
#include "MethodTraits.h"
#include "AutomatConfig.h"
#include "AppState.h"
#include "Evaluations.h"

namespace orva {

// These traits are the same as the aerosol traits except for belowLimit, which here writes the NDA
// as the limit instead of NVA text.
const eval::MethodTraits eval::traits::Alpha5{
    .name = "ČSN 7611 §5",
    .nvaQuantile = eval::Quantile::Beta,
    .negativeActivityToZero = true,
    .yieldInActivity = true,
    .yieldInUncertainty = false,
    .belowLimit = eval::BelowLimitRule::NdaAsLimit,
    .uncertaintyPattern = "0.00E+00",
    .absoluteUncertainty = false,
    .uncertaintyEntry = 2,
    .alphaFlag = true,
};

static MethodDescription window()
{
    using namespace columns;
    MethodDescription d;
    d.initialCaption = QStringLiteral("Měření metodou ČSN-B ");
    d.newCaption = QStringLiteral("Metoda ALFA - ČSN 75 7611 (odstavec č.5) ");
    d.startTitle = d.newCaption;
    d.startStamp = QStringLiteral(" Uloženo: ");
    d.saveTitle = d.newCaption;
    d.saveStamp = d.startStamp;
    d.filter = filterFor(QStringLiteral("*.csn"));
    // m2 gets the MassRatio after-effect before the column list is built, so the list receives the
    // adjusted column at index 8.
    auto m2 = input(QStringLiteral("m2 [g]"), 700, QStringLiteral("hmotnost vzorku zbytku po žíhání pro měření [g]"));
    m2.input.after = AfterEffect::MassRatio;
    // Resulting indexes: 6 V, 7 m1, 8 m2, 9 efficiency, 10 counts, 11 A, 12 NVA, 13 NDA, 14 NMP,
    // then the cycle columns and R.
    d.columns = {planchet(), code(), sampleNumber(1100), description(3000),
                 time(600, FirstRowDefault::LastTime), cycles(550),
                 input(QStringLiteral("V [l]"), 700, VolumePrompt),
                 input(QStringLiteral("m1 [g]"), 700, QStringLiteral("hmotnost vzorku zbytku po žíhání odpovídající objemu V[g]")),
                 m2,
                 efficiency(),
                 counts(900),
                 result(QStringLiteral("A [Bq/l]"), 1100), result(QStringLiteral("NVA [Bq/l]"), 1100),
                 result(QStringLiteral("NDA [Bq/l]"), 1100), result(QStringLiteral("NMP [Bq/l]"), 1100)};
    appendCycles(d.columns, 800, false);
    d.columns.push_back(result(QStringLiteral("R"), 700));
    // Column 14 is the NMP [Bq/l] column.
    d.uncertaintyColumn = 14;
    // Column 10 is the counts column.
    d.firstClearedColumn = 10;
    d.codesOffered = {"STA", "VZO", "POZ", "URA", "SPE"};
    d.defaultCode = "STA";
    d.codeDescriptions = {{"POZ", QStringLiteral("Pozadí")}, {"URA", QStringLiteral("Uranový standard")}};
    d.standardCodes = {"STA", "SPE"};
    // Equals run().standardRecord.
    d.standardOption = 1;
    d.limitInputLength = true;
    return d;
}

static RunDescription run()
{
    // AutomatConfig::p5Efficiency goes into column 9, the efficiency column, before the question
    // is asked. URA is the only code evaluated row by row.
    return {
        .measuredCodes = {"POZ", "VZO", "URA"},
        .perRowEvalCodes = {"URA"},
        .ser = SerRule::StatusAndMessage,
        .notesCommandFailure = true,
        .standardRecord = 1,
        .standardCodes = {"STA", "SPE"},
        .plateauExtension = ".pla",
        .yesMain = HvCommand::ByDetector,
        .fileMain = HvCommand::ByDetector,
        .plateauFilter = runs::AlphaPlateauFilter,
        .efficiencyTarget = EfficiencyTarget::Alpha,
        .sampleConstantColumn = 9,
        .sampleConstant = &AutomatConfig::p5Efficiency,
        .sampleConstantBeforeQuestion = true,
        .plateauCaption = runs::OneWorkingPointCaption,
        .recordsCompared = 5,
        .defaultRecord = 0,
        .standardCountsColumn = 10,
        .standardEfficiencyColumn = 9,
        .noWorkingPointAtMin = true,
        .plateauMain = HvCommand::Op1,
        .spectrumSettleText = true,
    };
}

MethodRecord alpha5Record()
{
    // DetectionTargets keys this method "CSN", and with unit Bq/l and alphaFlag set its default
    // target is 0.04 Bq/l.
    return {
        .catalogue = {
            .id = MethodAlpha5,
            .window = "Mereni3",
            .caption = "Metoda ALFA - ČSN 75 7611 (odstavec č.5)",
            .shortcut = "F6",
            .folder = "CSN_B",
            .extension = ".CSN",
            .folderCheck = 3,
        },
        .window = window(),
        .run = run(),
        .traits = {&eval::traits::Alpha5},
        .evaluate = &evaluateAlpha5,
    };
}

} // namespace orva
