#pragma once
#include "CommandHelp.h"

namespace orva::sim {
// The help of orva-sim: "--help" and its manual page.
help::Page simHelp();
}
