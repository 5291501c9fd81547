#pragma once
// The journal's side of a result file: what changed between the old and the new bytes, cell by
// cell as the method's window reads them, and the one write every save goes through.
#include "Journal.h"
#include <QByteArray>
#include <QJsonArray>
#include <QString>
#include <optional>

namespace orva {

class AppContext;

// Who writes the file; the journal's "action".
enum class ResultWriteKind {
    Window,     // "Uložit soubor" of a method window: "window-save"
    Series,     // the series run after a row and at its end: "series-save"
    Evaluate,   // orva-cz evaluate --out: "evaluate-out"
};

// Every cell whose text differs between the tables the two byte strings read into (a file that
// was not there, or not readable as the method's file, counts as empty), in row and column
// order: {"column":C,"new":"…","old":"…","row":R} with R the table row (1 the first planchet row)
// and C the column (0 the planchet label).
QJsonArray resultFileChanges(int methodId, const std::optional<QByteArray> &before, const QByteArray &after);

// Writes a result file through journal::writeFile. A journal that cannot be written does not
// stop the save; it is reported through ctx (journal::reportFailure, unattended for a series).
journal::WriteOutcome writeResultFile(AppContext &ctx, int methodId, const QString &path,
                                      const std::optional<QByteArray> &before, const QByteArray &bytes,
                                      ResultWriteKind kind);

} // namespace orva
