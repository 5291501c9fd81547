#pragma once
// A program folder with the demonstration configuration: "orva-cz init-home" and the first use of
// the per-user folder.
#include <QString>

namespace orva {

enum class DemoFolderOutcome {
    Written,
    ConfigExists,     // the folder already holds an AUTOMAT.CFG (in any case): nothing written
    CannotCreate,     // the folder cannot be made
    CannotWrite,      // AUTOMAT.CFG or ORVA-CZ.INI cannot be written
};

struct DemoFolderResult {
    DemoFolderOutcome outcome = DemoFolderOutcome::Written;
    QString message;   // why not, naming the file
};

// Creates DIR (and its parents) and writes AUTOMAT.CFG with the demonstration configuration on
// "Com PORT" (0: no serial port) and, unless there is one, an ORVA-CZ.INI with its defaults. The
// configuration holds the service password of that ORVA-CZ.INI, so that the whole service menu
// opens in the demonstration.
DemoFolderResult writeDemoFolder(const QString &dir, int port);

} // namespace orva
