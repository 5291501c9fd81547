#include "StartSeries.h"
#include "AppContext.h"
#include "CountStep.h"
#include "Evaluations.h"
#include "Link.h"
#include "MethodDescription.h"
#include "ResultFiles.h"
#include "RunDescription.h"
#include "SampleTable.h"
#include "SeriesRun.h"
#include "StartWorkingPoint.h"
#include "WindowHooks.h"

namespace orva {

SeriesEnd runSeriesFromWindow(AppContext &ctx, const MethodDescription &method, SampleTable &table, PlateauModel *plateau,
                              const std::function<void()> &written)
{
    AppState &s = ctx.state;
    SeriesEnd end;
    const RunDescription *d = runDescriptionFor(method.methodId);
    if (!d)
        return end;
    // The other windows and the menus are the run's from the start: the test count and the
    // initialisation hold the line for half a minute.
    ctx.services.lockSeriesButtons(SeriesLock::Lock);
    ctx.services.applyMenuState(MenuMode::Locked);
    s.requestedTime = 1;
    const CountOutcome test = ShortCountMeasurement(ctx);
    if (s.cfg.portNumber > 0 && !s.linkUp) {
        // The automaton is off or not connected: said so, and the window is ready again.
        ctx.services.lockSeriesButtons(SeriesLock::Unlock);
        ctx.services.applyMenuState(readyMenuMode(s.cfg.detector));
        s.runState = RunState::Idle;
        ctx.status->setStatusText(QStringLiteral("Komunikace nenavázána !"));
        ctx.dialogs->message(QStringLiteral("ORVA nekomunikuje, měření nebylo zahájeno."), QStringLiteral("ORVA"),
                             MsgIcon::Error);
        return end;
    }
    if (!test.counted()) {
        // An automaton that cannot count (the chamber not ready, a block it cannot send) would
        // fail every row: nothing starts, and the operator is told why.
        if (test.end == CountEnd::Failed) {
            const QString why = QStringLiteral("Zkušební měření se nezdařilo, měření nebylo zahájeno.");
            ctx.status->setStatusText(why);
            ctx.dialogs->message(why, QStringLiteral("ORVA"), MsgIcon::Error);
        }
        return end;
    }
    AutomatCommand(ctx, CommandCode::InitMechanics);
    const int rows = table.rowCount() - 1;
    // The BETA-ALFA table holds both blocks and the separator row.
    s.cfg.planchetCount = int16_t(method.methodId == MethodBetaAlfa ? rows / 2 : rows);

    RunTarget target;
    target.table = &table;
    const int methodId = method.methodId;
    target.saveTable = [&ctx, &table, methodId, &end, &written] {
        const bool saved = SaveTable(ctx, methodId, table, ctx.state.resultFilePath, ResultWriteKind::Series).saved;
        if (saved && !end.written) {
            end.written = true;
            if (written)
                written();
        }
        return saved;
    };
    target.evaluate = method.evaluate ? method.evaluate : evaluationFor(methodId);
    target.plateau = plateau;
    SeriesRun run(ctx, *d, target);
    run.run();
    end.completed = run.completed();
    return end;
}

void installSeriesHooks(AppContext &ctx, WindowHooks &hooks, PlateauModel &plateau,
                        std::function<void(const SeriesEnd &)> ended)
{
    hooks.runSeries = [&ctx, &plateau, ended = std::move(ended)](const MethodDescription &method, SampleTable &table,
                                                                 const std::function<void()> &written) {
        const SeriesEnd end = runSeriesFromWindow(ctx, method, table, &plateau, written);
        if (ended)
            ended(end);
    };
    hooks.stopMeasurement = [&ctx] {
        ctx.state.plateauRunning = false;
        StopMeasurement(ctx);
    };
    hooks.selectStandardEntry = [&ctx] { SelectStandardEntry(ctx.state); };
}

} // namespace orva
