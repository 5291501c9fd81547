/*
 * Builds the method windows and wires them into the context. The series hooks record each series
 * end in lastEnd_, and the run hooks and both series slots are pointed at the windows. The
 * destructor undoes this wiring before the windows are destroyed.
 */
#include "SeriesParts.h"
#include "AppContext.h"
#include "HeadlessSeams.h"
#include "MethodWindowsWidget.h"

namespace orva {

SeriesParts::SeriesParts(AppContext &ctx) : ctx_(ctx), windows_(std::make_unique<MethodWindows>(ctx))
{
    MethodWindows &windows = *windows_;
    installSeriesHooks(ctx, windows.hooks(), plateau_, [this](const SeriesEnd &end) { lastEnd_ = end; });
    // The command engine and the run reach the window of the current method.
    ctx.hooks = windows.runHooks();
    // These lambdas hold a reference to the windows, which stays valid only while windows_ lives.
    ctx.services.lockSeriesButtons = [&windows](SeriesLock mode) { windows.lockSeriesButtons(mode); };
    ctx.services.stopSeries = [&windows] { windows.stopRunningSeries(); };
}

SeriesParts::~SeriesParts()
{
    const Services defaults(ctx_);
    ctx_.services.lockSeriesButtons = defaults.lockSeriesButtons;
    ctx_.services.stopSeries = defaults.stopSeries;
    ctx_.hooks = std::make_unique<NoRunHooks>();
    // The windows go last, once nothing in the context refers to them.
    windows_.reset();
}

} // namespace orva
