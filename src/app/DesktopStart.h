#pragma once
#include <QString>

namespace orva {
// Builds the production context, runs the start-up sequence and the event loop. A notice (the
// per-user folder just made) goes into the status bar once start-up is over. A result file given
// is loaded into the window of the method the program opens with, as "Načíst soubor" loads it.
int runDesktop(const QString &home, const QString &notice = {}, const QString &resultFile = {});
}
