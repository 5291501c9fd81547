/*
 * Advances the settling countdown and runs the settling wait, telling a stop from a normal end.
 */
#include "HvSettle.h"
#include "AppContext.h"
#include "Numbers.h"

namespace orva {

void HvSettleCountdown::tick()
{
    if (finished_)
        return;
    ++frame_;
    if (frame_ < 7)
        return;
    ++seconds_;
    // seconds_ starts at 1, so the countdown finishes at 600. At 61 the label reads 9 minutes.
    if (seconds_ / 60 == 10)
        finished_ = true;
    else
        label_ = QStringLiteral("Zbývá ") + formatNumber(10 - seconds_ / 60, "#0") + QStringLiteral(" minut");
    frame_ = 0;
}

SettleEnd HvSettleWait(AppContext &ctx)
{
    ctx.services.hvSettleWait(HvSettleCountdown::totalSeconds());
    return ctx.stopRequested() ? SettleEnd::Stopped : SettleEnd::Settled;
}

} // namespace orva
