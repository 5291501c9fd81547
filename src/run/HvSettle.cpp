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
    int ticks = 0;
    const double step = HvSettleCountdown::TickMs / 1000.0;
    const Stopwatch watch(*ctx.clock);
    waitUntil(ctx, NoLimit, [&] {
        for (const int due = int(watch.elapsed() / step); ticks < due && !countdown.finished(); ++ticks)
            countdown.tick();
        return countdown.finished();
    });
}

} // namespace orva
