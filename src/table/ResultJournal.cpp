/*
 * Links result-file writes to the journal: the old and the new bytes are each read into a table
 * with the method's reader, the tables are compared cell by cell, and the differences go with the
 * bytes to journal::writeFile. SaveTable writes through writeResultFile, so each such save leaves
 * a journal entry naming its kind.
 */
#include "ResultJournal.h"
#include "AppContext.h"
#include "ResultFiles.h"
#include <QJsonObject>

namespace orva {

namespace {

SampleTable readTable(int methodId, const std::optional<QByteArray> &bytes)
{
    SampleTable t;
    // An absent file and bytes the reader rejects both become an empty table, so every cell of the
    // other side is listed as changed.
    if (bytes && !readResultBytes(methodId, *bytes, t).ok())
        t = SampleTable{};
    return t;
}

QString actionName(ResultWriteKind kind)
{
    switch (kind) {
    case ResultWriteKind::Window: return QStringLiteral("window-save");
    case ResultWriteKind::Series: return QStringLiteral("series-save");
    case ResultWriteKind::Evaluate: return QStringLiteral("evaluate-out");
    }
    // Reached only for a value outside the enum's three kinds.
    return {};
}

} // namespace

QJsonArray resultFileChanges(int methodId, const std::optional<QByteArray> &before, const QByteArray &after)
{
    const SampleTable old = readTable(methodId, before);
    const SampleTable now = readTable(methodId, after);
    QJsonArray changes;
    // The larger extent of both tables is walked, so added or removed rows and columns are listed
    // as well; an old table of 3 rows against a new one of 5 reports rows 3 and 4 wherever their
    // cells differ.
    const int rows = std::max(old.rowCount(), now.rowCount());
    const int columns = std::max(old.columnCount(), now.columnCount());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const QString a = old.text(r, c), b = now.text(r, c);
            if (a != b)
                changes.append(QJsonObject{{QStringLiteral("row"), r}, {QStringLiteral("column"), c},
                                           {QStringLiteral("old"), a}, {QStringLiteral("new"), b}});
        }
    return changes;
}

journal::WriteOutcome writeResultFile(AppContext &ctx, int methodId, const QString &path,
                                      const std::optional<QByteArray> &before, const QByteArray &bytes,
                                      ResultWriteKind kind)
{
    const journal::WriteOutcome out = journal::writeFile(ctx.home, path, before, bytes, actionName(kind),
                                                         resultFileChanges(methodId, before, bytes), ctx.clock->now());
    // A journal failure is reported only when the file itself was written; a failed file write is
    // left to the caller, which shows its own message.
    if (out.written && !out.journalError.isEmpty())
        journal::reportFailure(ctx, path, out.journalError, kind == ResultWriteKind::Series);
    return out;
}

} // namespace orva
