/*
 * Runs the service high-voltage scan. runHvScan checks the step and limits and sizes the plateau
 * model. For each voltage from minimum to maximum it sets the main or guard voltage and counts
 * once through countAt, writing the result to the grid and the chart, and to the model's point
 * list up to PlateauCapacity. The run state in ctx.state is shared with stopHvScan, which sets it
 * to Stopped. The loop checks it before and after each point, so a stop ends the scan at the next
 * check.
 */
#include "HvScan.h"
#include "AppContext.h"
#include "CountStep.h"
#include "DataBlock.h"
#include "HighVoltage.h"
#include "Link.h"
#include "Numbers.h"
#include "PlateauModel.h"
#include "PlateauReset.h"
#include "VoltageLimits.h"
#include "Waits.h"

namespace orva {

namespace {

// One counting at voltage u: the main count (ImpHlav) or the secondary one (ImpVedl). A failed
// voltage command ends the scan like a failed count.
CountOutcome countAt(AppContext &ctx, const HvScanSettings &settings, int u)
{
    AppState &s = ctx.state;
    // Any early end marks the run Stopped, so the scan loop and its caller both see it.
    const auto stopped = [&s] { return s.runState == RunState::Stopped; };
    const auto ended = [&s](CountEnd end, const CommandOutcome &command) {
        s.runState = RunState::Stopped;
        CountOutcome out;
        out.end = end;
        out.command = command;
        return out;
    };
    // Only the main scan records the set voltage in mainHvSet.
    if (!settings.secondary)
        s.mainHvSet = int16_t(u);
    const CommandOutcome hv = settings.secondary ? setGuardHv(ctx, u) : setMainHv(ctx, HvCommand::ByDetector, u);
    if (hv.result == CommandResult::Stopped || stopped())
        return ended(CountEnd::Stopped, hv);
    // A Demo result is let through like a completed command; any other incomplete result ends the
    // scan as Failed.
    if (!hv.done() && hv.result != CommandResult::Demo)
        return ended(CountEnd::Failed, hv);
    if (!settings.secondary) {
        // Only the main detector waits (BusyWait of 2) before counting, and a stop during that
        // wait ends the scan.
        BusyWait(ctx, 2);
        if (stopped())
            return ended(CountEnd::Stopped, {});
    }
    CountSteps steps;
    steps.seconds = s.measureTime;
    steps.afterTime = 0.2;
    // The count uses the scan's measureTime, and the main channel waits longer after the transfer.
    steps.afterTransfer = settings.secondary ? 0 : 0.5;
    return CountOnce(ctx, steps);
}

} // namespace

int hvScanStep(int minimum, int maximum, int step)
{
    // The range is integer-divided: 400..1500 gives a limit of 220, so a step of 11 stays 11 and
    // 300 becomes 220. A range under 5 gives 0 and a reversed range gives a negative value, and
    // runHvScan refuses both.
    const int limit = (maximum - minimum) / 5;
    return step >= limit ? limit : step;
}

HvScanResult runHvScan(AppContext &ctx, PlateauModel &model, const HvScanSettings &settings)
{
    AppState &s = ctx.state;
    HvScanResult result;
    // The run starts Idle; stopHvScan or an early end sets it to Stopped.
    s.runState = RunState::Idle;
    s.plateauMin = int16_t(settings.minimum);
    s.plateauMax = int16_t(settings.maximum);
    result.step = hvScanStep(settings.minimum, settings.maximum, settings.step);
    s.plateauStep = int16_t(result.step);
    ResetPlateauView(ctx, model);
    model.setMethod(s.cfg.currentMethod);
    // The time falls back to 10 when below 1; it is set before the checks, so it holds even when
    // the scan is refused.
    s.measureTime = int16_t(settings.seconds < 1 ? 10 : settings.seconds);
    if (result.step <= 0) {
        result.badLimits = true;
        ctx.dialogs->message(QStringLiteral("Jsou špatně zadané meze měření VN !"), QStringLiteral("Pozor"), MsgIcon::Error);
        return result;
    }
    // The whole scan lies within what the detector takes, or nothing is sent.
    const std::optional<HvTarget> target = settings.secondary ? std::optional(HvTarget::Guard) : mainTarget(s.cfg.detector);
    for (const int end : {settings.minimum, settings.maximum}) {
        const QString why = target ? voltageRefusal(s, *target, end) : QString();
        if (!why.isEmpty()) {
            result.refused = true;
            ctx.dialogs->message(why, QStringLiteral("Pozor"), MsgIcon::Warning);
            return result;
        }
    }
    // The analysis and a saved file take the time per point of this scan.
    s.plateauTime = s.measureTime;
    // The number of steps after the first point: 400..1500 by 11 gives n = 100, so 101 points. The
    // chart gets n+1 entries, and the table gets n+2 rows so that row 0 stays above the points.
    const int n = (settings.maximum - settings.minimum) / result.step;
    model.resizeChart(n + 1);
    model.resizeTable(n + 2);
    const int hv = settings.secondary ? ColGuardHv : ColMainHv;
    const int countColumn = settings.secondary ? ColGuardCount : ColMainCount;
    int counter = 1;
    for (int u = settings.minimum; u <= settings.maximum; u += result.step) {
        // Pending events are processed so that a stop request can arrive before each point.
        letEventsRun(ctx);
        if (s.runState == RunState::Stopped)
            return result;
        model.setText(counter, ColNumber, leadingBlank(counter));
        const CountOutcome counted = countAt(ctx, settings, u);
        if (!counted.counted()) {
            // The point keeps no count; a failure says so in its cells.
            if (counted.end == CountEnd::Failed) {
                model.setText(counter, hv, leadingBlank(u));
                model.setText(counter, countColumn, QStringLiteral("Er"));
                result.failed = true;
            }
            // Any early end unlocks the main window's menus; the point's number cell written above
            // stays.
            ctx.services.applyMenuState(readyMenuMode(s.cfg.detector));
            return result;
        }
        const int32_t count = settings.secondary ? counted.counts.impVedl : counted.counts.impHlav;
        model.setText(counter, hv, leadingBlank(u));
        model.setText(counter, countColumn, leadingBlank(int(count)));
        // Points past PlateauCapacity still reach the grid and the chart, but not the point list.
        if (counter <= PlateauCapacity) {
            model.point(counter).mainHv = float(u);
            model.point(counter).mainCount = float(count);
        }
        model.setLabel(counter, leadingBlank(u));
        model.setValue(SeriesCounts, counter, float(count));
        // Only the count series gets a value at this point; the line and marker series are left
        // empty.
        model.setValue(SeriesLine, counter, std::nullopt);
        model.setValue(SeriesMarker, counter, std::nullopt);
        model.setCurrent(counter, ColMainHv);
        result.points = counter;
        ++counter;
        if (s.runState == RunState::Stopped)
            return result;
    }
    // A scan that ran through also ends with the run Stopped.
    s.runState = RunState::Stopped;
    return result;
}

void stopHvScan(AppContext &ctx)
{
    // Only a count in progress needs StopMeasurement; in every state the run becomes Stopped,
    // which the scan loop sees at its next check.
    if (ctx.state.runState == RunState::Measuring)
        StopMeasurement(ctx);
    ctx.state.runState = RunState::Stopped;
}

} // namespace orva
