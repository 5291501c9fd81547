#pragma once
// The journal's account of one file for the quality-control window: its lines, whether the chain
// holds, and whether the file on disk is the one its last line describes. Read only.
#include "Journal.h"
#include <QStringList>

namespace orva::qa {

struct FileJournal {
    journal::FileState file;
    journal::Verification chain;
    QStringList summary() const;         // what the window shows above the lines, in Czech
};

FileJournal fileJournal(const QString &home, const QString &path);

// The changes of a line in a few words: "ř. 3, sl. 10: „“ → „1234“", "MainHv: „1000“ → „1001“".
QString changesText(const QJsonArray &changes, int shown = 4);

} // namespace orva::qa
