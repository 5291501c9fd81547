#include "ExitProcedure.h"
#include "ConfigFile.h"
#include "HighVoltage.h"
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

// The configuration written, the port checked and the high voltages down; then the exit timer ends
// the program.
void finishExit(AppContext &ctx)
{
    AppState &s = ctx.state;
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
                voltagesDown(ctx);
            });
        }
    }

    s.exitRequested = true;
}

} // namespace

bool ConfirmExit(AppContext &ctx)
{
    AppState &s = ctx.state;
    ctx.dialogs->closeSplash();
    // Asked and confirmed already: the series is ending, the program ends after it.
    if (s.exitAfterRun)
        return true;
    if (s.seriesRunning) {
        // Ending out of sight would leave the series counting at its high voltage: the series is
        // stopped in order (planchet returned, table saved) and the program ends after it. The
        // question holds nothing: the count goes on while it is open, and the answer is acted on
        // when it comes (a modal box would suspend the run's wait beneath it).
        if (s.exitAsked)
            return false;
        s.exitAsked = true;
        ctx.dialogs->askLater(QStringLiteral("Probíhá měření série. Chcete měření ukončit a ukončit program ORVA-CZ ?"),
                              QStringLiteral("Dotaz"), MsgIcon::Question, MsgButtons::YesNo, 1, [&ctx](MsgResult answer) {
                                  AppState &st = ctx.state;
                                  st.exitAsked = false;
                                  if (answer != MsgResult::Yes)
                                      return;
                                  // A series that ended meanwhile leaves the exit to the timer alone.
                                  st.exitAfterRun = true;
                                  if (st.seriesRunning)
                                      ctx.services.stopSeries();
                              });
        return s.exitAfterRun;
    }
    if (ctx.dialogs->message(QStringLiteral("Chcete ukončit program ORVA-CZ ?"), QStringLiteral("Dotaz"),
                             MsgIcon::Question, MsgButtons::YesNo, 1) != MsgResult::Yes)
        return false;
    finishExit(ctx);
    return true;
}

bool exitTimerTick(AppContext &ctx)
{
    if (ctx.state.exitAfterRun && !ctx.state.seriesRunning) {
        ctx.state.exitAfterRun = false;
        finishExit(ctx);
    }
    if (!ctx.state.exitRequested)
        return false;
    ctx.tone->play(500, 200);
    ctx.tone->play(300, 200);
    ctx.services.exitProgram();
    return true;
}

} // namespace orva
