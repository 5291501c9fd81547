#pragma once
#include "CommandHelp.h"

namespace orva {
// The help of orva-cz as a whole: the desktop program, its options, and every registered command.
help::Page programHelp();
}
