#include "HighVoltage.h"
#include "Link.h"

namespace orva {

void setMainHv(AppContext &ctx, HvCommand command, int volts)
{
    int code = 0;
    switch (command) {
    case HvCommand::None: return;
    case HvCommand::Op1: code = 1; break;
    case HvCommand::Op4: code = 4; break;
    case HvCommand::ByDetector:
        code = ctx.state.cfg.detector == DetectorScintillation ? 4
             : ctx.state.cfg.detector == DetectorProportional ? 1 : 0;
        break;
    }
    if (code == 0)
        return;
    ctx.state.mainHvSet = int16_t(volts);
    AutomatCommandValue(ctx, code, volts);
}

void setGuardHv(AppContext &ctx, int volts)
{
    ctx.state.guardHvSet = int16_t(volts);
    AutomatCommandValue(ctx, 2, volts);
}

} // namespace orva
