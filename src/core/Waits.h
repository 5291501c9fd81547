#pragma once
#include "AppContext.h"

namespace orva {

// Fixed pause of the protocol: shows the busy pointer and lets no events run until more than
// 'seconds' have passed on the seconds-since-midnight clock (a wait across midnight ends at
// once) or a stop is requested.
void BusyWait(AppContext &ctx, double seconds);

// Seconds elapsed since 'start' on the seconds-since-midnight clock; negative across midnight.
double elapsedSince(const AppContext &ctx, double start);

} // namespace orva
