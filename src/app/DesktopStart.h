#pragma once
#include <QString>

namespace orva {
// Builds the production context, runs the start-up sequence and the event loop.
int runDesktop(const QString &home);
}
