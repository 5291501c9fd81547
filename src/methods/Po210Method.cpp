// Method 9: ALFA Po-210 by ČSN 75 7626 (window Mereni9).
#include "MethodColumns.h"
#include "MethodRegistry.h"
#include "MethodTraits.h"
#include "AppState.h"
#include "AutomatConfig.h"
#include "Evaluations.h"

namespace orva {

// Unlike Pb-210, the chemical yield enters both the activity and its uncertainty, and the alpha
// flag is set.
const eval::MethodTraits eval::traits::Po210{
    .name = "Po-210",
    .nvaQuantile = eval::Quantile::Alpha,
    .negativeActivityToZero = false,
    .yieldInActivity = true,
    .yieldInUncertainty = true,
    .belowLimit = eval::BelowLimitRule::NdaAsLimit,
    .uncertaintyPattern = "0.000E+00",
    .absoluteUncertainty = false,
    .uncertaintyEntry = 6,
    .alphaFlag = true,
};

// Volume is at 6, columns 7–9 are placeholders, counts are at 10 and results at 11–14. The u
// column is appended after the cycle columns, so its index depends on how many columns
// appendCycles adds.
static MethodDescription window()
{
    using namespace columns;
    MethodDescription d;
    d.initialCaption = QStringLiteral("Metoda ALFA - ČSN 75 7626 (Po210)");
    // The new caption and the start title reuse the initial caption. Only the save title carries a
    // trailing space.
    d.newCaption = d.initialCaption;
    d.startTitle = d.newCaption;
    // The same stamp text serves both the start header and the saved file.
    d.startStamp = QStringLiteral(" Uloženo: ");
    d.saveTitle = QStringLiteral("Metoda ALFA - ČSN 75 7626 (Po210) ");
    d.saveStamp = d.startStamp;
    d.filter = filterFor(QStringLiteral("*.pol"));
    d.columns = {planchet(), code(520), sampleNumber(1100), description(3000),
                 time(600, FirstRowDefault::LastTime), cycles(550),
                 input(QStringLiteral("V [l]"), 700, VolumePrompt),
                 unused(QStringLiteral("m1 [g]")), unused(QStringLiteral("m2 [g]")),
                 unused(EfficiencyHeader),
                 counts(900),
                 result(QStringLiteral("A [Bq/l]"), 1100), result(QStringLiteral("NVA [Bq/l]"), 1100),
                 result(QStringLiteral("NDA [Bq/l]"), 1100), result(QStringLiteral("NMP [Bq/l]"), 1100)};
    appendCycles(d.columns, 800, false);
    d.columns.push_back(result(QStringLiteral("u [1/(Bq.s)]"), 1200));
    d.uncertaintyColumn = 14;
    // Clearing starts at the counts column, so volumes and codes typed by the operator survive.
    d.firstClearedColumn = 10;
    d.codesOffered = {"STA", "VZO", "VZP", "POZ", "SPE"};
    d.defaultCode = "STA";
    d.codeDescriptions = {{"POZ", QStringLiteral("Pozadí")}};
    // Both STA and SPE are treated as standards, and STA is also the code a new row gets.
    d.standardCodes = {"STA", "SPE"};
    d.standardOption = 2;
    d.limitInputLength = true;
    d.stopRule = StopRule::EnableGrid;
    return d;
}

// No code is evaluated row by row during the run, unlike method 7. The HV commands follow the
// detector, and the sample constant is the configured Po-210 tracer activity, set before the
// question is asked.
static RunDescription run()
{
    return {
        .measuredCodes = {"POZ", "VZO", "VZP"},
        .clearCountColumn = true,
        .keepRunState = true,
        .standardRecord = 2,
        .minimizePlateauAtEnd = true,
        .standardCodes = {"STA", "SPE"},
        .plateauExtension = ".plp",
        .prompt = HvPrompt::NoFirstLine,
        .yesMain = HvCommand::ByDetector,
        .fileMain = HvCommand::ByDetector,
        .plateauFilter = runs::AlphaPlateauFilter,
        .efficiencyTarget = EfficiencyTarget::Alpha,
        .sampleConstantColumn = 9,
        .sampleConstant = &AutomatConfig::po210TracerActivity,
        .sampleConstantBeforeQuestion = true,
        .settle = SettleRule::ShortTextLong,
        .plateauCaption = "Nastavení pracovního bodu detektoru",
        .recordsCompared = 5,
        .defaultRecord = 1,
        .standardCountsColumn = 10,
        .standardEfficiencyColumn = 20,
        .noWorkingPointAtMin = true,
        .plateauMain = HvCommand::Op4,
        .plateauSettleText = true,
        .spectrumSettleText = true,
    };
}

// Joins the catalogue entry, the window layout, the run description, the traits and evaluatePo210
// into the record for method 9.
MethodRecord po210Record()
{
    return {
        .catalogue = {
            .id = MethodPo210,
            .window = "Mereni9",
            .caption = "Metoda ALFA - ČSN 75 7626 (Po-210)",
            .shortcut = "F11",
            .folder = "PO210",
            .extension = ".pol",
            .folderCheck = 7,
            .offer = &AutomatConfig::offerPo210,
        },
        .window = window(),
        .run = run(),
        .traits = {&eval::traits::Po210},
        .evaluate = &evaluatePo210,
    };
}

} // namespace orva
