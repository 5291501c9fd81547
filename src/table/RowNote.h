#pragma once
// What a series notes on a row (an interruption, a failed command, a mechanics fault) follows the
// operator's description in the note column after " — ". The description is never cut; the note
// is cut to the column's length. A row measured again gets its description back alone.
#include <QString>

namespace orva {

// The cell with 'note' added: after the notes it already has (a failure text, then the
// interruption), or after the description and " — ", or alone when there is no description.
// 'length' is the column's length (its input rule); a note with (almost) no room left stays out.
QString withRowNote(const QString &cell, const QString &note, int length);

// The operator's description alone: a note of a series (" — " and a note of a known kind, cut or
// whole, to the end; or a cell that is such a note as a whole) taken away.
QString rowDescription(const QString &cell);

} // namespace orva
