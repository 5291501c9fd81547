#pragma once
// Which command sets the main high voltage: a method's run names it, the link sends it.

namespace orva {

enum class HvCommand {
    None,         // nothing is sent
    ByDetector,   // operation 4 for a scintillation detector, 1 for a proportional one, nothing without
    Op1,          // the proportional detector's
    Op4,          // the scintillation detector's
};

} // namespace orva
