#include "HvScan.h"
#include "AppContext.h"
#include "DataBlock.h"
#include "HighVoltage.h"
#include "Link.h"
#include "Numbers.h"
#include "PlateauModel.h"
#include "PlateauReset.h"
#include "Waits.h"

namespace orva {

namespace {

// One counting at voltage u; nullopt when a command left RunState 2.
std::optional<int32_t> countAt(AppContext &ctx, const HvScanSettings &settings, int u)
{
    AppState &s = ctx.state;
    const auto stopped = [&s] { return s.runState == RunState::Stopped; };
    if (settings.secondary) {
        setGuardHv(ctx, u);
    } else {
        s.mainHvSet = int16_t(u);
        setMainHv(ctx, HvCommand::ByDetector, u);
        if (stopped())
            return std::nullopt;
        BusyWait(ctx, 2);
    }
    if (stopped())
        return std::nullopt;
    AutomatCommandValue(ctx, CommandCode::MeasureTime, s.measureTime);
    if (stopped())
        return std::nullopt;
    BusyWait(ctx, 0.2);
    AutomatCommand(ctx, CommandCode::Start);
    if (stopped())
        return std::nullopt;
    BusyWait(ctx, 0.25);
    ParseDataBlock(ctx, AutomatCommand(ctx, CommandCode::Transfer).answer);
    if (stopped())
        return std::nullopt;
    if (!settings.secondary)
        BusyWait(ctx, 0.5);
    return settings.secondary ? s.lastCounts.impVedl : s.lastCounts.impHlav;
}

} // namespace

int hvScanStep(int minimum, int maximum, int step)
{
    const int limit = (maximum - minimum) / 5;
    return step >= limit ? limit : step;
}

HvScanResult runHvScan(AppContext &ctx, PlateauModel &model, const HvScanSettings &settings)
{
    AppState &s = ctx.state;
    HvScanResult result;
    s.runState = RunState::Idle;
    s.plateauMin = int16_t(settings.minimum);
    s.plateauMax = int16_t(settings.maximum);
    result.step = hvScanStep(settings.minimum, settings.maximum, settings.step);
    s.plateauStep = int16_t(result.step);
    ResetPlateauView(ctx, model);
    s.measureTime = int16_t(settings.seconds < 1 ? 10 : settings.seconds);
    if (result.step <= 0) {
        result.badLimits = true;
        ctx.dialogs->message(QStringLiteral("Jsou špatně zadané meze měření VN !"), QStringLiteral("Pozor"), MsgIcon::Error);
        return result;
    }
    // The analysis and a saved file take the time per point of this scan.
    s.plateauTime = s.measureTime;
    const int n = (settings.maximum - settings.minimum) / result.step;
    model.resizeChart(n + 1);
    model.resizeTable(n + 2);
    const int hv = settings.secondary ? ColGuardHv : ColMainHv;
    const int countColumn = settings.secondary ? ColGuardCount : ColMainCount;
    int counter = 1;
    for (int u = settings.minimum; u <= settings.maximum; u += result.step) {
        letEventsRun(ctx);
        if (s.runState == RunState::Stopped)
            return result;
        model.setText(counter, ColNumber, leadingBlank(counter));
        const std::optional<int32_t> count = countAt(ctx, settings, u);
        if (!count) {
            ctx.services.applyMenuState(readyMenuMode(s.cfg.detector));
            return result;
        }
        model.setText(counter, hv, leadingBlank(u));
        model.setText(counter, countColumn, leadingBlank(int(*count)));
        if (counter <= PlateauCapacity) {
            model.point(counter).mainHv = float(u);
            model.point(counter).mainCount = float(*count);
        }
        model.setLabel(counter, leadingBlank(u));
        model.setValue(SeriesCounts, counter, float(*count));
        model.setValue(SeriesLine, counter, std::nullopt);
        model.setValue(SeriesMarker, counter, std::nullopt);
        model.setCurrent(counter, ColMainHv);
        result.points = counter;
        ++counter;
        if (s.runState == RunState::Stopped)
            return result;
    }
    s.runState = RunState::Stopped;
    return result;
}

void stopHvScan(AppContext &ctx)
{
    if (ctx.state.runState == RunState::Measuring)
        StopMeasurement(ctx);
    ctx.state.runState = RunState::Stopped;
}

} // namespace orva
