#pragma once
// The small text files beside AUTOMAT.CFG: TISK.CFG (print offsets) and automat.pro (last path).
#include "AppState.h"
#include <QByteArray>
#include <QString>

namespace orva {

struct PrintMarginsResult {
    PrintMargins margins;    // 1, 1 without the file
    QString error;           // non-empty: start-up must end with startupErrorText(error)
    bool ok() const { return error.isEmpty(); }
};

// TISK.CFG holds four short lines; a larger file is refused unread.
constexpr qint64 PrintMarginsMaxSize = 64 * 1024;

// Lines 2 and 4 of TISK.CFG (lines 1 and 3 are labels); a value not greater than 1 becomes 1.
PrintMarginsResult parsePrintMargins(const QByteArray &bytes);
// Reads folder/TISK.CFG; a missing file gives 1, 1.
PrintMarginsResult ReadPrintMargins(const QString &folder);

// "Nastala chyba - " and the description: the box that ends start-up.
QString startupErrorText(const QString &description);

// Writes the path as the only line of folder/automat.pro (replaced whole, so a failed write keeps
// the previous line). Nothing depends on the file: the caller only reports the error returned
// (empty when written).
QString WriteLastPath(const QString &folder, const QString &path);

} // namespace orva
