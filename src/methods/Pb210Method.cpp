// Method 7: BETA Pb-210 (window Mereni7).
#include "MethodColumns.h"
#include "MethodRegistry.h"
#include "MethodTraits.h"
#include "AppState.h"
#include "AutomatConfig.h"
#include "Evaluations.h"

namespace orva {

// Traits read by the shared evaluation code. For Pb-210 the chemical yield enters neither the
// activity nor its uncertainty, negative activities are kept, and the alpha flag is off.
const eval::MethodTraits eval::traits::Pb210{
    .name = "Pb-210",
    .nvaQuantile = eval::Quantile::Alpha,
    .negativeActivityToZero = false,
    .yieldInActivity = false,
    .yieldInUncertainty = false,
    .belowLimit = eval::BelowLimitRule::NdaAsLimit,
    .uncertaintyPattern = "0.000E+00",
    .absoluteUncertainty = false,
    .uncertaintyEntry = 5,
    .alphaFlag = false,
};

// Column order here fixes the Col constants of evaluatePb210: m at 6, V at 7, A(Pb) at 8,
// efficiency at 9, counts at 10 and A/NVA/NDA/NMP at 11–14, followed by the cycle columns and the
// R column.
static MethodDescription window()
{
    using namespace columns;
    MethodDescription d;
    d.initialCaption = QStringLiteral("Metoda BETA Pb-210");
    d.newCaption = QStringLiteral("Metoda BETA Pb-210");
    d.startTitle = QStringLiteral("Metoda BETA Pb-210 ");
    d.startStamp = QStringLiteral("  vytvořeno: ");
    d.saveTitle = QStringLiteral("Metoda BETA Pb-210");
    d.saveStamp = QStringLiteral(" Vytvořeno: ");
    d.filter = filterFor(QStringLiteral("*.pbb"));
    // The hidden mass column is still editable from the keyboard, with an empty prompt.
    d.columns = {planchet(), code(), sampleNumber(1100), description(3000), time(600), cycles(550),
                 input(QStringLiteral("m [g]"), 0, QString()),
                 input(QStringLiteral("V [l]"), 700, QStringLiteral("objem zpracovaného vzorku [l]")),
                 input(QStringLiteral("A(Pb) [Bq]"), 1100, QStringLiteral("aktivita standardu roztoku Pb-210 v [Bq]")),
                 result(EfficiencyHeader, 1100),
                 counts(900),
                 result(QStringLiteral("A [Bq/l]"), 1100), result(QStringLiteral("NVA [Bq/l]"), 1100),
                 result(QStringLiteral("NDA [Bq/l]"), 1100), result(QStringLiteral("NMP [Bq/l]"), 1100)};
    // The cycle columns start at index 15, after the four result columns.
    appendCycles(d.columns, 800, false);
    d.columns.push_back(unused(QStringLiteral(" R ")));
    d.uncertaintyColumn = 14;
    // Clearing starts at the counts column, so the codes, volumes and standard activities typed by
    // the operator survive.
    d.firstClearedColumn = 10;
    // PBB is offered as a code for the Pb-210 standard. The default code STB is not among the
    // codes offered; it is the code treated as a standard here and in run().
    d.codesOffered = {"VZO", "POZ", "PBB"};
    d.defaultCode = "STB";
    d.codeDescriptions = {{"POZ", QStringLiteral("Pozadí")}};
    d.standardCodes = {"STB"};
    d.limitInputLength = true;
    d.stopRule = StopRule::RequestOnly;
    return d;
}

// Of the measured codes only PBB is evaluated row by row during a run, which matches the early
// return after the first PBB row in evaluatePb210 when fromRun is set.
static RunDescription run()
{
    return {
        .reentryLog = true,
        .measuredCodes = {"POZ", "VZO", "PBB"},
        .perRowEvalCodes = {"PBB"},
        .clearCountColumn = true,
        .showEnded = true,
        .standardRecord = 3,
        .standardCodes = {"STB"},
        .plateauExtension = ".plb",
        .yesMain = HvCommand::Op1,
        .fileMain = HvCommand::Op1,
        .plateauFilter = runs::BetaPlateauFilter,
        .efficiencyTarget = EfficiencyTarget::Beta,
        .sampleConstantColumn = 9,
        .sampleConstant = &AutomatConfig::betaEfficiency,
        .plateauCaption = runs::OneWorkingPointCaption,
        .recordsCompared = 5,
        .defaultRecord = 3,
        .standardCountsColumn = 10,
        .standardEfficiencyColumn = 9,
        .plateauMain = HvCommand::Op1,
        .plateauOfferFirst = false,
        .plateauGuard = PlateauGuard::WithRecord,
    };
}

// Joins the catalogue entry, the window layout, the run description, the traits and evaluatePb210
// into the record for method 7.
MethodRecord pb210Record()
{
    return {
        .catalogue = {
            .id = MethodPb210,
            .window = "Mereni7",
            .caption = "Metoda BETA - Pb-210",
            .shortcut = "F12",
            .folder = "PB210",
            .extension = ".PBB",
            .folderCheck = 6,
            .offer = &AutomatConfig::offerPb210,
        },
        .window = window(),
        .run = run(),
        .traits = {&eval::traits::Pb210},
        .evaluate = &evaluatePb210,
    };
}

} // namespace orva
