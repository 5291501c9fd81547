#include "MeasurePlanchet.h"
#include "AppContext.h"
#include "Link.h"
#include "DataBlock.h"
#include "Numbers.h"
#include "SampleTable.h"
#include "Waits.h"

namespace orva {

namespace {

bool stopped(const AppContext &ctx) { return ctx.state.runState == RunState::Stopped; }

void status(AppContext &ctx, const QString &text) { ctx.status->setStatusText(text); }

// A command that failed after its retries, or a start the automaton refused (the chamber not
// ready), ends the measurement like a stop: what is under the detector, or the block of an
// earlier count, is never this row's.
void stopOnFailure(AppContext &ctx, const CommandOutcome &out)
{
    if (out.result == CommandResult::Failed || out.result == CommandResult::Refused)
        ctx.state.runState = RunState::Stopped;
}

// One counting of MeasureTime seconds; false when the measurement is abandoned.
bool countOnce(AppContext &ctx)
{
    AppState &s = ctx.state;
    s.runState = RunState::Idle;
    stopOnFailure(ctx, AutomatCommandValue(ctx, CommandCode::MeasureTime, s.measureTime));
    if (stopped(ctx)) {
        ctx.services.applyMenuState(MenuMode::Ready);
        return false;
    }
    BusyWait(ctx, 0.25);
    if (s.cfg.detector != DetectorNone) {
        s.runState = RunState::Idle;
        stopOnFailure(ctx, AutomatCommand(ctx, CommandCode::Start));
        ctx.tone->play(500, 100);
    }
    if (stopped(ctx)) {
        ctx.services.applyMenuState(MenuMode::Ready);
        return false;
    }
    BusyWait(ctx, 0.25);
    const CommandOutcome transfer = AutomatCommand(ctx, CommandCode::Transfer);
    // A transfer abandoned by a stop or a failure (a line that kept sending) brings nothing to
    // decode, and a block that cannot be decoded leaves the previous counts in place: never this
    // row's. A block that counted no time comes from an automaton that restarted during the
    // count: its zeros were not measured either.
    // (The demonstration mode, port 0, makes its data up and has nothing of this to check.)
    const bool realPort = s.cfg.portNumber > 0;
    const bool failed = realPort && !transfer.done();
    const bool nothingCounted = realPort && s.cfg.detector != DetectorNone && countedQuarters(transfer.answer) == 0;
    if (stopped(ctx) || failed || nothingCounted || !ParseDataBlock(ctx, transfer.answer)) {
        s.runState = RunState::Stopped;
        ctx.services.applyMenuState(MenuMode::Ready);
        return false;
    }
    return true;
}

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

} // namespace

PlanchetCounted MeasurePlanchet(AppContext &ctx, int repeatIndex, const QString &spectrumPath,
                                const SampleTable *table)
{
    PlanchetCounted out;
    AppState &s = ctx.state;
    if (s.currentPlanchet < 1)
        s.currentPlanchet = 1;
    s.lastCounts = CountSet{};
    if (repeatIndex == 1)
        stopOnFailure(ctx, AutomatCommand(ctx, CommandCode::MovePlanchet, s.currentPlanchet, 0));
    BusyWait(ctx, 0.25);
    if (stopped(ctx)) {
        if (s.cfg.detector != DetectorNone)
            ctx.services.applyMenuState(MenuMode::Ready);
        return out;
    }
    // A planchet the mechanics failed on is not counted.
    if (table && isSeriesMethod(s.cfg.currentMethod) && table->code(table->currentRow()).trimmed() == "ER")
        return out;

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
            return out;
    }

    // Repeats beyond the fifth have no spectrum place; they count into the last one.
    auto &column = s.repeatSpectra[qBound(1, repeatIndex, 5) - 1];
    if (s.requestedTime <= MaxCountingPart) {
        s.measureTime = int16_t(s.requestedTime);
        if (!countOnce(ctx))
            return out;
        addSpectrum(column, ctx.state.spectrum, true);
    } else {
        s.timeChunkCount = int16_t(qMax<int32_t>(1, s.requestedTime / MaxCountingPart));
        const int remainder = int(s.requestedTime % MaxCountingPart);
        CountSet sums;
        bool held = false;
        s.lastCounts = CountSet{};
        column.fill(0);
        for (s.timeChunkIndex = 1; s.timeChunkIndex <= s.timeChunkCount; ++s.timeChunkIndex) {
            s.measureTime = MaxCountingPart;
            if (!countOnce(ctx))
                return out;
            held |= addSpectrum(column, ctx.state.spectrum, false);
            held |= addCountSet(sums, s.lastCounts);
        }
        s.measureTime = int16_t(remainder);
        if (remainder >= 1) {
            if (!countOnce(ctx))
                return out;
            held |= addSpectrum(column, ctx.state.spectrum, false);
            held |= addCountSet(sums, s.lastCounts);
        }
        s.lastCounts = sums;
        if (held)
            reportHeldSum(ctx);
    }

    if (s.cfg.saveSpectra && !spectrumPath.isEmpty()) {
        // A file that cannot be written leaves the counts in memory; the run goes on, and says so.
        if (!saveSpectrumFile(spectrumPath, spectrumRecordFromState(s), &out.spectrumNotWritten)) {
            status(ctx, out.spectrumNotWritten);
            appendCommLog(ctx, LogDirection::ToAutomat, out.spectrumNotWritten);
        }
    }
    return out;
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
