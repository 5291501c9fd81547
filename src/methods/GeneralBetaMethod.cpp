// Method 14: general BETA counting, no evaluation (window Mereni_BETA_V).
#include "MethodColumns.h"
#include "MethodRegistry.h"
#include "AppState.h"

namespace orva {

// Defined in GeneralAlphaMethod.cpp and shared by both general windows.
std::vector<ColumnDescription> generalColumns(int lastWidth);
void setGeneralWindow(MethodDescription &d);
RunDescription generalRun(bool alpha);

static MethodDescription window()
{
    MethodDescription d;
    d.initialCaption = QStringLiteral("Měření BETA");
    d.newCaption = QStringLiteral("Měření - všeobecné BETA");
    d.startTitle = QStringLiteral("Měření - všeobecné BETA ");
    d.startStamp = QStringLiteral("  Měřeno: ");
    d.saveTitle = QStringLiteral("Měření - všeobecné BETA");
    d.saveStamp = d.startStamp;
    d.filter = columns::filterFor(QStringLiteral("*.vmb"));
    d.defaultNameSuffix = QStringLiteral(".vmb");
    // Width 0 for the last column, against 1200 in the ALFA window.
    d.columns = generalColumns(0);
    d.codesOffered = {"STB", "VZO", "POZ", "SPE"};
    d.defaultCode = "STB";
    d.standardCodes = {"STB", "SPE"};
    // Option 6 matches the standardRecord of 6 in generalRun(false).
    d.standardOption = 6;
    setGeneralWindow(d);
    // Set after setGeneralWindow; the ALFA window leaves statusBar as it is.
    d.statusBar = false;
    return d;
}

// Same shape as the ALFA record and again without an evaluate function, so evaluationFor returns
// an empty one.
MethodRecord generalBetaRecord()
{
    return {
        .catalogue = {
            .id = MethodGeneralBeta,
            .window = "Mereni_BETA_V",
            .caption = "Měření - všeobecné BETA",
            .shortcut = "Ctrl+F8",
            .folder = "VSEOB_MERENI_BETA",
            .extension = ".VMB",
            .folderCheck = 13,
        },
        .window = window(),
        .run = generalRun(false),
    };
}

} // namespace orva
