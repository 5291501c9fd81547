#include "StartSeries.h"
#include "AppContext.h"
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

bool runSeriesFromWindow(AppContext &ctx, const MethodDescription &method, SampleTable &table, PlateauModel *plateau)
{
    AppState &s = ctx.state;
    const RunDescription *d = runDescriptionFor(method.methodId);
    if (!d)
        return false;
    s.requestedTime = 1;
    ShortCountMeasurement(ctx);
    if (s.cfg.portNumber > 0 && !s.linkUp) {
        // The automaton is off or not connected: said so, and the window is ready again.
        s.runState = RunState::Idle;
        ctx.status->setStatusText(QStringLiteral("Komunikace nenavázána !"));
        ctx.dialogs->message(QStringLiteral("ORVA nekomunikuje, měření nebylo zahájeno."), QStringLiteral("ORVA"),
                             MsgIcon::Error);
        return false;
    }
    AutomatCommand(ctx, CommandCode::InitMechanics);
    const int rows = table.rowCount() - 1;
    // The BETA-ALFA table holds both blocks and the separator row.
    s.cfg.planchetCount = int16_t(method.methodId == MethodBetaAlfa ? rows / 2 : rows);

    RunTarget target;
    target.table = &table;
    const int methodId = method.methodId;
    target.saveTable = [&ctx, &table, methodId] {
        return SaveTable(ctx, methodId, table, ctx.state.resultFilePath, ResultWriteKind::Series).saved;
    };
    target.evaluate = method.evaluate ? method.evaluate : evaluationFor(methodId);
    target.plateau = plateau;
    SeriesRun run(ctx, *d, target);
    run.run();
    return run.completed();
}

void installSeriesHooks(AppContext &ctx, WindowHooks &hooks, PlateauModel &plateau)
{
    hooks.runSeries = [&ctx, &plateau](const MethodDescription &method, SampleTable &table) {
        runSeriesFromWindow(ctx, method, table, &plateau);
    };
    hooks.stopMeasurement = [&ctx] {
        ctx.state.plateauRunning = false;
        StopMeasurement(ctx);
    };
    hooks.selectStandardEntry = [&ctx] { SelectStandardEntry(ctx.state); };
}

} // namespace orva
