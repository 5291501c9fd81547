#pragma once
#include <QString>

namespace orva {
// Builds the production context, runs the start-up sequence and the event loop. A notice (the
// per-user folder just made) goes into the status bar once start-up is over.
int runDesktop(const QString &home, const QString &notice = {});
}
