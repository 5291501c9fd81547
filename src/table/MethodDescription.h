#pragma once
// What a method window is made of: its columns, texts, files and the few hooks where a window
// truly differs. src/methods provides one description per method; the one MethodWindow class
// shows any of them.
#include "SampleTable.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace orva {

class AppContext;

struct ColumnDescription {
    QString header;
    int width = 0;                 // twips; 0 hides the column
    CellAlign align = CellAlign::Right;
};

// How an evaluation is asked for: by the "Analýza dat" button, or by the series run after a row.
struct EvaluationRequest {
    bool fromRun = false;          // dr_vyh = 1: per-row evaluation during the series
    int row = 0;                   // the row just measured when fromRun
};

// Returns false when the evaluation was abandoned (a question answered No).
using EvaluateFn = std::function<bool(SampleTable &table, AppContext &ctx, const EvaluationRequest &req)>;

struct MethodDescription {
    int methodId = 0;
    QString windowName;            // "Mereni3"
    QString caption;               // methods-menu caption
    QString resultFolder;          // "CSN_B"
    QString extension;             // ".CSN"
    std::vector<ColumnDescription> columns;   // column 0 first
    int headerHeight = 600;
    int firstClearedColumn = 0;    // "Opakované měření" clears from here
    QStringList codesOffered;      // "STA", "VZO", ...
    QString defaultCode;
    EvaluateFn evaluate;           // empty: the window evaluates nothing
};

} // namespace orva
