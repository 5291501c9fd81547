#pragma once
// What a method window is made of: its columns, texts, files and the few hooks where a window
// truly differs. src/methods provides one description per method; the one MethodWindow class
// shows any of them.
#include "SampleTable.h"
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace orva {

class AppContext;

// The efficiency column's header; the printout shortens it.
inline const QString EfficiencyHeader = QStringLiteral("Účinnost [1/(s.Bq)]");

// What a double-click (or Enter) on a cell of the column opens.
enum class InputKind {
    None,          // result columns: nothing
    Code,          // CodeChoiceDialog
    SampleNumber,  // TextInputDialog, default increased from the row above
    Description,   // StandardChoiceDialog on standard rows, else TextInputDialog
    Text,          // TextInputDialog with the column's prompt (time and cycles included)
    Counts,        // RepeatResultsDialog
};

// Where the offered default of an empty cell comes from, before the row-above rule.
enum class FirstRowDefault {
    None,
    One,             // "1" (number of cycles)
    LastTime,        // the measuring time last used, "####0"
    Now,             // the present date and time "dd.mm.yyyy hh:nn" (any row)
};

enum class AfterEffect {
    None,
    MassRatio,       // column 20 = column 8 / column 7, "#0.0000" (1 when column 7 is not above 0)
    NumberForm,      // the cell is rewritten as the number it reads as
};

struct InputRule {
    InputKind kind = InputKind::None;
    QString prompt;
    int maxValue = 0;                 // 0: no cap ("99999" for times, "5" for cycles)
    FirstRowDefault firstRow = FirstRowDefault::None;
    bool defaultFromAbove = true;     // empty cell below row 1 offers the text above
    QString aboveFormat;              // non-empty: the text above is read as a number and formatted
    bool alwaysWrite = false;         // an empty answer empties the cell
    bool fixedTrevEfficiency = false; // the default is always TrevEfficiency
    QString onlyForCode;              // non-empty: opens only on rows of this code
    AfterEffect after = AfterEffect::None;
};

struct ColumnDescription {
    QString header;
    int width = 0;                 // twips; 0 hides the column
    CellAlign align = CellAlign::Right;
    InputRule input;
};

// What an evaluation formed for a sample row besides the cells it wrote: the counting quantities
// behind its limits, exactly as the method took them (the ISO 11929 limits are built on them).
struct SampleBasis {
    int row = 0;                        // where the results were written
    double grossCounts = 0;             // N of the row
    double grossTime = 0;               // its live time n · t, s
    double backgroundCounts = 0;        // Nb as the method took it
    double backgroundTime = 0;          // Tb, s
    double factor = 0;                  // K of A = (N/T − Nb/Tb) / K, every factor of the method in it
    double relativeUncertainty = 0;     // the method's s, taken as the relative uncertainty of K
    double quantileNva = 0;             // the quantile that enters the method's NVA
    double quantileNda = 0;             // and the one of its NDA
    double activity = 0, nva = 0, nda = 0, uncertainty = 0;   // the method's own results
    const char *traits = "";            // name of the method traits it was evaluated by ("BETA-ALFA α")
};

// An efficiency an evaluation measured on a standard row: (N/T − Nb/Tb) / activity.
struct StandardEfficiency {
    int row = 0;
    double counts = 0, time = 0;                      // N and n · t of the standard
    double backgroundCounts = 0, backgroundTime = 0;  // Nb, Tb
    double activity = 0;                              // what the net rate was divided by
    double efficiency = 0;
};

// How an evaluation is asked for: by the "Analýza dat" button, or by the series run after a row.
struct EvaluationRequest {
    bool fromRun = false;          // dr_vyh = 1: per-row evaluation during the series
    int row = 0;                   // the row just measured when fromRun
    // Listeners for what the evaluation formed; empty ones are not told.
    std::function<void(const SampleBasis &)> sampleBasis;
    std::function<void(const StandardEfficiency &)> standardEfficiency;

    // The per-row evaluation of the series run after the given row.
    static EvaluationRequest afterRow(int measuredRow)
    {
        EvaluationRequest r;
        r.fromRun = true;
        r.row = measuredRow;
        return r;
    }
};

// Returns false when the evaluation was abandoned (a question answered No).
using EvaluateFn = std::function<bool(SampleTable &table, AppContext &ctx, const EvaluationRequest &req)>;

// What "Stop měření" does besides requesting the stop.
enum class StopRule {
    EnableAll,          // enable toolbar buttons 1 to 8 and the grid
    RequestOnly,        // the series run re-enables when it ends
    EnableGrid,         // enable only the grid
    StopThenEnable,     // StopMeasurement first, then enable all
    StopOnly,           // StopMeasurement, nothing else
};

// The message when the planchet count is below 1, and the count taken then.
enum class LowCountRule {
    Sixteen,            // "Pozor, počet misek musí být větší než 0" → 16
    Capacity,           // "Pozor, počet misek musí být větší než 0 !" → ChangerCapacity
};

enum class KeyHandler { Shared, General };

struct MethodDescription {
    int methodId = 0;
    QString windowName;            // "Mereni3"
    QString caption;               // methods-menu caption
    QString initialCaption;        // caption when the window is created
    QString newCaption;            // after "Nový soubor"
    QString startTitle;            // caption after a start: startTitle + path + startStamp + date
    QString startStamp;
    QString saveTitle;             // after save/load: saveTitle + PATH + saveStamp + TableStamp
    QString saveStamp;
    QString resultFolder;          // "CSN_B"
    QString extension;             // ".CSN"
    QString filter;                // "Data (*.csn)|*.csn|Všechny soubory (*.*)|*.*"
    std::vector<ColumnDescription> columns;   // column 0 first
    int headerHeight = 600;
    int uncertaintyColumn = -1;    // header taken from ctx.uncertaintyHeading when set there
    int firstClearedColumn = 0;    // "Opakované měření" clears from here
    QList<int> repeatAlsoClears;   // further columns "Opakované měření" clears
    QStringList codesOffered;      // "STA", "VZO", ...
    QString defaultCode;
    QMap<QString, QString> codeDescriptions;   // code → text written into column 3
    QStringList standardCodes;     // rows whose description is chosen from the standard names
    int standardOption = 0;        // 1..6, 0: none
    bool repeatModal = false;      // the RepeatResultsDialog blocks the window

    // Window behaviour.
    bool repeatMenu = true;        // "Nové měření" / "Opakované měření" under "Nový soubor"
    bool statusBar = true;
    bool closeDiscards = false;    // closing discards the table instead of minimising
    bool limitInputLength = false; // text-box limits by grid column (10, 100, 5, 1, 6)
    bool startSetsMethod = true;
    bool dialogCaptionFromColumn0 = false;
    bool editSelectsStandard = false;   // every cell edit first runs SelectStandardEntry
    bool contextMenu = false;      // copy/paste/delete popup on the grid
    bool newWritesDescriptions = true;
    bool newKeepsSampleNumbers = false;
    bool newMeasurementRenumbers = true;
    QString newMeasurementLabelSuffix;   // " alfa": column 0 text after "Nové měření"
    int planchetLimitFactor = 1;   // "Nový soubor" accepts up to this many times ChangerCapacity
    QString defaultNameSuffix;     // appended to "ddmmhhnn" in the name dialog
    StopRule stopRule = StopRule::EnableAll;
    LowCountRule lowCount = LowCountRule::Sixteen;
    KeyHandler keys = KeyHandler::Shared;

    EvaluateFn evaluate;           // empty: the window evaluates nothing

    // Hooks where a window truly differs; empty ones do nothing.
    // Rows of a new table (BETA-ALFA: two blocks and a separator). Sets the rows and column 0.
    std::function<void(SampleTable &, int planchets)> buildRows;
    // After a window's table is made or "Nový soubor" (shading, colours), after a load, and after
    // "Nový soubor" alone (the TREV efficiency column).
    std::function<void(SampleTable &, AppContext &)> afterNewTable;
    std::function<void(SampleTable &, AppContext &)> afterLoad;
    std::function<void(SampleTable &, AppContext &)> afterNewFile;
    // After a code was chosen (besides codeDescriptions): aerosol efficiency, radium colours.
    std::function<void(SampleTable &, AppContext &, int row, const QString &code)> afterCode;
    // After any answer was written (BETA-ALFA copies alpha inputs to the beta row).
    std::function<void(SampleTable &, int row, int column)> afterEdit;
    // True for a row that opens no dialog and beeps instead (the BETA-ALFA separator).
    std::function<bool(const SampleTable &, int row)> isSeparatorRow;

    const InputRule &input(int column) const
    {
        static const InputRule none;
        return column >= 0 && column < int(columns.size()) ? columns[size_t(column)].input : none;
    }
};

} // namespace orva
