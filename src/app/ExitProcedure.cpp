#include "ExitProcedure.h"
#include "ConfigFile.h"
#include "Link.h"
#include "Waits.h"

namespace orva {
namespace {

// Each step on its own: a failure in one must not keep the program from ending.
template <typename F>
void step(F &&f)
{
    try {
        f();
    } catch (...) {
    }
}

} // namespace

bool ConfirmExit(AppContext &ctx)
{
    AppState &s = ctx.state;
    ctx.dialogs->closeSplash();
    if (ctx.dialogs->message(QStringLiteral("Chcete ukončit program ORVA-CZ ?"), QStringLiteral("Dotaz"),
                             MsgIcon::Question, MsgButtons::YesNo, 1) != MsgResult::Yes)
        return false;

    step([&] { writeConfig(ctx); });

    if (s.linkUp) {
        step([&] { readConfig(ctx); });
        step([&] {
            if (ctx.port->isOpen())
                ctx.port->close();
            configurePort(ctx, 2048);
            if (s.cfg.portNumber > 0) {
                ctx.port->open();
                ctx.port->close();
            }
        });
        step([&] { LinkRefresh(ctx); });
        if (s.linkUp) {
            step([&] {
                if (s.runState == RunState::Measuring)
                    StopMeasurement(ctx);
                s.runState = RunState::Idle;
                AutomatCommandValue(ctx, CommandCode::GuardHv, 10);
                BusyWait(ctx, 1);
                if (s.cfg.detector == DetectorProportional)
                    AutomatCommandValue(ctx, CommandCode::MainHvProportional, 10);
                else if (s.cfg.detector == DetectorScintillation)
                    AutomatCommandValue(ctx, CommandCode::MainHvScintillation, 10);
            });
        }
    }

    s.exitRequested = true;
    return true;
}

bool exitTimerTick(AppContext &ctx)
{
    if (!ctx.state.exitRequested)
        return false;
    ctx.tone->play(500, 200);
    ctx.tone->play(300, 200);
    ctx.services.exitProgram();
    return true;
}

} // namespace orva
