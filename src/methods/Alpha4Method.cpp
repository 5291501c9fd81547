// Method 1: ALFA ČSN 75 7611 paragraph 4, standard addition (window Mereni1).
#include "MethodColumns.h"
#include "MethodRegistry.h"
#include "MethodTraits.h"
#include "AppState.h"
#include "Evaluations.h"

namespace orva {

// Among the traits defined in these files, this is the only set with yieldInUncertainty true and
// uncertaintyEntry 1. It uses the Alpha quantile and keeps negative activity.
const eval::MethodTraits eval::traits::Alpha4{
    .name = "ČSN 7611 §4",
    .nvaQuantile = eval::Quantile::Alpha,
    .negativeActivityToZero = false,
    .yieldInActivity = true,
    .yieldInUncertainty = true,
    .belowLimit = eval::BelowLimitRule::NdaAsLimit,
    .uncertaintyPattern = "0.000E+00",
    .absoluteUncertainty = false,
    .uncertaintyEntry = 1,
    .alphaFlag = true,
};

static MethodDescription window()
{
    using namespace columns;
    MethodDescription d;
    d.initialCaption = QStringLiteral("Měření metodou  EP / (standardní přídavek)");
    d.newCaption = QStringLiteral("Metoda ALFA - ČSN 75 7611 (odstavec č.4)");
    d.startTitle = d.newCaption;
    d.startStamp = QStringLiteral(" Uloženo: ");
    d.saveTitle = QStringLiteral("Metoda ALFA - ČSN 75 7611 (odstavec č.4) ");
    d.saveStamp = d.startStamp;
    d.filter = filterFor(QStringLiteral("*.dep"));
    // Resulting indexes: 6 and 7 unused, 8 Měr.m, 9 V, 10 A(m), 11 counts, 12 A, 13 NVA, 14 NDA,
    // 15 NMP, then the cycle columns and finally "u". Unlike the other alpha methods there is no
    // efficiency column, and counts sit at 11, not 10.
    d.columns = {planchet(), code(), sampleNumber(1100), description(3000), time(700), cycles(600),
                 unused(), unused(),
                 input(QStringLiteral("Měr.m [mg/l]"), 0, QStringLiteral("hmotnostní korekce Uranu v roztoku [mg/l]")),
                 input(QStringLiteral("V [l]"), 700, VolumePrompt),
                 input(QStringLiteral("A(m) [Bq/mg]"), 0,
                       QStringLiteral("součet hmotnostních aktivit izotopů U [Bq/mg]  pro přírodní směs Uranu a=25 Bq/mg")),
                 counts(900),
                 result(QStringLiteral("A [Bq/l]"), 1200), result(QStringLiteral("NVA [Bq/l]"), 1200),
                 result(QStringLiteral("NDA [Bq/l]"), 1200), result(QStringLiteral("NMP [Bq/l]"), 1200)};
    // This is the only window in these files that passes true to appendCycles.
    appendCycles(d.columns, 900, true);
    d.columns.push_back(result(QStringLiteral("u [1/(Bq.s)]"), 1200));
    // Column 15 is the NMP [Bq/l] column.
    d.uncertaintyColumn = 15;
    d.firstClearedColumn = 10;
    d.codesOffered = {"STA", "VZO", "VZP", "POZ", "SPE"};
    d.defaultCode = "STA";
    d.codeDescriptions = {{"POZ", QStringLiteral("Pozadí")}, {"KCL", QStringLiteral("KCL standard")}};
    d.standardCodes = {"STA", "SPE"};
    // Equals run().standardRecord.
    d.standardOption = 2;
    d.limitInputLength = true;
    d.stopRule = StopRule::RequestOnly;
    d.lowCount = LowCountRule::Capacity;
    return d;
}

static RunDescription run()
{
    // totalColumn and standardCountsColumn both point at the counts column (11). The format
    // "######0" writes the total as a whole number.
    return {
        .firstRow = FirstRowRule::Question,
        .reentryLog = true,
        .measuredCodes = {"POZ", "VZO", "VZP"},
        .ser = SerRule::StatusText,
        .countColumnBase = 15,
        .totalColumn = 11,
        .totalFormat = "######0",
        .pcEndNote = true,
        .planchetEveryRow = true,
        .time32 = true,
        .errorBox = true,
        .notesCommandFailure = true,
        .standardRecord = 2,
        .minimizePlateauAtEnd = true,
        .standardCodes = {"STA", "SPE"},
        .plateauExtension = ".plp",
        .yesMain = HvCommand::ByDetector,
        .fileMain = HvCommand::Op4,
        .plateauFilter = runs::AnyPlateauFilter,
        .efficiencyTarget = EfficiencyTarget::Alpha,
        .settle = SettleRule::LongText,
        .plateauCaption = runs::BothWorkingPointsCaption,
        .recordsCompared = 5,
        .defaultRecord = 1,
        .standardCountsColumn = 11,
        .standardEfficiencyColumn = 21,
        .noWorkingPointAtMin = true,
        .plateauMain = HvCommand::Op4,
        .plateauSettleText = true,
        .spectrumSettleText = true,
    };
}

MethodRecord alpha4Record()
{
    // Unlike the aerosol, BETA 7613 and BETA-ALFA records, this catalogue entry sets no offer
    // member. Its NVA unit Bq/l and set alphaFlag give it the key "DEP" with a default target of
    // 0.04 Bq/l.
    return {
        .catalogue = {
            .id = MethodAlpha4,
            .window = "Mereni1",
            .caption = "Metoda ALFA - ČSN 75 7611 (odstavec č.4)",
            .shortcut = "F4",
            .folder = "EP",
            .extension = ".DEP",
            .folderCheck = 1,
        },
        .window = window(),
        .run = run(),
        .traits = {&eval::traits::Alpha4},
        .evaluate = &evaluateAlpha4,
    };
}

} // namespace orva
