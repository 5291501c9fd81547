/*
 * Sets up the program's shared context. The constructor installs the headless seams and a Services
 * object whose slots all start filled. missingWiring later reports any seam pointer or slot that
 * has been emptied. The Services lambdas capture the context by reference and read ctx.dialogs,
 * ctx.state and the clock only when called, so they use whatever seams start-up or a test has
 * swapped in by then.
 */
#include "AppContext.h"
#include "HeadlessSeams.h"
#include "SystemSeams.h"
#include "Waits.h"
#include <QCoreApplication>
#include <QDir>

namespace orva {

void notYetAvailable(AppContext &ctx, const QString &what)
{
    // The text is 'what' or, when that is empty, "Tato funkce", followed by the fixed sentence; it
    // goes through whichever dialogs seam is installed when the call is made.
    ctx.dialogs->message((what.isEmpty() ? QStringLiteral("Tato funkce") : what) + QStringLiteral(" zatím není k dispozici."),
                         QStringLiteral("Oznámení"), MsgIcon::Information);
}

// Lambdas that capture ctx hold a reference, so this Services belongs to the context that built it
// and must not outlive it.
Services::Services(AppContext &ctx)
    // Parts that are not there: the automaton is not reached, nothing is measured.
    : linkCheck([] { return false; }),
      detectDetector([] { return false; }),
      showPortDialog([&ctx] { notYetAvailable(ctx); }),
      // No windows: nothing to show.
      applyMenuState([](MenuMode) {}),
      applyServiceAccess([](ServiceAccess) {}),
      applyMethodFlags([] {}),
      updateDetectorCaption([] {}),
      hideMethodWindows([] {}),
      openMethodWindow([](int) {}),
      tileWindows([] {}),
      exitProgram([] { QCoreApplication::exit(0); }),
      setLongTimerEnabled([](bool) {}),
      upsTick([] {}),
      lockSeriesButtons([](SeriesLock) {}),
      stopSeries([&ctx] { ctx.state.runState = RunState::Stopped; }),
      // Without its window the settle wait runs on the clock.
      hvSettleWait([&ctx](double seconds) { waitUntil(ctx, seconds, {}); }),
      openSpectrumStandard([] { return false; }),
      closeSpectrumWindow([] {}),
      showPlateauWindow([](const QString &) {}),
      minimizePlateauWindow([] {})
{
}

QStringList Services::empty() const
{
    QStringList out;
    // A std::function tests false only when it holds no target, so a do-nothing lambda counts as
    // filled and only a slot reset to an empty function is named; a slot added to Services must
    // also be added to this list to be checked.
    auto check = [&out](bool filled, const char *name) {
        if (!filled)
            out << QString::fromLatin1(name);
    };
    check(bool(linkCheck), "linkCheck");
    check(bool(detectDetector), "detectDetector");
    check(bool(showPortDialog), "showPortDialog");
    check(bool(applyMenuState), "applyMenuState");
    check(bool(applyServiceAccess), "applyServiceAccess");
    check(bool(applyMethodFlags), "applyMethodFlags");
    check(bool(updateDetectorCaption), "updateDetectorCaption");
    check(bool(hideMethodWindows), "hideMethodWindows");
    check(bool(openMethodWindow), "openMethodWindow");
    check(bool(tileWindows), "tileWindows");
    check(bool(exitProgram), "exitProgram");
    check(bool(setLongTimerEnabled), "setLongTimerEnabled");
    check(bool(upsTick), "upsTick");
    check(bool(lockSeriesButtons), "lockSeriesButtons");
    check(bool(stopSeries), "stopSeries");
    check(bool(hvSettleWait), "hvSettleWait");
    check(bool(openSpectrumStandard), "openSpectrumStandard");
    check(bool(closeSpectrumWindow), "closeSpectrumWindow");
    check(bool(showPlateauWindow), "showPlateauWindow");
    check(bool(minimizePlateauWindow), "minimizePlateauWindow");
    return out;
}

AppContext::AppContext()
    : clock(std::make_unique<SystemClock>()),
      pump(std::make_unique<QtEventPump>()),
      port(std::make_unique<NoSerialPort>()),
      dialogs(std::make_unique<StderrDialogs>()),
      status(std::make_unique<LastTextStatus>()),
      hooks(std::make_unique<NoRunHooks>()),
      power(std::make_unique<MainsPower>()),
      tone(std::make_unique<SilentTone>()),
      services(*this)
{
}

// Members are destroyed in reverse declaration order, so services and the seams go before settings
// and state, and folderLock is released last.
AppContext::~AppContext() = default;

QString AppContext::path(const QString &fileName) const
{
    // Example: home "/opt/orva" and "AUTOMAT.CFG" give "/opt/orva/AUTOMAT.CFG"; an absolute
    // fileName is returned unchanged.
    return QDir(home).filePath(fileName);
}

QStringList AppContext::missingWiring() const
{
    QStringList out;
    auto check = [&out](const void *seam, const char *name) {
        if (!seam)
            out << QString::fromLatin1(name);
    };
    check(clock.get(), "clock");
    check(pump.get(), "pump");
    check(port.get(), "port");
    check(dialogs.get(), "dialogs");
    check(status.get(), "status");
    check(hooks.get(), "hooks");
    check(power.get(), "power");
    check(tone.get(), "tone");
    return out + services.empty();
}

} // namespace orva
