// Method 8: BETA-ALFA, one series evaluated for alpha and beta (window Mereni8).
#include "BetaAlfaMethod.h"
#include "MethodColumns.h"
#include "MethodRegistry.h"
#include "MethodTraits.h"
#include "AppState.h"
#include "AutomatConfig.h"
#include "Evaluations.h"
#include "Numbers.h"

namespace orva {

// The beta block of the BETA-ALFA table.
const eval::MethodTraits eval::traits::BetaAlfaBeta{
    .name = "BETA-ALFA β",
    .nvaQuantile = eval::Quantile::Alpha,
    .negativeActivityToZero = false,
    .yieldInActivity = true,
    .yieldInUncertainty = false,
    .belowLimit = eval::BelowLimitRule::NvaText,
    .uncertaintyPattern = "0.000E+00",
    .absoluteUncertainty = false,
    .uncertaintyEntry = 3,
    .alphaFlag = false,
};

// The alpha block of the BETA-ALFA table.
const eval::MethodTraits eval::traits::BetaAlfaAlpha{
    .name = "BETA-ALFA α",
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

// For planchets = 3 the table gets 8 rows: row 0 is the header, rows 1 to 3 are labelled "1 alfa"
// to "3 alfa", row 4 is the separator, and rows 5 to 7 are "1 beta" to "3 beta". alfaBetaPlanchets
// then recovers (8 − 2) / 2 = 3.
void buildAlfaBetaRows(SampleTable &t, int planchets)
{
    // The row count is reset while the column count is kept.
    t.resize(2 * planchets + 2, t.columnCount());
    for (int k = 1; k <= planchets; ++k) {
        t.setText(k, 0, formatNumber(k, QStringLiteral("#0")) + QStringLiteral(" alfa"));
        t.setText(k + planchets + 1, 0, formatNumber(k, QStringLiteral("#0")) + QStringLiteral(" beta"));
    }
    // The loop never writes row planchets + 1, so its label cell is set empty here.
    t.setText(planchets + 1, 0, QString());
}

void shadeAlfaBetaBlocks(SampleTable &t)
{
    // n is derived from the row count, so this function only works on a table that already has its
    // 2N + 2 rows.
    const int n = alfaBetaPlanchets(t);
    const QColor alfa(215, 255, 215), beta(255, 255, 215), white(255, 255, 255);
    // Column 0 keeps its background, but the second loop still clears the separator's text in
    // every column, including column 0.
    for (int c = 1; c < t.columnCount(); ++c) {
        for (int r = 1; r <= n; ++r)
            t.setBackground(r, c, alfa);
        t.setBackground(n + 1, c, white);
        for (int r = n + 2; r <= 2 * n + 1; ++r)
            t.setBackground(r, c, beta);
    }
    for (int c = 0; c < t.columnCount(); ++c)
        t.setText(n + 1, c, QString());
    // The cursor is placed on the first alpha row.
    t.setCurrent(1, 0);
}

void mirrorAlfaToBeta(SampleTable &t, int row, int column)
{
    const int n = alfaBetaPlanchets(t);
    // Only alpha rows and columns 1 to 8 are mirrored: code, sample number, description, time,
    // cycles, V, m1 and m2. Efficiency, counts and results stay separate for each block. For
    // example, with n = 3 an edit at row 2, column 6 is copied to row 6, column 6.
    if (row < 1 || row > n || column < 1 || column > 8)
        return;
    // The beta cell is written only when its text differs from the alpha cell.
    if (t.text(row + n + 1, column) != t.text(row, column))
        t.setText(row + n + 1, column, t.text(row, column));
}

static MethodDescription window()
{
    using namespace columns;
    MethodDescription d;
    d.initialCaption = QStringLiteral("Metoda BETA-ALFA");
    d.newCaption = QStringLiteral("Metoda BETA-ALFA");
    d.startTitle = QStringLiteral("Metoda BETA-ALFA ");
    d.startStamp = QStringLiteral("  Měřeno: ");
    d.saveTitle = QStringLiteral("Metoda BETA-ALFA ");
    d.saveStamp = d.startStamp;
    d.filter = filterFor(QStringLiteral("*.abm"));
    d.defaultNameSuffix = QStringLiteral(".abm");
    // The sample number column is narrowed to 700 and given the "#####" format for the value taken
    // from above.
    auto number = sampleNumber(700, QStringLiteral("číslo vzorku"));
    number.input.aboveFormat = QStringLiteral("#####");
    auto text = description(3000);
    // The description and m2 (set below) do not take their default from the row above.
    text.input.defaultFromAbove = false;
    auto m2 = input(QStringLiteral("m2 [g]"), 700, QStringLiteral("hmotnost vzorku zbytku po žíhání pro měření [g]"));
    m2.input.after = AfterEffect::MassRatio;
    m2.input.defaultFromAbove = false;
    // Resulting indexes: 6 V, 7 m1, 8 m2, 9 efficiency, 10 counts, 11 to 14 results, which matches
    // the 1 to 8 range that mirrorAlfaToBeta copies.
    d.columns = {planchet(QStringLiteral("    č."), 750), code(), number, text,
                 time(600, FirstRowDefault::LastTime), cycles(550),
                 input(QStringLiteral("V [l]"), 700, VolumePrompt),
                 input(QStringLiteral("m1 [g]"), 700, QStringLiteral("hmotnost vzorku zbytku po žíhání odpovídající objemu V [g]")),
                 m2,
                 efficiency(),
                 counts(900),
                 result(QStringLiteral("A [Bq/l]"), 1100), result(QStringLiteral("NVA [Bq/l]"), 1100),
                 result(QStringLiteral("NDA [Bq/l]"), 1100), result(QStringLiteral("NMP\rKSN"), 1100)};
    appendCycles(d.columns, 800, false);
    d.columns.push_back(result(QStringLiteral("R"), 700));
    d.firstClearedColumn = 10;
    d.codesOffered = {"VZO", "POZ", "SPE"};
    d.defaultCode = "VZO";
    d.codeDescriptions = {{"POZ", QStringLiteral("Pozadí")},
                          {"URA", QStringLiteral("Uranový standard")},
                          {"KCL", QStringLiteral("KCL standard")}};
    d.limitInputLength = true;
    d.dialogCaptionFromColumn0 = true;
    d.newWritesDescriptions = false;
    d.newMeasurementRenumbers = false;
    d.planchetLimitFactor = 2;
    d.stopRule = StopRule::StopThenEnable;
    d.closeDiscards = true;
    // The row layout, the shading after a new table or a load, the mirroring on edit and the
    // separator test all rely on the 2N + 2 layout from BetaAlfaMethod.h.
    d.buildRows = &buildAlfaBetaRows;
    d.afterNewTable = [](SampleTable &t, AppContext &) { shadeAlfaBetaBlocks(t); };
    d.afterLoad = d.afterNewTable;
    d.afterEdit = &mirrorAlfaToBeta;
    // The separator is row N + 1, the row that buildAlfaBetaRows leaves unlabelled.
    d.isSeparatorRow = [](const SampleTable &t, int row) { return row == alfaBetaPlanchets(t) + 1; };
    return d;
}

static RunDescription run()
{
    // No standard, plateau or high-voltage settings are given for this variant.
    return {
        .variant = RunVariant::BetaAlfa,
        .firstRow = FirstRowRule::RestartNotice,
        .reentryLog = true,
        .measuredCodes = {"POZ", "VZO", "KCL", "URA"},
        .perRowEvalCodes = {"KCL", "URA"},
        .clearCountColumn = true,
        .showEnded = true,
        .planchetFromHeader = true,
        .errorBox = true,
    };
}

MethodRecord betaAlfaRecord()
{
    // Two traits entries make DetectionTargets create two kinds in this order: "ABM_BETA" with a
    // default of 0.4 Bq/l and "ABM_ALFA" with 0.04 Bq/l, labelled beta and alfa. The two names
    // must differ because forRow matches on them.
    return {
        .catalogue = {
            .id = MethodBetaAlfa,
            .window = "Mereni8",
            .caption = "Metoda BETA - ALFA",
            .shortcut = "F8",
            .folder = "BETA_ALFA",
            .extension = ".ABM",
            .folderCheck = 8,
            .offer = &AutomatConfig::offerBetaAlfa,
        },
        .window = window(),
        .run = run(),
        .traits = {&eval::traits::BetaAlfaBeta, &eval::traits::BetaAlfaAlpha},
        .evaluate = &evaluateBetaAlfa,
    };
}

} // namespace orva
