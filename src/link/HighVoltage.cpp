/*
 * Sends the high-voltage commands and keeps the last accepted voltage in AppState.mainHvSet or
 * guardHvSet. setMainHv picks the command from HvCommand, or from the configured detector, and
 * returns an empty outcome when no command applies. voltagesDown sends the off level to the guard
 * first, waits one second, then sends it to the main voltage for the current detector.
 */
#include "HighVoltage.h"
#include "VoltageLimits.h"
#include "Waits.h"
#include <optional>

namespace orva {

namespace {

// Sends a voltage and remembers it in 'set'; a refused voltage leaves 'set' as it was.
CommandOutcome sendVoltage(AppContext &ctx, CommandCode code, int16_t &set, int volts)
{
    const int16_t before = set;
    // Only OutOfRange restores the earlier value. Any other failure, such as no answer, keeps the
    // new value in 'set'.
    set = int16_t(volts);   // the command's status text shows it
    const CommandOutcome out = AutomatCommandValue(ctx, code, volts);
    if (out.result == CommandResult::OutOfRange)
        set = before;
    return out;
}

} // namespace

CommandOutcome setMainHv(AppContext &ctx, HvCommand command, int volts)
{
    std::optional<CommandCode> code;
    switch (command) {
    case HvCommand::None: return {};
    case HvCommand::Op1: code = CommandCode::MainHvProportional; break;
    case HvCommand::Op4: code = CommandCode::MainHvScintillation; break;
    // A detector that is neither scintillation nor proportional leaves code empty, so nothing is
    // sent.
    case HvCommand::ByDetector:
        if (ctx.state.cfg.detector == DetectorScintillation)
            code = CommandCode::MainHvScintillation;
        else if (ctx.state.cfg.detector == DetectorProportional)
            code = CommandCode::MainHvProportional;
        break;
    }
    if (!code)
        return {};
    return sendVoltage(ctx, *code, ctx.state.mainHvSet, volts);
}

CommandOutcome setGuardHv(AppContext &ctx, int volts)
{
    return sendVoltage(ctx, CommandCode::GuardHv, ctx.state.guardHvSet, volts);
}

void voltagesDown(AppContext &ctx)
{
    AppState &s = ctx.state;
    // The outcomes are not checked: every step is sent, even after a failed one.
    AutomatCommandValue(ctx, CommandCode::GuardHv, VoltageOffLevel);
    BusyWait(ctx, 1);
    // With no detector configured, only the guard voltage is turned down.
    if (s.cfg.detector == DetectorProportional)
        AutomatCommandValue(ctx, CommandCode::MainHvProportional, VoltageOffLevel);
    else if (s.cfg.detector == DetectorScintillation)
        AutomatCommandValue(ctx, CommandCode::MainHvScintillation, VoltageOffLevel);
}

} // namespace orva
