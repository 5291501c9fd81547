// Method 10: aerosols ALFA (window Mereni10).
#include "MethodColumns.h"
#include "MethodRegistry.h"
#include "MethodTraits.h"
#include "Evaluations.h"
#include "AppContext.h"
#include "Numbers.h"

namespace orva {

// These traits match Alpha5 and the BETA-ALFA alpha block in quantile, zeroing of negative
// activity, the "0.00E+00" pattern and uncertainty entry 2, and differ from Alpha5 only by writing
// NvaText below the limit. The NVA header gives the unit "Bq/m3", so DetectionTargets assigns this
// method no default target even though alphaFlag is set, because defaults are given only for Bq/l.
const eval::MethodTraits eval::traits::Aerosol{
    .name = "AERO A",
    .nvaQuantile = eval::Quantile::Beta,
    .negativeActivityToZero = true,
    .yieldInActivity = true,
    .yieldInUncertainty = false,
    .belowLimit = eval::BelowLimitRule::NvaText,
    .uncertaintyPattern = "0.00E+00",
    .absoluteUncertainty = false,
    .uncertaintyEntry = 2,
    .alphaFlag = true,
};

static MethodDescription window()
{
    using namespace columns;
    MethodDescription d;
    d.initialCaption = QString();
    d.newCaption = QStringLiteral("Metoda AERO A");
    d.startTitle = QStringLiteral("Metoda AERO A ");
    d.startStamp = QStringLiteral(" Uloženo: ");
    d.saveTitle = d.startTitle;
    d.saveStamp = d.startStamp;
    d.filter = filterFor(QStringLiteral("*.aer"));
    // The activity column is adjusted before the column list is built, so the list receives it
    // already right-aligned and with alwaysWrite set; it lands at index 11.
    auto activity = input(QStringLiteral("A [Bq/m3]"), 1100,
                          QStringLiteral("aktivita vzorku [Bq/m3] \nvzorek STD A [kBq]"));
    activity.align = CellAlign::Right;
    activity.input.alwaysWrite = true;
    // Resulting indexes: 6 V, 7 and 8 the unused m1 and m2, 9 efficiency, 10 counts, 11 A, 12 to
    // 14 NVA, NDA and NMP/KSN. Keeping m1 and m2 as unused columns holds efficiency at 9 and
    // counts at 10, the columns that afterCode and run() name.
    d.columns = {planchet(), code(), sampleNumber(1100), description(3000),
                 time(600, FirstRowDefault::LastTime), cycles(550),
                 input(QStringLiteral("V [m3]"), 700, QStringLiteral("objem prosátého vzduchu [m3]")),
                 unused(QStringLiteral("m1 [g]")), unused(QStringLiteral("m2 [g]")),
                 efficiency(),
                 counts(900), activity,
                 result(QStringLiteral("NVA [Bq/m3]"), 1100), result(QStringLiteral("NDA [Bq/m3]"), 1100),
                 result(QStringLiteral("NMP\nKSN"), 1100)};
    appendCycles(d.columns, 800, false);
    d.columns.push_back(unused(QStringLiteral("R")));
    // Column 10 is the counts column.
    d.firstClearedColumn = 10;
    d.codesOffered = {"STA", "VZO", "POZ", "UCA", "SPE"};
    d.defaultCode = "STA";
    d.codeDescriptions = {{"STA", QStringLiteral("zadejte číslo etalonu !")},
                          {"UCA", QStringLiteral("Účinnost ALFA")},
                          {"POZ", QStringLiteral("Pozadí")}};
    d.standardCodes = {"STA", "SPE"};
    // Equals run().standardRecord.
    d.standardOption = 1;
    d.limitInputLength = true;
    d.dialogCaptionFromColumn0 = true;
    d.editSelectsStandard = true;
    d.newWritesDescriptions = false;
    d.newMeasurementLabelSuffix = QStringLiteral(" alfa");
    // A sample row starts with the efficiency of standard 1.
    d.afterCode = [](SampleTable &t, AppContext &ctx, int row, const QString &code) {
        if (code == QLatin1String("VZO"))
            t.setText(row, 9, formatSingle(ctx.state.cfg.standards[0].efficiency, QStringLiteral("#0.00000")));
    };
    return d;
}

static RunDescription run()
{
    // standardCountsColumn 10 and standardEfficiencyColumn 9 point at the counts and efficiency
    // columns laid out in window(). Among the measured codes, only UCA is evaluated row by row.
    return {
        .variant = RunVariant::Aerosol,
        .firstRow = FirstRowRule::RestartNotice,
        .reentryLog = true,
        .measuredCodes = {"UCA", "POZ", "VZO"},
        .perRowEvalCodes = {"UCA"},
        .clearCountColumn = true,
        .showEnded = true,
        .planchetFromHeader = true,
        .standardRecord = 1,
        .standardCodes = {"STA", "SPE"},
        .plateauExtension = ".pla",
        .prompt = HvPrompt::Automatic,
        .yesMain = HvCommand::Op1,
        .settle = SettleRule::LongText,
        .plateauCaption = runs::OneWorkingPointCaption,
        .recordsCompared = 5,
        .defaultRecord = 0,
        .standardCountsColumn = 10,
        .standardEfficiencyColumn = 9,
        .noWorkingPointAtMin = true,
        .plateauMain = HvCommand::Op1,
        .plateauMainProportionalOnly = true,
    };
}

MethodRecord aerosolRecord()
{
    // With a single traits entry, DetectionTargets keys this method by the extension without its
    // dot, "AER", and adds no block suffix.
    return {
        .catalogue = {
            .id = MethodAerosol,
            .window = "Mereni10",
            .caption = "Metoda měření aerosolů ALFA",
            .shortcut = "Ctrl+F4",
            .folder = "AERO_BA",
            .extension = ".AER",
            .folderCheck = 9,
            .offer = &AutomatConfig::offerAerosol,
        },
        .window = window(),
        .run = run(),
        .traits = {&eval::traits::Aerosol},
        .evaluate = &evaluateAerosol,
    };
}

} // namespace orva
