#pragma once
// The methods of the program: number, menu caption and shortcut, result folder and extension.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace orva {

struct AutomatConfig;

struct MethodInfo {
    int id;                  // MethodId
    const char *window;      // window name
    const char *caption;     // methods-menu caption (UTF-8)
    const char *shortcut;    // QKeySequence text
    const char *folder;      // result folder below the program folder, with its leading "\"
    const char *extension;   // result extension with its dot; empty when the method has none
};

// Ids 1..14 without 11, in the order of the MethodId table.
const MethodInfo *methodCatalog(int *count);
// nullptr for a number without a method.
const MethodInfo *methodInfo(int id);
// Whether opening the method shows a window (4 has none).
bool methodHasWindow(int id);

// The result folders in the order the start-up checks them (names without the leading "\").
QStringList resultFolders();

// A stored CurrentMethod back to a MethodId: <1 gives 1; the plateau codes of the method windows
// 21, 23, 25..30, 32, 33, 44 give their method; anything else stays.
int16_t mapStoredMethod(int16_t stored);

// The availability flag a method carries (TREV, Pb-210, ...); nullptr when it has none.
bool *offerFlag(AutomatConfig &cfg, int id);

} // namespace orva
