// Method 13: general ALFA counting, no evaluation (window Mereni_ALFA_V).
#include "MethodColumns.h"
#include "MethodRegistry.h"
#include "AppState.h"

namespace orva {

// The columns of both general windows; they differ only in the last column's width.
std::vector<ColumnDescription> generalColumns(int lastWidth)
{
    using namespace columns;
    // The sample number, time and cycle columns each get the "#####" aboveFormat in addition to
    // their builder's settings.
    auto number = sampleNumber(700, QStringLiteral("číslo vzorku"));
    number.input.aboveFormat = QStringLiteral("#####");
    auto t = time(700);
    t.input.aboveFormat = QStringLiteral("#####");
    auto n = cycles(600);
    n.input.aboveFormat = QStringLiteral("#####");
    // Positions matter: t and n sit at 4 and 5, where readCounts reads them, and counts sits at
    // 11, the index used by firstClearedColumn, totalColumn and standardCountsColumn; the unused
    // columns hold those positions.
    std::vector<ColumnDescription> cols{
        planchet(), code(), number, description(3000), t, n, unused(), unused(),
        unused(QStringLiteral("m(u)[mg/l]")), unused(QStringLiteral("V(u) [l]")),
        unused(QStringLiteral("A(m) [Bq/mg]")), counts(900),
        unused(QStringLiteral("A [Bq/l]")), unused(QStringLiteral("NVA [Bq/l]")),
        unused(QStringLiteral("NDA [Bq/l]")), unused(QStringLiteral("NMP [Bq/l]"))};
    appendCycles(cols, 900, true);
    // Only this last column's width differs between the windows: 1200 for ALFA, 0 for BETA.
    cols.push_back(result(QStringLiteral("u [1/(Bq.s)]"), lastWidth));
    return cols;
}

// What both general windows share besides their columns.
void setGeneralWindow(MethodDescription &d)
{
    d.headerHeight = 500;
    d.firstClearedColumn = 11;
    // Of the four codes offered, only POZ gets a description.
    d.codeDescriptions = {{"POZ", QStringLiteral("Pozadí")}};
    d.repeatModal = true;
    d.repeatMenu = false;
    d.startSetsMethod = false;
    d.stopRule = StopRule::StopOnly;
    d.lowCount = LowCountRule::Capacity;
    d.keys = KeyHandler::General;
}

// Static, so GeneralBetaMethod.cpp can define its own window() with the same name.
static MethodDescription window()
{
    using namespace columns;
    MethodDescription d;
    d.initialCaption = QStringLiteral("Měření ALFA");
    d.newCaption = QStringLiteral("Měření - všeobecné ALFA");
    d.startTitle = QStringLiteral("Měření - všeobecné ALFA ");
    d.startStamp = QStringLiteral("  Měřeno: ");
    d.saveTitle = QStringLiteral("Měření - všeobecné ALFA");
    d.saveStamp = d.startStamp;
    d.filter = filterFor(QStringLiteral("*.vma"));
    d.defaultNameSuffix = QStringLiteral(".VMA");
    d.columns = generalColumns(1200);
    d.codesOffered = {"STA", "VZO", "POZ", "SPE"};
    d.defaultCode = "STA";
    d.standardCodes = {"STA", "SPE"};
    // Option 5 matches the standardRecord in generalRun(true); the BETA window uses 6.
    d.standardOption = 5;
    // The shared settings are applied after the window's own fields, and none of the fields they
    // set are assigned above.
    setGeneralWindow(d);
    return d;
}

// The run of both general windows; they differ in their standard code and plateau folder.
RunDescription generalRun(bool alpha)
{
    // The alpha flag chooses only the standard record, the first standard code and the plateau
    // folder; everything else, including efficiencyTarget Alpha and finalEvaluation false, is the
    // same for both windows.
    return {
        .firstRow = FirstRowRule::AlwaysOne,
        .reentryLog = true,
        .initOnEntry = true,
        .measuredCodes = {"POZ", "VZO"},
        .countColumnBase = 15,
        .clearCountColumn = true,
        .totalColumn = 11,
        .totalFormat = "######0",
        .finalEvaluation = false,
        .pcEndNote = true,
        .planchetEveryRow = true,
        .time32 = true,
        .errorBox = true,
        .standardRecord = alpha ? 5 : 6,
        .minimizePlateauAtEnd = true,
        .standardCodes = {alpha ? "STA" : "STB", "SPE"},
        .plateauExtension = ".plp",
        .yesMain = HvCommand::ByDetector,
        .fileMain = HvCommand::ByDetector,
        .plateauFilter = runs::ProportionalPlateauFilter,
        .plateauFolder = alpha ? "VSEOB_MERENI_ALFA" : "VSEOB_MERENI_BETA",
        .efficiencyTarget = EfficiencyTarget::Alpha,
        .settle = SettleRule::LongText,
        .plateauCaption = runs::BothWorkingPointsCaption,
        .recordsCompared = 6,
        .defaultRecord = 1,
        .standardCountsColumn = 11,
        .standardEfficiencyColumn = 21,
        .noWorkingPointAtMin = true,
        .plateauMain = HvCommand::ByDetector,
        .plateauGuard = PlateauGuard::Proportional,
        .plateauSettleText = true,
        .spectrumSettleText = true,
        .spectrumEfficiencyColumn = 21,
    };
}

// No evaluate function is given, so evaluationFor returns an empty one for this method, in line
// with finalEvaluation false in its run; the catalogue folder matches the run's plateau folder.
MethodRecord generalAlphaRecord()
{
    return {
        .catalogue = {
            .id = MethodGeneralAlpha,
            .window = "Mereni_ALFA_V",
            .caption = "Měření - všeobecné ALFA",
            .shortcut = "Ctrl+F7",
            .folder = "VSEOB_MERENI_ALFA",
            .extension = ".VMA",
            .folderCheck = 12,
        },
        .window = window(),
        .run = generalRun(true),
    };
}

} // namespace orva
