// Method 2: radium Ra-226 (window trasa01).
#include "RadiumMethod.h"
#include "MethodColumns.h"
#include "MethodRegistry.h"
#include "MethodTraits.h"
#include "AppState.h"
#include "AutomatConfig.h"
#include "Evaluations.h"

namespace orva {

// Settings the shared evaluation uses for Ra-226: the NVA takes the beta quantile, negative
// activities are kept as they are, the yield enters neither the activity nor its uncertainty, and
// the uncertainty is written as an absolute value in the pattern 0.000E+00.
const eval::MethodTraits eval::traits::Radium{
    .name = "Ra-226",
    .nvaQuantile = eval::Quantile::Beta,
    .negativeActivityToZero = false,
    .yieldInActivity = false,
    .yieldInUncertainty = false,
    .belowLimit = eval::BelowLimitRule::RadiumNda,
    .uncertaintyPattern = "0.000E+00",
    .absoluteUncertainty = true,
    .uncertaintyEntry = 2,
    .alphaFlag = true,
};

// Resets columns 1 to 20 of the row to black on white, then paints the columns that the kind
// needs; for example, kind 2 paints columns 1, 4, 5, 9 and 11 yellow.
void markRequiredCells(SampleTable &t, int kind, int row)
{
    // The reset comes first so that a row whose code changes, for example from URA to POZ, loses
    // the colour of columns 9 and 11.
    for (int c = 1; c <= 20; ++c) {
        t.setBackground(row, c, QColor(255, 255, 255));
        t.setForeground(row, c, QColor(0, 0, 0));
    }
    struct Mark { QList<int> cols; QColor colour; };
    // Indexed directly by kind, so entry 0 stays empty; in this window's column order the marks
    // fall on code, time and cycles for POZ, add precipitation time and calibration activity for
    // URA, and add volume and precipitation time for VZO.
    static const Mark marks[] = {
        {{}, {}},
        {{1, 4, 5}, QColor(255, 155, 100)},
        {{1, 4, 5, 9, 11}, QColor(255, 255, 0)},
        {{1, 4, 5, 6, 9}, QColor(255, 200, 255)},
        {{1, 2, 3}, QColor(150, 150, 255)},
    };
    // Kind 0 and any out-of-range kind stop here, after the reset, so the row is left plain and
    // the array is never read out of bounds.
    if (kind < 1 || kind > 4)
        return;
    for (int c : marks[kind].cols)
        t.setBackground(row, c, marks[kind].colour);
}

// Any other code, including an empty one, gives 0, which leaves the row uncoloured.
int requiredCellsKind(const QString &code)
{
    if (code == QLatin1String("POZ"))
        return 1;
    if (code == QLatin1String("URA"))
        return 2;
    if (code == QLatin1String("VZO"))
        return 3;
    if (code == QLatin1String("STA"))
        return 4;
    return 0;
}

// Builds the Ra-226 window: its captions, the *.ORR filter, the columns in index order from
// planchet 0 to NMP 14, then the per-repeat and Kt columns, the offered codes and the hooks that
// recolour rows.
static MethodDescription window()
{
    using namespace columns;
    MethodDescription d;
    d.initialCaption = QStringLiteral("RADIUM");
    d.newCaption = QStringLiteral("Metoda ORVA - Ra-226");
    d.startTitle = QStringLiteral("Metoda ORVA - Ra-226 ");
    d.startStamp = QStringLiteral(" Uloženo: ");
    d.saveTitle = d.startTitle;
    d.saveStamp = d.startStamp;
    d.filter = filterFor(QStringLiteral("*.ORR"));
    // Only columns 4 to 7 and 9 take the text above as their default.
    auto number = sampleNumber(800);
    number.input.defaultFromAbove = false;
    auto text = input(QStringLiteral("Popis"), 2500, QStringLiteral("popis vzorku"));
    text.input.defaultFromAbove = false;
    auto precipitated = input(QStringLiteral("Čas srážení"), 1650, QStringLiteral("čas srážení"));
    // The first row's precipitation time starts at the current time.
    precipitated.input.firstRow = FirstRowDefault::Now;
    auto activity = input(QStringLiteral("A[Bq/l]"), 1100, QStringLiteral("aktivita kalibračního vzorku 1 ml vzorku [Bq]"));
    activity.align = CellAlign::Right;
    // The calibration activity is entered only on URA rows, which are the rows that kind 2 marks
    // in column 11.
    activity.input.onlyForCode = QStringLiteral("URA");
    activity.input.defaultFromAbove = false;
    d.columns = {planchet(QStringLiteral("č")), code(600), number, text,
                 time(700, FirstRowDefault::LastTime, QStringLiteral("t[s]")), cycles(500, QStringLiteral("N[o]")),
                 input(QStringLiteral("V[ml]"), 650, QStringLiteral("objem vzorku [ml]")),
                 input(QStringLiteral("u [1/(s.Bq)]"), 1100, QStringLiteral("účinnost detekce [1/(s.Bq)]")),
                 counts(800, QStringLiteral("N [Imp]")), precipitated,
                 result(QStringLiteral("Čas startu"), 1650), activity,
                 result(QStringLiteral("NVA[Bq/l]"), 1100), result(QStringLiteral("NDA[Bq/l]"), 1100),
                 result(QStringLiteral("NMP[Bq/l]"), 1100)};
    // The per-repeat columns follow NMP at 14, matching the run, which writes repeat k into column
    // 14 + k.
    appendCycles(d.columns, 800, false);
    d.columns.push_back(result(QStringLiteral("Kt"), 800));
    d.headerHeight = 500;
    d.firstClearedColumn = 10;
    d.repeatAlsoClears = {8};
    d.codesOffered = {"VZO", "POZ", "URA"};
    d.defaultCode = "VZO";
    d.codeDescriptions = {{"POZ", QStringLiteral("Pozadí")}, {"URA", QStringLiteral("Kalibrační vzorek Ra-226")}};
    d.contextMenu = true;
    d.closeDiscards = true;
    d.newWritesDescriptions = false;
    d.newKeepsSampleNumbers = true;
    // Choosing a code recolours only that row.
    d.afterCode = [](SampleTable &t, AppContext &, int row, const QString &code) {
        markRequiredCells(t, requiredCellsKind(code), row);
    };
    // Row 0 is the header, so every data row is reset to plain.
    d.afterNewTable = [](SampleTable &t, AppContext &) {
        for (int r = 1; r < t.rowCount(); ++r)
            markRequiredCells(t, 0, r);
    };
    d.afterLoad = [](SampleTable &t, AppContext &) {
        for (int r = 1; r < t.rowCount(); ++r) {
            const QString c = t.code(r);
            // This mapping is done here rather than through requiredCellsKind, so a loaded STA row
            // gets kind 0 and shows no marks.
            const int kind = c == QLatin1String("POZ") ? 1 : c == QLatin1String("URA") ? 2 : c == QLatin1String("VZO") ? 3 : 0;
            markRequiredCells(t, kind, r);
        }
    };
    return d;
}

// The run measures POZ, VZO and URA rows, writes the total counts into column 8 and the start time
// into column 10, notes failed commands in column 3, and takes its voltages from standard record
// 2.
static RunDescription run()
{
    return {
        .measuredCodes = {"POZ", "VZO", "URA"},
        .countColumnBase = 14,
        .totalColumn = 8,
        .repeatFormat = "#0",
        .startDateColumn = true,
        .notesCommandFailure = true,
        .standardRecord = 2,
        .prompt = HvPrompt::NoWorkingPointMethod,
        .yesMain = HvCommand::ByDetector,
        .fileMain = HvCommand::Op4,
        .plateauFilter = runs::AnyPlateauFilter,
        .efficiencyTarget = EfficiencyTarget::Alpha,
    };
}

// Joins the catalogue entry, window, run, traits and evaluation of Ra-226; window() and run() are
// built anew on each call.
MethodRecord radiumRecord()
{
    return {
        .catalogue = {
            .id = MethodRadium,
            .window = "trasa01",
            .caption = "Metoda ORVA - Ra-226",
            .shortcut = "Ctrl+F6",
            .folder = "ORVA_R",
            .extension = ".ORR",
            .folderCheck = 11,
            .offer = &AutomatConfig::offerRadium,
        },
        .window = window(),
        .run = run(),
        .traits = {&eval::traits::Radium},
        .evaluate = &evaluateRadium,
    };
}

} // namespace orva
