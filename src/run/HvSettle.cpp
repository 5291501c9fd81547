#include "HvSettle.h"
#include "AppContext.h"
#include "Numbers.h"
#include "Waits.h"

namespace orva {

void HvSettleCountdown::tick()
{
    if (finished_)
        return;
    ++frame_;
    if (frame_ < 7)
        return;
    ++seconds_;
    if (seconds_ / 60 == 10)
        finished_ = true;
    else
        label_ = QStringLiteral("Zbývá ") + formatNumber(10 - seconds_ / 60, "#0") + QStringLiteral(" minut");
    frame_ = 0;
}

void HvSettleWait(AppContext &ctx)
{
    if (ctx.services.hvSettleWait) {
        ctx.services.hvSettleWait();
        return;
    }
    HvSettleCountdown countdown;
    double last = ctx.clock->secondsSinceMidnight();
    const double step = HvSettleCountdown::TickMs / 1000.0;
    while (!countdown.finished() && ctx.state.runState != RunStopped) {
        ctx.pump->poll();
        const double now = ctx.clock->secondsSinceMidnight();
        if (now < last)
            last = now;   // midnight
        while (now - last >= step && !countdown.finished()) {
            countdown.tick();
            last += step;
        }
    }
}

} // namespace orva
