#pragma once
// Saving and loading a method window's table: the thin file layer over the format units
// (ResultText, LegacyAlphaFiles, BetaResultFiles). Failures are shown through ctx.dialogs with
// the program's texts and never leave a half-written file or a half-loaded table.
#include "ResultJournal.h"
#include "ResultText.h"
#include "SampleTable.h"
#include "TableRead.h"
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace orva {

class AppContext;

// The largest result file a window reads: a text file at the cell bound of ResultText.h with 64
// bytes a cell (real cells hold about ten), far above the largest binary file (.ABM of 32767
// planchets, under 10 MB). Anything larger, and anything that is not a regular file, is refused.
constexpr qint64 kMaxResultFileBytes = kMaxResultCells * 64;

struct SaveOutcome {
    bool saved = false;       // false after a failure, which has been shown
    QStringList unstored;     // cells the file's format cannot hold (see unstoredCells)
    QString failedCaption;    // the caption a failed .ABM write leaves the window
    explicit operator bool() const { return saved; }
};

// Every save: the BETA-ALFA window (method 8) writes its .ABM file in place (a longer old file
// keeps its surplus bytes), the other windows the text result file (replaced whole, through a
// temporary file). Sets TableStamp to the present date and time; PlanchetCount is not changed.
// Cells the .ABM fields cannot hold do not stop the save: the rest is written and the caller
// tells the operator (warnUnstored), once, where it suits.
// Every save appends its line to the program folder's journal (ResultJournal.h) before the file is
// replaced; 'kind' names the save there.
SaveOutcome SaveTable(AppContext &ctx, int methodId, const SampleTable &table, const QString &path,
                      ResultWriteKind kind = ResultWriteKind::Window);

// The cells a save of the method's file would not keep, "<row label>, <header>: <text>"; empty
// for the text result file, which keeps every cell.
QStringList unstoredCells(int methodId, const SampleTable &table);
// One message listing them (warning icon, title "Upozornění"); nothing when the list is empty.
void warnUnstored(AppContext &ctx, const QString &path, const QStringList &cells);

enum class LoadStatus {
    Loaded,          // the table, PlanchetCount, StartPlanchet and TableStamp come from the file
    Failed,          // the failure has been shown; the table is as it was
    NotRecognised    // a binary file this window has no reader for: the table is as it was, no message
};

struct LoadOutcome {
    LoadStatus status = LoadStatus::Failed;
    QString caption;          // caption the legacy reader gives the window ("" = the window's own rule)
    QString correctionFile;   // newer .BET files: the mass-correction file named in it
};

// Reads path into the table of the window of methodId. A file whose first line is a positive
// number is a text result file (BETA-ALFA: 2N + 2 rows); any other is handed to the binary
// reader of the method: 1, 3, 6, 9 (legacy alpha), 5 (.BET), 7 (.PBB), 8 (.ABM). A damaged file
// whose rows are partly intact is loaded with a message that says what is missing. After a
// load the path goes to automat.pro (WriteLastPath of the configuration's side files).
LoadOutcome LoadTable(AppContext &ctx, int methodId, SampleTable &table, const QString &path);

// The caption a legacy reader gives its window after a load: the legacy title, the path and the
// stamp read; for method 1 the caption set before the read, with the stamp the table had until
// then. Empty for a text result file and a .ABM file, whose windows use their own caption rule.
QString readerCaption(int methodId, bool textFile, const QString &path, const QString &stamp,
                      const QString &previousStamp = {});

// The same choice of reader on bytes alone (no state, no dialogs): for LoadTable, tests and the
// fuzz driver. 'recognised' is false when the method has no reader for a binary file.
TableRead readResultBytes(int methodId, const QByteArray &bytes, SampleTable &table, bool *recognised = nullptr);

} // namespace orva
