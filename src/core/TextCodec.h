#pragma once
// Code page 1250 at the file boundaries: QString inside, bytes on disk.
#include <QByteArray>
#include <QString>

namespace orva {

QString fromCp1250(const QByteArray &bytes);
// Characters code page 1250 cannot hold become "?".
QByteArray toCp1250(const QString &text);
// Fixed-width text field: converted, cut to width, padded with blanks on the right.
QByteArray toCp1250Field(const QString &text, int width);

} // namespace orva
