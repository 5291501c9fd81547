#include "RowNote.h"
#include <QRegularExpression>
#include <algorithm>

namespace orva {

namespace {

const QString Separator = QStringLiteral(" — ");
// A note cut shorter than this stays out: so little of it would say nothing, and could not be
// told from the operator's own words when the row is measured again.
constexpr qsizetype ShortestNote = 5;

// How the notes of a series begin: the interruption notes, the failure texts of the command engine
// and the mechanics fault texts.
bool isNoteStart(const QString &text)
{
    static const QString heads[] = {QStringLiteral("POZOR, měření přerušeno"), QStringLiteral("PC-ORVA ("),
                                    QStringLiteral("Chyba :")};
    static const QRegularExpression fault(QStringLiteral("^E[2-8]( |$)"));
    if (text.isEmpty())
        return false;
    for (const QString &head : heads)
        // A note cut to the column's length may end inside its head.
        if (text.startsWith(head) || (text.size() >= ShortestNote && head.startsWith(text)))
            return true;
    return fault.match(text).hasMatch();
}

} // namespace

QString rowDescription(const QString &cell)
{
    if (isNoteStart(cell))
        return {};
    for (qsizetype at = cell.indexOf(Separator); at >= 0; at = cell.indexOf(Separator, at + 1))
        if (isNoteStart(cell.mid(at + Separator.size())))
            return cell.left(at);
    return cell;
}

QString withRowNote(const QString &cell, const QString &note, int length)
{
    const QString description = rowDescription(cell);
    QString notes = description.isEmpty() ? cell : cell.mid(description.size() + Separator.size());
    notes = notes.isEmpty() ? note : notes + u' ' + note;
    if (description.isEmpty())
        return notes.left(length);
    const qsizetype room = length - description.size() - Separator.size();
    return room >= std::min(ShortestNote, notes.size()) ? description + Separator + notes.left(room) : description;
}

} // namespace orva
