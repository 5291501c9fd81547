#pragma once
// Questions about the catalogue of methods, answered from the method records.
#include "MethodRecord.h"
#include <QStringList>
#include <cstdint>

namespace orva {

struct AutomatConfig;

// nullptr for a number without a method.
const MethodCatalogEntry *methodInfo(int id);
// Whether opening the method shows a window (4 has none).
bool methodHasWindow(int id);

// The result folders in the order the start-up checks them.
QStringList resultFolders();

// The availability flag a method carries (TREV, Pb-210, ...); nullptr when it has none.
bool *offerFlag(AutomatConfig &cfg, int id);

} // namespace orva
