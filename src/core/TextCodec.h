#pragma once
// Code page 1250 at the file boundaries: QString inside, bytes on disk.
#include <QByteArray>
#include <QString>

namespace orva {

QString fromCp1250(const QByteArray &bytes);
// Characters code page 1250 cannot hold become "?".
QByteArray toCp1250(const QString &text);
// A character that code page 1250 stores as itself and that is no control character: what a
// typed text may hold (a tab or a line break would split a line of a result file).
bool storableChar(QChar c);
// The first character of the text that is not storable; null when every one is.
QChar firstUnstorableChar(const QString &text);

// Fixed-width text field: converted, cut to width, padded with blanks on the right.
QByteArray toCp1250Field(const QString &text, int width);

} // namespace orva
