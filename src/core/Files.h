#pragma once
// File writes that never leave a half-written file behind.
#include <QByteArray>
#include <QString>
#include <functional>

namespace orva {

// Writes the whole file through a temporary file in the same folder and a rename.
// On failure the old file is untouched and errorText says why.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *errorText = nullptr);

// Reads the old bytes (none when the file is missing), lets 'patch' write its fields into them,
// and writes the result atomically: bytes the patch does not touch keep their values.
bool patchFile(const QString &path, const std::function<void(QByteArray &)> &patch, QString *errorText = nullptr);

// Reads a whole file; false with errorText when it cannot be read.
bool readWholeFile(const QString &path, QByteArray &bytes, QString *errorText = nullptr);

// Text lines ended by CR LF, in code page 1250.
QByteArray joinLinesCp1250(const QStringList &lines);

} // namespace orva
