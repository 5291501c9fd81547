#pragma once
#include "AppContext.h"

namespace orva {

// Fills the link's slots of ctx.services (link check, detector detection, port dialog) and gives
// the context a QSerialPort when it has no port yet.
void installLinkServices(AppContext &ctx);

} // namespace orva
