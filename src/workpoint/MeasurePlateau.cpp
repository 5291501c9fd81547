/*
 * Measures the main detector's counting plateau and the secondary channel's working point, writing
 * each point into a PlateauModel. MeasurePlateau locks the menus, checks the range, switches the
 * main voltage off, moves the planchet and sets the count time. It then steps the main voltage
 * from plateauMin to plateauMax, counting once per point. MeasureSecondaryWorkingPoint steps the
 * guard voltage until the secondary count reaches guardCountThreshold, then stores the step before
 * that one in cfg.guardHv. Both share ctx.state: runState is checked between commands, and an
 * early end returns the reason, the points counted and the failing command.
 */
#include "MeasurePlateau.h"
#include "AppContext.h"
#include "CountStep.h"
#include "DataBlock.h"
#include "HighVoltage.h"
#include "Link.h"
#include "Numbers.h"
#include "PlateauAnalysis.h"
#include "PlateauModel.h"
#include "PlateauRange.h"
#include "PlateauReset.h"
#include "VoltageLimits.h"
#include "Waits.h"

namespace orva {

namespace {

bool stopped(const AppContext &ctx) { return ctx.state.runState == RunState::Stopped; }

// The main window unlocked after a scan that ended early.
void unlock(AppContext &ctx)
{
    // Restores the menu state for the configured detector after the scan's lock.
    ctx.services.applyMenuState(readyMenuMode(ctx.state.cfg.detector));
}

void status(AppContext &ctx, const QString &text)
{
    ctx.status->setStatusText(text);
}

// How a command's outcome ends a scan; nullopt when the scan goes on.
std::optional<ScanEnd> endOf(const CommandOutcome &out)
{
    // countEndOf decides whether the command ends the scan; its Stopped maps to ScanEnd::Stopped
    // and any other end maps to Failed.
    const std::optional<CountEnd> end = countEndOf(out);
    if (!end)
        return std::nullopt;
    return *end == CountEnd::Stopped ? ScanEnd::Stopped : ScanEnd::Failed;
}

ScanEnd endOf(const CountOutcome &out)
{
    // Used only for a count that did not count: anything but Stopped is a failure.
    return out.end == CountEnd::Stopped ? ScanEnd::Stopped : ScanEnd::Failed;
}

// A scan ended early: RunState 2, so that the caller's run ends too.
ScanOutcome endedEarly(AppContext &ctx, ScanEnd end, int points, const CommandOutcome &command = {})
{
    ctx.state.runState = RunState::Stopped;
    return ScanOutcome{end, points, command};
}

// One counting of the secondary channel at guard voltage 'volts' for SecondaryTestTime seconds.
CountOutcome countGuard(AppContext &ctx, int volts)
{
    AppState &s = ctx.state;
    const CommandOutcome guard = setGuardHv(ctx, volts);
    // A failed or stopped guard command becomes a count outcome, so callers handle it like a
    // failed count.
    if (const auto end = endOf(guard)) {
        s.runState = RunState::Stopped;
        CountOutcome out;
        out.end = *end == ScanEnd::Stopped ? CountEnd::Stopped : CountEnd::Failed;
        out.command = guard;
        return out;
    }
    CountSteps steps;
    // Counts for the configured secondary test time, which MeasureSecondaryWorkingPoint has raised
    // to at least 30.
    steps.seconds = s.cfg.secondaryTestTime;
    steps.afterTime = 0.2;
    steps.afterTransfer = 0.2;
    return CountOnce(ctx, steps);
}

// The count cell of a point whose count failed says so.
void markFailedPoint(PlateauModel &model, int row, int column, const CountOutcome &count)
{
    // A stopped point keeps its count cell as it was.
    if (count.end == CountEnd::Failed)
        model.setText(row, column, QStringLiteral("Er"));
}

} // namespace

// The counts per second at or above which the plateau scan is broken off: about 666.7 for
// scintillation, about 1333.3 for proportional, and 0 for any other detector, which turns the
// check off.
float plateauRateLimit(int detector)
{
    if (detector == DetectorScintillation)
        return 20000.0f / 30.0f;
    if (detector == DetectorProportional)
        return 20000.0f / 15.0f;
    return 0;
}

ScanOutcome MeasurePlateau(AppContext &ctx, PlateauModel &model)
{
    AppState &s = ctx.state;
    model.hideMarker();
    ResetPlateauView(ctx, model);
    // The menus stay locked during the scan; the range refusal and the ended lambda below unlock
    // them again.
    ctx.services.applyMenuState(MenuMode::Locked);
    letEventsRun(ctx);

    applyPlateauRange(s, RangeUse::Measure);
    // Reset a second time after applyPlateauRange, so the view starts from the range this
    // measurement uses.
    ResetPlateauView(ctx, model);
    model.setMethod(s.cfg.currentMethod);
    // A range beyond what the detector takes is refused before anything is sent.
    if (const std::optional<HvTarget> target = mainTarget(s.cfg.detector)) {
        for (const int end : {int(s.plateauMin), int(s.plateauMax)}) {
            if (const QString why = voltageRefusal(s, *target, end); !why.isEmpty()) {
                ctx.dialogs->message(why, QStringLiteral("Pozor"), MsgIcon::Warning);
                unlock(ctx);
                return endedEarly(ctx, ScanEnd::OutOfRange, 0);
            }
        }
    }
    // The set voltage is recorded as 0 before the off command is sent.
    s.mainHvSet = 0;
    const auto ended = [&ctx](ScanEnd end, int points, const CommandOutcome &command = {}) {
        unlock(ctx);
        return endedEarly(ctx, end, points, command);
    };
    // A stop seen after the command counts as Stopped even when the command itself succeeded,
    // hence value_or(ScanEnd::Stopped).
    if (const CommandOutcome off = setMainHv(ctx, HvCommand::ByDetector, 0); endOf(off) || stopped(ctx))
        return ended(endOf(off).value_or(ScanEnd::Stopped), 0, off);
    // The proportional detector waits 2, scintillation shows a notice and waits the configured
    // settle time, and other detectors go on at once.
    if (s.cfg.detector == DetectorProportional) {
        BusyWait(ctx, 2);
    } else if (s.cfg.detector == DetectorScintillation) {
        status(ctx, QStringLiteral("Čekejte prosím, ustaluje se VN na hlavním detektoru"));
        letEventsRun(ctx);
        BusyWait(ctx, s.cfg.hvSettleTime);
    }
    // An out-of-range current planchet, 0 included, falls back to 1 before the move.
    if (s.currentPlanchet < 1 || s.currentPlanchet > s.cfg.changerCapacity)
        s.currentPlanchet = 1;
    if (const CommandOutcome move = AutomatCommand(ctx, CommandCode::MovePlanchet, s.currentPlanchet, 0);
        endOf(move) || stopped(ctx))
        return ended(endOf(move).value_or(ScanEnd::Stopped), 0, move);
    BusyWait(ctx, 0.5);
    // A time below 1 becomes 10, and plateauTime keeps that time per point for the analysis and
    // saving.
    if (s.measureTime < 1)
        s.measureTime = 10;
    s.plateauTime = s.measureTime;
    if (const CommandOutcome time = AutomatCommandValue(ctx, CommandCode::MeasureTime, s.measureTime);
        endOf(time) || stopped(ctx))
        return ended(endOf(time).value_or(ScanEnd::Stopped), 0, time);
    BusyWait(ctx, 0.25);
    // Idle from here on, so a later Stopped marks a stop of this scan.
    s.runState = RunState::Idle;
    model.clearPoints();
    // The step comes from roundedPlateauStep; a step of zero or less ends the scan with a notice
    // before any point.
    s.plateauStep = roundedPlateauStep(s);
    if (s.plateauStep <= 0) {
        ctx.dialogs->notice(QStringLiteral("Krok napětí je příliš malý, zvolte jiné VN-MIN a VN-MAX."),
                            QStringLiteral("Pozor"), MsgIcon::Error);
        unlock(ctx);
        return ScanOutcome{ScanEnd::NoStep, 0, {}};
    }

    const float limit = plateauRateLimit(s.cfg.detector);
    s.plateauRunning = true;
    // A scan that ended, however it ended, no longer runs.
    struct NotRunning {
        AppState &s;
        ~NotRunning() { s.plateauRunning = false; }
    } notRunning{s};
    CountSteps steps;
    steps.afterTransfer = 0.5;
    int points = 0;
    // The loop stops at plateauMax or after PlateauCapacity points, whichever comes first; e.g.
    // 800..1200 by 20 gives 21 points.
    for (int u = s.plateauMin, point = 1; u <= s.plateauMax && point <= PlateauCapacity; u += s.plateauStep, ++point) {
        letEventsRun(ctx);
        model.setCurrent(point, ColMainHv);
        model.setText(point, ColNumber, leadingBlank(point));
        model.setText(point, ColMainHv, leadingBlank(u));
        s.mainHvSet = int16_t(u);
        if (const CommandOutcome hv = setMainHv(ctx, HvCommand::ByDetector, u); endOf(hv) || stopped(ctx))
            return ended(endOf(hv).value_or(ScanEnd::Stopped), points, hv);
        if (s.cfg.detector == DetectorProportional) {
            BusyWait(ctx, 2);
        } else if (s.cfg.detector == DetectorScintillation && s.cfg.currentMethod != MethodRadium) {
            status(ctx, QStringLiteral("Čekejte prosím, VN se ustaluje na hlavním detektoru: "));
            letEventsRun(ctx);
            if (s.cfg.portNumber > 0)
                BusyWait(ctx, s.cfg.measureInterval);
        }
        // The point gets the counts of its own count or none: never those of the point before.
        const CountOutcome count = CountOnce(ctx, steps);
        if (!count.counted()) {
            markFailedPoint(model, point, ColMainCount, count);
            // The number and voltage already written stay; only a failure marks the count cell.
            return ended(endOf(count), points, count.command);
        }
        // The plateau takes the impAco count of the outcome.
        const int32_t n = count.counts.impAco;
        model.setText(point, ColMainCount, leadingBlank(int(n)));
        model.point(point).mainHv = float(u);
        model.point(point).mainCount = float(n);
        ++points;
        // E.g. 7000 counts in 10 s give a rate of 700, which reaches the scintillation limit. The
        // scan breaks off after this point's count is in the grid and the point list, but before
        // its chart entry.
        const float rate = float(n) / float(s.measureTime);
        if (limit > 0 && rate >= limit) {
            ctx.dialogs->notice(QStringLiteral("Měření plata je přerušeno, odezva je velmi vysoká."), QString(),
                                MsgIcon::Error);
            return endedEarly(ctx, ScanEnd::RateTooHigh, points);
        }
        model.setLabel(point, leadingBlank(u));
        model.setValue(SeriesCounts, point, float(n));
        model.setValue(SeriesLine, point, std::nullopt);
        model.setValue(SeriesMarker, point, std::nullopt);
    }
    // A full run returns Measured and leaves runState as the loop found it.
    return ScanOutcome{ScanEnd::Measured, points, {}};
}

ScanOutcome MeasureSecondaryWorkingPoint(AppContext &ctx, PlateauModel &model)
{
    AppState &s = ctx.state;
    const int16_t savedTime = s.measureTime;
    // The destructor puts measureTime back on every return, early or not.
    struct Restore {
        AppState &s;
        int16_t time;
        ~Restore() { s.measureTime = time; }
    } restore{s, savedTime};

    // The planchet is moved to position 0, and currentPlanchet records that before the command is
    // sent.
    s.currentPlanchet = 0;
    if (const CommandOutcome move = AutomatCommand(ctx, CommandCode::MovePlanchet, 0, 0); endOf(move) || stopped(ctx))
        return endedEarly(ctx, endOf(move).value_or(ScanEnd::Stopped), 0, move);
    BusyWait(ctx, 0.2);
    s.repeatIndex = 1;
    // The secondary test time is raised to at least 30, and the raised value stays in cfg.
    if (s.cfg.secondaryTestTime < 30)
        s.cfg.secondaryTestTime = 30;
    if (const CommandOutcome time = AutomatCommandValue(ctx, CommandCode::MeasureTime, s.cfg.secondaryTestTime);
        endOf(time) || stopped(ctx))
        return endedEarly(ctx, endOf(time).value_or(ScanEnd::Stopped), 0, time);
    int point = 1;
    BusyWait(ctx, 0.2);
    // Idle before the counts, so a stop during them is seen as Stopped.
    s.runState = RunState::Idle;

    // A first counting at guard voltage 0, recorded nowhere.
    if (const CountOutcome first = countGuard(ctx, 0); !first.counted())
        return endedEarly(ctx, endOf(first), 0, first.command);

    const HvLimit &range = s.cfg.hvSecondary;
    // The guard range is walked in about 100 steps: min 200 and max 1500 give a step of 13, so 101
    // voltages.
    s.secondaryHvStep = int16_t(roundHalfEven((double(range.max) - double(range.min)) / 100.0));
    // A range under 50 rounds to step 0, and the search ends with NoStep before any guard point.
    if (s.secondaryHvStep < 1)
        return ScanOutcome{ScanEnd::NoStep, 0, {}};
    const double threshold = guardCountThreshold(s.cfg);
    int points = 0;
    for (int v = range.min; v <= range.max; v += s.secondaryHvStep) {
        letEventsRun(ctx);
        model.setCurrent(point, ColGuardHv);
        model.setText(point, ColGuardHv, leadingBlank(v));
        // Points beyond PlateauCapacity are shown in the grid but not stored.
        if (point <= PlateauCapacity)
            model.point(point).guardHv = float(v);
        const CountOutcome counted = countGuard(ctx, v);
        if (!counted.counted()) {
            markFailedPoint(model, point, ColGuardCount, counted);
            return endedEarly(ctx, endOf(counted), points, counted.command);
        }
        // The secondary channel's impVedl count decides; without a link, a raw 10 at point 3
        // becomes 30.
        int32_t count = counted.counts.impVedl;
        if (!s.linkUp)
            count *= point;   // the demonstration numbers grow with the step
        model.setText(point, ColGuardCount, leadingBlank(int(count)));
        if (point <= PlateauCapacity)
            model.point(point).guardCount = float(count);
        ++points;
        letEventsRun(ctx);
        // Reaching the threshold ends the search. E.g. with min 200 and step 13, reaching it at
        // point 4 (239) stores 226 from the cell of point 3; at point 1 the header row's text is
        // read.
        if (double(count) >= threshold) {
            status(ctx, QStringLiteral("Měření pracovního bodu vedlejšího kanálu je ukončeno ..."));
            letEventsRun(ctx);
            // The step before the one that reached the rate (the header row before the first).
            s.cfg.guardHv = int16_t(roundHalfEven(double(TextToNumber(model.text(point - 1, ColGuardHv)))));
            // The search left the guard one step too high: put it where the series is to count.
            const CommandOutcome back = setGuardHv(ctx, s.cfg.guardHv);
            // Only a failed or stopped return command ends early, and guardHv keeps the stored
            // value either way.
            if (const auto end = endOf(back))
                return endedEarly(ctx, *end, points, back);
            return ScanOutcome{ScanEnd::Measured, points, {}};
        }
        // A stop ends the walk but still falls through to switch the guard off.
        if (stopped(ctx))
            break;
        ++point;
    }
    // Once the range is exhausted or the walk is stopped, the guard voltage is switched off; this
    // outcome is not checked.
    setGuardHv(ctx, 0);
    if (stopped(ctx))
        return endedEarly(ctx, ScanEnd::Stopped, points);
    // No step reached the threshold, so guardHv is cleared and the run ends as NotFound.
    s.cfg.guardHv = 0;
    ctx.dialogs->closeSplash();
    ctx.dialogs->notice(QStringLiteral("Vedlejší kanál není nastaven ..."), QStringLiteral("Pozor..."), MsgIcon::Error);
    return endedEarly(ctx, ScanEnd::NotFound, points);
}

} // namespace orva
