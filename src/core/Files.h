#pragma once
// File reads bounded by what a format can hold, and writes that never leave a half-written file
// behind.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace orva {

// Writes the whole file through a temporary copy in the same folder (temporaryCopyPattern) and a
// rename over the old file. On failure (a full disk, a read-only folder) the old file is untouched,
// no copy is left and errorText says why. beforeRename runs once the copy is complete on disk and
// before it replaces the file (the journal's line goes there).
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *errorText = nullptr,
                         const std::function<void()> &beforeRename = {});

// The name of that copy: path + ".~orva" + six random letters (the placeholder XXXXXX). Only the
// program makes such names, so start-up can clear what a kill left behind (StaleCopies.h).
QString temporaryCopyPattern(const QString &path);

// Reads the old bytes (none when the file is missing; at most maxBytes, as readWholeFile), lets
// 'patch' write its fields into them, and writes the result atomically: bytes the patch does not
// touch keep their values.
bool patchFile(const QString &path, qint64 maxBytes, const std::function<void(QByteArray &)> &patch,
               QString *errorText = nullptr);

// Reads a whole file of a format that never holds more than maxBytes. Anything that is not a
// regular file (a folder, a pipe that would block for ever, a device such as /dev/zero) and a
// file larger than maxBytes are refused with a message, so a wrong name can neither hang the
// program nor eat its memory. False with errorText when the file cannot be read.
bool readWholeFile(const QString &path, qint64 maxBytes, QByteArray &bytes, QString *errorText = nullptr);

// Bound for reading back what the program itself has just drawn into a scratch folder (a PDF, a
// workbook) before it replaces the output file.
constexpr qint64 kMaxScratchOutputBytes = qint64(1) << 30;

// The same checks without reading: empty when path names a regular file of at most maxBytes (or
// nothing at all: the caller's open reports that), else the message.
QString unreadableFileReason(const QString &path, qint64 maxBytes);

// The communication log of a result file: its path with the last four characters replaced by
// ".KOM"; without a result path (fewer than four characters) KOMAUTO.KOM in the program folder.
QString commLogPath(const QString &resultFilePath, const QString &home);

// Text lines ended by CR LF, in code page 1250.
QByteArray joinLinesCp1250(const QStringList &lines);

} // namespace orva
