/*
 * Fills every WindowHooks member with a placeholder, so a window can call any hook before its part
 * installs a real one; the placeholders either report through notYetAvailable or do nothing.
 */
#include "WindowHooks.h"
#include "AppContext.h"

namespace orva {

WindowHooks::WindowHooks(AppContext &ctx)
    : runSeries([&ctx](const MethodDescription &, SampleTable &, const std::function<void()> &) {
          ctx.state.runState = RunState::Idle;   // the window set it for a run that cannot start
          notYetAvailable(ctx, QStringLiteral("Měření série"));
      }),
      stopMeasurement([] {}),
      endSpectrumWait([] {}),
      print([&ctx](const TableOutput &) {
          // The output hooks only report and produce nothing.
          notYetAvailable(ctx, QStringLiteral("Tisk výsledků"));
      }),
      exportTable([&ctx](const TableOutput &) {
          notYetAvailable(ctx, QStringLiteral("Export do tabulkového programu"));
      }),
      exportLims([&ctx](const TableOutput &) {
          notYetAvailable(ctx, QStringLiteral("Export pro LIMS"));
      }),
      showIso11929([&ctx](const TableOutput &, QWidget *) {
          notYetAvailable(ctx, QStringLiteral("Pohled ISO 11929"));
      }),
      showSpectra([](const QString &) { return false; }),
      closeSpectra([] {}),
      selectStandardEntry([] {}),
      tileWindows([] {})
{
}

} // namespace orva
