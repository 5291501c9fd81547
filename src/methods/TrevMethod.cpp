// Method 6: ALFA TREV of ZORTA (window Mereni6).
#include "MethodColumns.h"
#include "MethodRegistry.h"
#include "MethodTraits.h"
#include "Evaluations.h"
#include "AppContext.h"
#include "Numbers.h"

namespace orva {

// Settings the shared evaluation uses for TREV: the yield enters only the uncertainty, the
// uncertainty is relative, and the below-limit rule is Never.
const eval::MethodTraits eval::traits::Trev{
    .name = "TREV",
    .nvaQuantile = eval::Quantile::Beta,
    .negativeActivityToZero = false,
    .yieldInActivity = false,
    .yieldInUncertainty = true,
    .belowLimit = eval::BelowLimitRule::Never,
    .uncertaintyPattern = "0.000E+00",
    .absoluteUncertainty = false,
    .uncertaintyEntry = 4,
    .alphaFlag = true,
};

// Builds the TREV window; in index order the columns are planchet 0, code 1, number 2, description
// 3, time 4, cycles 5, volume 6, efficiency 7, counts 8 and results 9 to 12, the same numbers that
// evaluateTrev reads and writes.
static MethodDescription window()
{
    using namespace columns;
    MethodDescription d;
    d.initialCaption = QStringLiteral("Měření metodou TREV ZORTA");
    d.newCaption = QStringLiteral("Metoda ALFA - ZORTA TREV ");
    d.startTitle = d.newCaption;
    d.startStamp = QStringLiteral(" Uloženo: ");
    d.saveTitle = d.newCaption;
    d.saveStamp = d.startStamp;
    // Files are filtered on *.trv, while the catalogue extension is written .TRV.
    d.filter = filterFor(QStringLiteral("*.trv"));
    auto eff = input(QStringLiteral("Účinnost[%]"), 1500, QStringLiteral("účinnost detekce [%]"));
    eff.input.fixedTrevEfficiency = true;
    eff.input.after = AfterEffect::NumberForm;
    d.columns = {planchet(), code(), sampleNumber(1100), description(3000),
                 time(600, FirstRowDefault::LastTime), cycles(550),
                 input(QStringLiteral("V [l]"), 550, QStringLiteral("objem prosátého vzduchu [l]")),
                 eff, counts(900),
                 result(QStringLiteral("A [Bq/m3]"), 1500), result(QStringLiteral("NVA [Bq/m3]"), 1500),
                 result(QStringLiteral("NDA [Bq/m3]"), 1500), result(QStringLiteral("NMP [Bq/m3]"), 1500)};
    // The per-repeat count columns come after NMP at 12; the run writes repeat k into 12 + k.
    appendCycles(d.columns, 900, false);
    d.firstClearedColumn = 10;
    // STA is offered first and is the default, and both STA and SPE count as standard codes.
    d.codesOffered = {"STA", "VZO", "POZ", "SPE"};
    d.defaultCode = "STA";
    d.codeDescriptions = {{"POZ", QStringLiteral("Pozadí")}, {"KCL", QStringLiteral("KCL standard")}};
    d.standardCodes = {"STA", "SPE"};
    d.standardOption = 4;
    d.limitInputLength = true;
    d.stopRule = StopRule::EnableGrid;
    // "Nový soubor" offers the configured efficiency on every row.
    d.afterNewFile = [](SampleTable &t, AppContext &ctx) {
        for (int r = 1; r < t.rowCount(); ++r)
            t.setText(r, 7, formatSingle(ctx.state.cfg.trevEfficiency, QStringLiteral("##0.00##")));
    };
    return d;
}

// The run measures only POZ and VZO rows, empties each count cell before writing it, saves the
// table before the final evaluation, and takes voltages from standard record 4. STA or SPE on row
// 1 suppresses the voltage dialogue. Plateau files are *.pla. The working-point part writes its
// TREV efficiency into column 7 of VZO rows.
static RunDescription run()
{
    return {
        .measuredCodes = {"POZ", "VZO"},
        .ser = SerRule::StatusAndMessage,
        .countColumnBase = 12,
        .clearCountColumn = true,
        .totalColumn = 8,
        .saveBeforeFinal = true,
        .standardRecord = 4,
        .standardCodes = {"STA", "SPE"},
        .plateauExtension = ".pla",
        .yesMain = HvCommand::Op4,
        .yesGuardAndWait = false,
        .fileMain = HvCommand::Op1,
        .plateauFilter = runs::AlphaPlateauFilter,
        .plateauCaption = runs::OneWorkingPointCaption,
        .recordsCompared = 5,
        .defaultRecord = 1,
        .standardCountsColumn = 7,
        .standardEfficiencyColumn = 8,
        .plateauMain = HvCommand::ByDetector,
        .plateauGuard = PlateauGuard::Proportional,
        .plateauTrevColumn = 7,
    };
}

// Joins the catalogue entry, window, run, traits and evaluation of TREV; window() and run() are
// built on each call.
MethodRecord trevRecord()
{
    return {
        .catalogue = {
            .id = MethodTrev,
            .window = "Mereni6",
            .caption = "Metoda ALFA - ZORTA TREV",
            .shortcut = "F9",
            .folder = "TREV",
            .extension = ".TRV",
            .folderCheck = 5,
            .offer = &AutomatConfig::offerTrev,
        },
        .window = window(),
        .run = run(),
        .traits = {&eval::traits::Trev},
        .evaluate = &evaluateTrev,
    };
}

} // namespace orva
