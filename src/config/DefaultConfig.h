#pragma once
// A configuration to start with: demonstration mode (no port), the values the dialogs show
// before anything is stored.
#include "AutomatConfig.h"
#include <QStringList>

namespace orva {

// The row names of the standards table, records 1..6.
QStringList standardRowNames();

AutomatConfig defaultDemoConfig();

} // namespace orva
