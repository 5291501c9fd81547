#pragma once
// Everything one method is, in one record: its place in the program (menu, result folder,
// availability flag), the window that shows its table, how a series runs in that window and the
// evaluation of the table with the traits it shares with the others. Each
// method's unit provides its record; MethodRegistry lists them.
#include "MethodDescription.h"
#include "MethodTraits.h"
#include "RunDescription.h"
#include <cstdint>
#include <optional>
#include <vector>

namespace orva {

struct AutomatConfig;

// A method's entry in the program's catalogue of methods.
struct MethodCatalogEntry {
    int id = 0;                       // MethodId
    const char *window = "";          // window name; "" for a method without a window
    const char *caption = "";         // methods-menu caption (UTF-8)
    const char *shortcut = "";        // QKeySequence text
    const char *folder = "";          // result folder below the program folder
    const char *extension = "";       // result extension with its dot; "" when the method has none
    int folderCheck = 0;              // place in the start-up folder check (1 first)
    bool AutomatConfig::*offer = nullptr;   // the availability flag the method carries, if any
};

struct MethodRecord {
    MethodCatalogEntry catalogue{};
    // The method window; the registry fills in what the catalogue and the evaluation say.
    std::optional<MethodDescription> window{};
    std::optional<RunDescription> run{};      // the window's series run
    std::vector<const eval::MethodTraits *> traits{};   // what its evaluation shares with the others
    EvaluateFn evaluate{};              // empty: the method evaluates nothing
};

} // namespace orva
