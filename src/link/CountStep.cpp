/*
 * Runs one count of the automaton in a fixed order: an optional set-time command, the start, then
 * the transfer and decoding of the block, with the path's own pauses between steps. After each
 * command, countEndOf decides whether the count goes on. Any end other than Counted goes through
 * ended(), which sets RunState::Stopped and returns an outcome without counts. FetchCounts also
 * serves alone for a transfer without a start.
 */
#include "CountStep.h"
#include "DataBlock.h"
#include "Waits.h"

namespace orva {

namespace {

bool stopped(const AppContext &ctx) { return ctx.state.runState == RunState::Stopped; }

// The count ends here without counts; RunState 2 tells every caller's wait as well.
CountOutcome ended(AppContext &ctx, CountEnd end, const CommandOutcome &command = {})
{
    ctx.state.runState = RunState::Stopped;
    CountOutcome out;
    out.end = end;
    out.command = command;
    return out;
}

// A pause of the protocol; false when a stop came during it.
bool pause(AppContext &ctx, double seconds)
{
    if (seconds > 0)
        BusyWait(ctx, seconds);
    return !stopped(ctx);
}

} // namespace

std::optional<CountEnd> countEndOf(const CommandOutcome &out)
{
    // Done, Demo and EndedFromPc let the count go on. Stopped becomes a stop, and every other
    // listed result becomes a failure.
    switch (out.result) {
    case CommandResult::Done:
    case CommandResult::Demo:
    case CommandResult::EndedFromPc:
        return std::nullopt;
    case CommandResult::Stopped:
        return CountEnd::Stopped;
    case CommandResult::NoLink:
    case CommandResult::NoAnswer:
    case CommandResult::Failed:
    case CommandResult::Refused:
    case CommandResult::OutOfRange:
        return CountEnd::Failed;
    }
    // Reached only for a value outside the listed results, which is taken as a failure.
    return CountEnd::Failed;
}

CountOutcome CountOnce(AppContext &ctx, const CountSteps &steps)
{
    AppState &s = ctx.state;
    // Without seconds the set-time command and its pause are skipped entirely, and the automaton
    // keeps whatever time it had.
    if (steps.seconds) {
        if (steps.idleBeforeCommands)
            s.runState = RunState::Idle;
        s.measureTime = int16_t(*steps.seconds);
        const CommandOutcome time = AutomatCommandValue(ctx, CommandCode::MeasureTime, *steps.seconds);
        if (const auto end = countEndOf(time))
            return ended(ctx, *end, time);
        if (stopped(ctx) || !pause(ctx, steps.afterTime))
            return ended(ctx, CountEnd::Stopped);
    }
    bool endedFromPc = false;
    // When the path asks for it and no detector is set, no start is sent and endedFromPc stays
    // false. Only the transfer follows.
    if (!(steps.noStartWithoutDetector && s.cfg.detector == DetectorNone)) {
        if (steps.idleBeforeCommands)
            s.runState = RunState::Idle;
        const CommandOutcome start = AutomatCommand(ctx, steps.start);
        // The tone sounds before the outcome is checked, so a refused or failed start still beeps.
        if (steps.tone)
            ctx.tone->play(500, 100);
        if (const auto end = countEndOf(start))
            return ended(ctx, *end, start);
        // Kept aside and put into the outcome only after the last pause, so a dropped count never
        // carries it.
        endedFromPc = start.result == CommandResult::EndedFromPc;
    }
    if (stopped(ctx) || !pause(ctx, steps.beforeTransfer))
        return ended(ctx, CountEnd::Stopped);
    CountOutcome out = FetchCounts(ctx);
    // FetchCounts has already set RunState::Stopped on every non-counted outcome, so it is
    // returned unchanged.
    if (!out.counted())
        return out;
    if (!pause(ctx, steps.afterTransfer))
        return ended(ctx, CountEnd::Stopped);
    out.endedFromPc = endedFromPc;
    return out;
}

CountOutcome FetchCounts(AppContext &ctx)
{
    AppState &s = ctx.state;
    const CommandOutcome transfer = AutomatCommand(ctx, CommandCode::Transfer);
    // The demonstration mode (port 0) makes its data up and has nothing of this to check.
    const bool realPort = s.cfg.portNumber > 0;
    // With port 0 neither the command's result nor the counted time is checked. ParseDataBlock
    // makes up the data instead.
    if (realPort) {
        if (const auto end = countEndOf(transfer))
            return ended(ctx, *end, transfer);
        // A block that counted no time comes from an automaton that restarted during the count:
        // its zeros were not measured.
        if (s.cfg.detector != DetectorNone && countedQuarters(transfer.answer) == 0)
            return ended(ctx, CountEnd::Failed, transfer);
    }
    if (stopped(ctx))
        return ended(ctx, CountEnd::Stopped, transfer);
    const std::optional<CountSet> counts = ParseDataBlock(ctx, transfer.answer);
    if (!counts)
        return ended(ctx, CountEnd::Failed, transfer);
    CountOutcome out;
    out.end = CountEnd::Counted;
    out.counts = *counts;
    out.command = transfer;
    return out;
}

} // namespace orva
