#pragma once
#include "AppContext.h"

namespace orva {

// Gives the context the serial port of this computer and fills the link's slots of ctx.services
// (link check, detector detection, port dialog).
void installLinkServices(AppContext &ctx);

} // namespace orva
