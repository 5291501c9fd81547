#pragma once
// Saving and loading a method window's table: the thin file layer over the format units
// (ResultText, LegacyAlphaFiles, BetaResultFiles). Failures are shown through ctx.dialogs with
// the program's texts and never leave a half-written file or a half-loaded table.
#include "SampleTable.h"
#include "TableRead.h"
#include <QByteArray>
#include <QString>

namespace orva {

class AppContext;

// Every save: the BETA-ALFA window (method 8) writes its .ABM file in place (a longer old file
// keeps its surplus bytes), the other windows the text result file (replaced whole, through a
// temporary file). Sets TableStamp to the present date and time; PlanchetCount is not changed.
// 'caption' receives the caption the .ABM write gives the window ("" for the text file).
// False after a failure, which has been shown.
bool SaveTable(AppContext &ctx, int methodId, const SampleTable &table, const QString &path,
               QString *caption = nullptr);

enum class LoadStatus {
    Loaded,          // the table, PlanchetCount, StartPlanchet and TableStamp come from the file
    Failed,          // the failure has been shown; the table is as it was
    NotRecognised    // a binary file this window has no reader for: the table is as it was, no message
};

struct LoadOutcome {
    LoadStatus status = LoadStatus::Failed;
    QString caption;          // caption the reader gives the window ("" = the window's own rule)
    QString correctionFile;   // newer .BET files: the mass-correction file named in it
};

// Reads path into the table of the window of methodId. A file whose first line is a positive
// number is a text result file (BETA-ALFA: 2N + 2 rows); any other is handed to the binary
// reader of the method: 1, 3, 6, 9 (legacy alpha), 5 (.BET), 7 (.PBB), 8 (.ABM). After a
// successful load the path goes to automat.pro (WriteLastPath of the configuration's side files).
LoadOutcome LoadTable(AppContext &ctx, int methodId, SampleTable &table, const QString &path);

// The caption a binary reader gives its window after a load; empty for a text result file, whose
// window uses its own caption rule.
QString readerCaption(int methodId, bool textFile, const QString &path, const QString &stamp);

// The same choice of reader on bytes alone (no state, no dialogs): for LoadTable, tests and the
// fuzz driver. 'recognised' is false when the method has no reader for a binary file.
TableRead readResultBytes(int methodId, const QByteArray &bytes, SampleTable &table, bool *recognised = nullptr);

} // namespace orva
