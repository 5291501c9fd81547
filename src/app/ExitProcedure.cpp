#include "ExitProcedure.h"
#include "ConfigFile.h"
#include "Numbers.h"
#include "Waits.h"

namespace orva {
namespace {

void sendVolts(AppContext &ctx, int code, int volts)
{
    if (!ctx.services.automatCommand)
        return;
    const auto [hi, lo] = SplitWord(volts);
    ctx.services.automatCommand(code, hi, lo);
}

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

    if (s.linkUp == 1) {
        step([&] { readConfig(ctx); });
        if (s.cfg.portSettings.isEmpty())
            s.cfg.portSettings = QStringLiteral("9600,O,8,1");
        if (ctx.port) {
            step([&] {
                if (ctx.port->isOpen())
                    ctx.port->close();
                ctx.port->setSettings(s.cfg.portSettings);
                ctx.port->setInputBufferSize(2048);
                if (s.cfg.portNumber > 0) {
                    ctx.port->setPortNumber(s.cfg.portNumber);
                    ctx.port->open();
                    ctx.port->close();
                }
            });
        }
        step([&] {
            if (ctx.services.linkRefresh)
                ctx.services.linkRefresh();
        });
        if (s.linkUp == 1) {
            step([&] {
                if (s.runState == RunMeasuring && ctx.services.stopMeasurement)
                    ctx.services.stopMeasurement();
                s.runState = RunIdle;
                sendVolts(ctx, 2, 10);
                BusyWait(ctx, 1);
                if (s.cfg.detector == DetectorProportional)
                    sendVolts(ctx, 1, 10);
                else if (s.cfg.detector == DetectorScintillation)
                    sendVolts(ctx, 4, 10);
            });
        }
    }

    s.exitRequested = -1;
    return true;
}

bool exitTimerTick(AppContext &ctx)
{
    if (ctx.state.exitRequested != -1)
        return false;
    if (ctx.tone) {
        ctx.tone->play(500, 200);
        ctx.tone->play(300, 200);
    }
    if (ctx.services.exitProgram)
        ctx.services.exitProgram();
    return true;
}

} // namespace orva
