#pragma once
// Temporary copies that a killed program left beside the files it writes atomically
// (temporaryCopyPattern of Files.h): recovered or removed at start-up.
#include <QString>
#include <QStringList>

namespace orva {

// The real file name of such a copy ("12131400.BET.~orvaAbCdEf" -> "12131400.BET"); empty for
// any other name, so nothing but the program's own copies is ever touched.
QString realNameOfTemporaryCopy(const QString &fileName);

// What clearStaleCopies did in one folder (file names, not paths).
struct StaleCopies {
    QStringList removed;   // not newer than the real file: nothing is lost
    QStringList kept;      // newer than the real file, or without one: "copy -> recovery name"
    QStringList failed;    // could not be removed or renamed: "copy: reason"
    bool empty() const { return removed.isEmpty() && kept.isEmpty() && failed.isEmpty(); }
};

// Handles the copies in folder: one newer than its real file (the kill came between writing it
// and the rename), or one whose real file is missing, is renamed to a recovery name beside the
// real file; the others, and empty ones, are removed. The real files are never touched.
StaleCopies clearStaleCopies(const QString &folder);

// "12131400.BET" -> "12131400_obnova.BET" (then "_obnova2" ... while the name is taken in folder).
QString recoveryName(const QString &folder, const QString &realName);

} // namespace orva
