#include "MeasurePlanchet.h"
#include "AppContext.h"
#include "Link.h"
#include "DataBlock.h"
#include "Numbers.h"
#include "Waits.h"

namespace orva {

namespace {

void status(AppContext &ctx, const QString &text) { ctx.status->setStatusText(text); }

// True when a channel's sum was held at the largest count.
bool addSpectrum(std::array<int32_t, 1024> &column, const QVector<int32_t> &spectrum, bool replace)
{
    bool held = false;
    for (int c = 0; c < 1024; ++c) {
        const int32_t v = c < spectrum.size() ? spectrum[c] : 0;
        if (replace) {
            column[c] = v;
        } else {
            const CountSum sum = addCounts(column[c], v);
            column[c] = sum.count;
            held |= sum.saturated;
        }
    }
    return held;
}

// The counts of one part added to the total; true when a sum was held at the largest count.
bool addCountSet(CountSet &total, const CountSet &part)
{
    bool held = false;
    for (auto [into, add] : {std::pair{&total.impAco, part.impAco}, std::pair{&total.impVedl, part.impVedl},
                             std::pair{&total.impHlav, part.impHlav}, std::pair{&total.time, part.time}}) {
        const CountSum sum = addCounts(*into, add);
        *into = sum.count;
        held |= sum.saturated;
    }
    return held;
}

void reportHeldSum(AppContext &ctx)
{
    status(ctx, saturatedSumText());
    appendCommLog(ctx, LogDirection::FromAutomat, saturatedSumText());
}

// One counting of 'seconds'. A count that does not end with its own block ends the measurement
// like a stop: what is under the detector, or the block of an earlier count, is never this row's.
CountOutcome countPart(AppContext &ctx, int seconds)
{
    CountSteps steps;
    steps.seconds = seconds;
    steps.noStartWithoutDetector = true;
    steps.idleBeforeCommands = true;
    steps.tone = true;
    const CountOutcome out = CountOnce(ctx, steps);
    if (!out.counted())
        ctx.services.applyMenuState(MenuMode::Ready);
    return out;
}

PlanchetOutcome notCounted(PlanchetEnd end, const CommandOutcome &command = {})
{
    PlanchetOutcome out;
    out.end = end;
    out.command = command;
    return out;
}

PlanchetOutcome partFailed(const CountOutcome &part)
{
    return notCounted(part.end == CountEnd::Stopped ? PlanchetEnd::Stopped : PlanchetEnd::Failed, part.command);
}

} // namespace

PlanchetOutcome MeasurePlanchet(AppContext &ctx, int repeatIndex, const QString &spectrumPath,
                                bool skipFaultedPlanchet)
{
    AppState &s = ctx.state;
    if (s.currentPlanchet < 1)
        s.currentPlanchet = 1;
    CommandOutcome move;
    if (repeatIndex == 1) {
        move = AutomatCommand(ctx, CommandCode::MovePlanchet, s.currentPlanchet, 0);
        // A move that failed after its retries, or the automaton refused: nothing is under the detector.
        if (move.result == CommandResult::Failed || move.result == CommandResult::Refused)
            s.runState = RunState::Stopped;
    }
    BusyWait(ctx, 0.25);
    if (s.runState == RunState::Stopped) {
        if (s.cfg.detector != DetectorNone)
            ctx.services.applyMenuState(MenuMode::Ready);
        const bool failed = move.result != CommandResult::Done && move.result != CommandResult::Demo
            && move.result != CommandResult::Stopped;
        return notCounted(failed ? PlanchetEnd::Failed : PlanchetEnd::Stopped, move);
    }
    // A planchet the mechanics failed on is not counted.
    if (skipFaultedPlanchet && move.mechanicsFault)
        return notCounted(PlanchetEnd::NotCounted, move);

    if (repeatIndex == 1) {
        const QString waitText = QStringLiteral("Čekejte prosím, ustalují se podmínky pro měření ...");
        status(ctx, waitText);
        const Stopwatch watch(*ctx.clock);
        const WaitEnd end = waitUntil(ctx, NoLimit, [&] {
            const double elapsed = watch.elapsed();
            ctx.status->showIfChanged(waitText + " " + leadingBlank(int64_t(elapsed)) + "/" +
                                     leadingBlank(int64_t(s.cfg.measureInterval)) + " [s]");
            return elapsed >= s.cfg.measureInterval;
        });
        if (end == WaitEnd::Stopped)
            return notCounted(PlanchetEnd::Stopped);
    }

    PlanchetOutcome out;
    out.command = move;   // what the move reported goes with the counts
    bool endedFromPc = false;
    // Repeats beyond the fifth have no spectrum place; they count into the last one.
    auto &column = s.repeatSpectra[qBound(1, repeatIndex, 5) - 1];
    if (s.requestedTime <= MaxCountingPart) {
        const CountOutcome part = countPart(ctx, int(s.requestedTime));
        if (!part.counted())
            return partFailed(part);
        addSpectrum(column, ctx.state.spectrum, true);
        out.counts = part.counts;
        endedFromPc = part.endedFromPc;
    } else {
        s.timeChunkCount = int16_t(qMax<int32_t>(1, s.requestedTime / MaxCountingPart));
        const int remainder = int(s.requestedTime % MaxCountingPart);
        bool held = false;
        column.fill(0);
        for (s.timeChunkIndex = 1; s.timeChunkIndex <= s.timeChunkCount; ++s.timeChunkIndex) {
            const CountOutcome part = countPart(ctx, MaxCountingPart);
            if (!part.counted())
                return partFailed(part);
            held |= addSpectrum(column, ctx.state.spectrum, false);
            held |= addCountSet(out.counts, part.counts);
            endedFromPc |= part.endedFromPc;
        }
        s.measureTime = int16_t(remainder);
        if (remainder >= 1) {
            const CountOutcome part = countPart(ctx, remainder);
            if (!part.counted())
                return partFailed(part);
            held |= addSpectrum(column, ctx.state.spectrum, false);
            held |= addCountSet(out.counts, part.counts);
            endedFromPc |= part.endedFromPc;
        }
        if (held)
            reportHeldSum(ctx);
    }
    out.end = endedFromPc ? PlanchetEnd::EndedFromPc : PlanchetEnd::Counted;

    if (s.cfg.saveSpectra && !spectrumPath.isEmpty()) {
        // A file that cannot be written leaves the counts in memory; the run goes on, and says so.
        if (!saveSpectrumFile(spectrumPath, spectrumRecordFromState(s, out.counts), &out.spectrumNotWritten)) {
            status(ctx, out.spectrumNotWritten);
            appendCommLog(ctx, LogDirection::ToAutomat, out.spectrumNotWritten);
        }
    }
    return out;
}

std::optional<CountSet> countPlanchetForSpectrum(AppContext &ctx, const QString &spectrumPath)
{
    const PlanchetOutcome out = MeasurePlanchet(ctx, 1, spectrumPath, false);
    return out.counted() ? std::optional<CountSet>(out.counts) : std::nullopt;
}

void ChamberCommand(AppContext &ctx, ChamberStep step)
{
    AppState &s = ctx.state;
    if (step == ChamberStep::Evacuate) {
        AutomatCommand(ctx, CommandCode::ChamberEvacuate);
        return;
    }
    AutomatCommand(ctx, CommandCode::ChamberFill);
    const QString text = QStringLiteral("Automat čeká na napuštění komory t=");
    status(ctx, text + formatNumber(s.cfg.fillingTime, "#####0") + " s");
    RunState remembered = s.runState;
    s.runState = RunState::Idle;
    const Stopwatch watch(*ctx.clock);
    const WaitEnd end = waitUntil(ctx, s.cfg.fillingTime, [&] {
        ctx.status->showIfChanged(text + formatNumber(std::abs(s.cfg.fillingTime - watch.elapsed()), "#####0") + " s");
        return false;
    });
    if (end == WaitEnd::Stopped)
        remembered = RunState::Stopped;
    s.runState = remembered;
    status(ctx, QStringLiteral("komora napuštěna"));
    letEventsRun(ctx);
}

} // namespace orva
