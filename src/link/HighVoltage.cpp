#include "HighVoltage.h"
#include "Link.h"
#include <optional>

namespace orva {

void setMainHv(AppContext &ctx, HvCommand command, int volts)
{
    std::optional<CommandCode> code;
    switch (command) {
    case HvCommand::None: return;
    case HvCommand::Op1: code = CommandCode::MainHvProportional; break;
    case HvCommand::Op4: code = CommandCode::MainHvScintillation; break;
    case HvCommand::ByDetector:
        if (ctx.state.cfg.detector == DetectorScintillation)
            code = CommandCode::MainHvScintillation;
        else if (ctx.state.cfg.detector == DetectorProportional)
            code = CommandCode::MainHvProportional;
        break;
    }
    if (!code)
        return;
    ctx.state.mainHvSet = int16_t(volts);
    AutomatCommandValue(ctx, *code, volts);
}

void setGuardHv(AppContext &ctx, int volts)
{
    ctx.state.guardHvSet = int16_t(volts);
    AutomatCommandValue(ctx, CommandCode::GuardHv, volts);
}

} // namespace orva
