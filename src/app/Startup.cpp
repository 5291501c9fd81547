/*
 * Runs the program's start-up as a fixed sequence over AppContext. The sequence takes the folder
 * lock, shows the splash, reports settings problems and leftover copies, and reads the print
 * margins and configuration. It then locks the automaton's port, shows the main window, checks the
 * link and detector, sets menus and service access, ensures the result folders exist, and opens
 * the current method's window. Main() checks the wiring and then runs steps(); a StartupError or
 * std::exception thrown on the way is shown by reportFailure() and ends start-up. Notes about
 * taken-over locks are collected and put in the status bar only at the end.
 */
#include "Startup.h"
#include "ConfigFile.h"
#include "Link.h"
#include "SideFiles.h"
#include "MethodCatalog.h"
#include "StaleCopies.h"
#include <QDir>
#include <QFileInfo>
#include <exception>

namespace orva {
namespace {

// Loops until the link is settled. With no usable port or link it returns at once. If the
// automaton answers, it identifies the detector and returns. If not, it asks whether to pick
// another port and, on Yes, shows the port dialog and tries again. Each pass first records the
// current detector, so a change found by detection can be reported.
void linkAndDetectorLoop(AppContext &ctx)
{
    AppState &s = ctx.state;
    for (;;) {
        s.previousDetector = s.cfg.detector;
        // Port 0 shows the no-link indicator, while a negative port number returns without
        // touching the indicators.
        if (s.cfg.portNumber < 1 || !s.linkUp) {
            if (s.cfg.portNumber == 0)
                ctx.status->showLinkIndicators(false, true);
            return;
        }
        const bool answered = ctx.services.linkCheck();
        if (answered) {
            ctx.dialogs->setSplashText(QStringLiteral("Detekce detektoru, čekejte prosím."));
            auto detect = [&] { return ctx.services.detectDetector(); };
            // A changed detector fails the first cycle and is reported by the second.
            bool ok = detect();
            if (!ok)
                ok = detect();
            if (ok && s.cfg.detector != s.previousDetector) {
                ctx.dialogs->closeSplash();
                ctx.dialogs->message(QStringLiteral("Došlo ke změně detektoru."), QStringLiteral("Pozor"),
                                     MsgIcon::Warning);
            } else if (!ok) {
                ctx.dialogs->closeSplash();
                ctx.dialogs->message(QStringLiteral("Nelze identifikovat detektor ! "), QStringLiteral("Pozor"),
                                     MsgIcon::Error);
            }
            // Whatever detection gave, an answering automaton shows the link-up indicator.
            ctx.status->showLinkIndicators(true, false);
            return;
        }
        ctx.dialogs->closeSplash();
        const MsgResult r =
            ctx.dialogs->message(QStringLiteral("ORVA nekomunikuje, chcete zvolit jiný port RS232 ?"),
                                 QStringLiteral("ORVA"), MsgIcon::Question, MsgButtons::YesNo);
        if (r != MsgResult::Yes) {
            ctx.status->showLinkIndicators(false, true);
            return;
        }
        // Setting linkUp makes the next pass check the link again on the port the dialog chose,
        // instead of returning at the top.
        s.linkUp = true;
        ctx.services.showPortDialog();
    }
}

// Skips each result folder that already exists as a directory and creates the others in home. If
// mkdir fails, including when a file of that name is in the way, it throws error 75, which Main()
// reports before ending start-up.
void checkResultFolders(AppContext &ctx)
{
    const QDir home(ctx.home);
    for (const QString &name : resultFolders()) {
        if (QFileInfo(home.filePath(name)).isDir())
            continue;
        if (!home.mkdir(name))
            throw StartupError{75, QStringLiteral("Chyba přístupu k cestě/souboru ") + home.filePath(name)};
    }
}

// Copies of files the program was writing when it was killed: the newer ones are kept under a
// recovery name, the others removed, and the operator is told which.
void clearStaleCopiesAtStart(AppContext &ctx)
{
    const QDir home(ctx.home);
    // The empty entry stands for home itself and gives an empty prefix, so names found there stay
    // bare.
    QStringList folders{QString()};
    folders << resultFolders();
    QStringList kept, removed, failed;
    for (const QString &folder : folders) {
        const StaleCopies c = clearStaleCopies(home.filePath(folder));
        const QString prefix = folder.isEmpty() ? QString() : folder + u'/';
        for (const QString &k : c.kept)
            kept << prefix + k;
        for (const QString &r : c.removed)
            removed << prefix + r;
        for (const QString &f : c.failed)
            failed << prefix + f;
    }
    // Nothing found means no box. The icon is Information only when all that happened was removal;
    // anything kept or not cleaned up gives a warning.
    if (kept.isEmpty() && removed.isEmpty() && failed.isEmpty())
        return;
    QString text = QStringLiteral("Program minule skončil uprostřed zápisu souboru.");
    if (!kept.isEmpty())
        text += QStringLiteral("\rNovější než uložený soubor, proto uchováno pod jménem:\r") + kept.join(u'\r');
    if (!removed.isEmpty())
        text += QStringLiteral("\rStarší dočasné kopie odstraněny:\r") + removed.join(u'\r');
    if (!failed.isEmpty())
        text += QStringLiteral("\rNelze uklidit:\r") + failed.join(u'\r');
    ctx.dialogs->closeSplash();
    ctx.dialogs->message(text, QStringLiteral("Upozornění"),
                         kept.isEmpty() && failed.isEmpty() ? MsgIcon::Information : MsgIcon::Warning);
}

// ORVA-CZ.INI that could not be read: the defaults are in force and the file is left as it is.
// A value it holds that cannot be used is said too, once, never ignored unseen.
void reportSettingsError(AppContext &ctx)
{
    // The load error, if any, goes first, followed by the individual value problems, all in one
    // box.
    QStringList lines = ctx.settings.problems();
    if (!ctx.settings.loadError().isEmpty())
        lines.prepend(ctx.settings.loadError() + QStringLiteral("\rPlatí výchozí nastavení."));
    if (lines.isEmpty())
        return;
    ctx.dialogs->closeSplash();
    ctx.dialogs->message(lines.join(u'\r'), QStringLiteral("Upozornění"), MsgIcon::Warning);
}

// Any StartupError or std::exception thrown here propagates to Main(). The trailing numbers mark
// the steps of the sequence.
StartResult steps(AppContext &ctx, StartupView &view)
{
    AppState &s = ctx.state;
    AutomatConfig &cfg = s.cfg;

    // One program per folder: a second one ends before it writes or sends anything.
    QStringList notes;
    // A refused lock ends start-up before the splash appears. A taken-over lock lets start-up go
    // on, and its note waits for the status bar at the end.
    const LockOutcome folder = ctx.folderLock.acquire(folderLockPath(ctx.home));
    if (folder.refused()) {
        ctx.dialogs->message(folderRefusedText(ctx.home, folder), QStringLiteral("ORVA-CZ"), MsgIcon::Error);
        return StartResult::Ended;
    }
    if (folder.result == LockResult::TakenOver)
        notes << folderTakenOverText(ctx.home, folder.holder);

    view.showSplash();                                           // 1
    reportSettingsError(ctx);
    clearStaleCopiesAtStart(ctx);

    const PrintMarginsResult margins = ReadPrintMargins(ctx.home);   // 2
    // Unreadable margins abort start-up with error 62.
    if (!margins.ok())
        throw StartupError{62, margins.error};   // "input past end of file"
    s.printMargins = margins.margins;

    // These values are set before readConfig, which may overwrite them.
    s.runEntered = false;                                            // 3
    cfg.windowBackColor = 0xFFFFFF;
    cfg.changerCapacity = 0;
    s.spectrumMode = 0;
    s.plateauRunning = false;
    s.exitRequested = false;

    // A read error has been reported and start-up goes on with what was read.
    if (readConfig(ctx).status == ConfigStatus::Exit)            // 4
        return StartResult::Ended;

    // Before the main window shows: a refused start shows its box and nothing else.
    const LockOutcome device = configurePort(ctx);               // 6, 8
    // As before every box here, the splash is closed first.
    if (device.refused()) {
        // ... and one per automaton: another program drives it from another folder.
        ctx.dialogs->closeSplash();
        ctx.dialogs->message(deviceRefusedText(cfg.portNumber, ctx.settings.portDevice(cfg.portNumber), device),
                             QStringLiteral("ORVA-CZ"), MsgIcon::Error);
        return StartResult::Ended;
    }
    if (device.result == LockResult::TakenOver)
        notes << deviceTakenOverText(cfg.portNumber, ctx.settings.portDevice(cfg.portNumber), device.holder);

    view.showMainWindow();                                       // 5
    ctx.status->setProgressRange(0, 100);

    // For example, 450 minutes becomes 300, giving an interval of 300 * 60000 = 18,000,000 ms; the
    // qint64 cast keeps the product out of int arithmetic.
    if (cfg.upsMinutes > 300)                                    // 7
        cfg.upsMinutes = 300;
    view.setLongTimerInterval(qint64(cfg.upsMinutes) * 60000);

    // Menus stay locked through the link and detector checks and are set to Ready or NoDetector
    // further on.
    ctx.services.applyMenuState(MenuMode::Locked);               // 9

    linkAndDetectorLoop(ctx);                                    // 10

    ctx.services.updateDetectorCaption();                        // 11
    ctx.status->setStatusText(QString());

    ctx.services.applyServiceAccess(isServicePasswordOk(ctx) ? ServiceAccess::Full : ServiceAccess::Restricted);   // 12

    // Detector 0 means none is known, and only a known detector enables the method flags.
    if (cfg.detector != 0) {                                     // 13
        ctx.services.applyMenuState(MenuMode::Ready);
        ctx.services.applyMethodFlags();
    } else {
        ctx.services.applyMenuState(MenuMode::NoDetector);
    }

    view.setWaitForOperatorChecked(cfg.waitForOperator);         // 14

    checkResultFolders(ctx);                                     // 15

    s.lastLoadPath.clear();                                      // 16
    ctx.services.tileWindows();
    s.countdownSeconds = 10;
    openCurrentMethodWindow(ctx);                                // 16, 17

    // Tiled a second time so the method window opened just before takes its place.
    ctx.services.tileWindows();                                  // 18
    ctx.status->showPowerPanels(false, false);
    if (!notes.isEmpty())
        ctx.status->setStatusText(notes.join(u' '));
    return StartResult::Running;
}

// For example, StartupError{75, ...} shows its text in an error box and leaves "Chyba : 75" in the
// status bar.
void reportFailure(AppContext &ctx, const StartupError &e)
{
    ctx.dialogs->closeSplash();
    ctx.dialogs->message(startupErrorText(e.description), QStringLiteral("ORVA-CZ"),
                         MsgIcon::Error);
    ctx.status->setStatusText(QStringLiteral("Chyba : ") + QString::number(e.number));
}

} // namespace

// The stored method is mapped even when no detector is known, so cfg.currentMethod is converted
// whether or not a window opens. Otherwise every method window is hidden, and only a method that
// has a window is opened.
void openCurrentMethodWindow(AppContext &ctx)
{
    AutomatConfig &cfg = ctx.state.cfg;
    cfg.currentMethod = mapStoredMethod(cfg.currentMethod);
    if (cfg.detector <= 0)
        return;
    ctx.services.hideMethodWindows();
    const int id = cfg.currentMethod;
    if (!methodHasWindow(id))
        return;
    // Opening these windows offers their method again; Ra-226 keeps its flag.
    if (id != MethodRadium)
        if (bool *flag = offerFlag(cfg, id))
            *flag = true;
    ctx.services.openMethodWindow(id);
}

// The wiring check runs outside the try block, so an incomplete context ends start-up without a
// box, with only a qCritical line.
StartResult Main(AppContext &ctx, StartupView &view)
{
    // The wiring is checked once, here: below, every seam and slot is used without a test.
    if (const QStringList missing = ctx.missingWiring(); !missing.isEmpty()) {
        qCritical("ORVA-CZ: not wired: %s", qPrintable(missing.join(QStringLiteral(", "))));
        return StartResult::Ended;
    }
    try {
        return steps(ctx, view);
    } catch (const StartupError &e) {
        reportFailure(ctx, e);
    } catch (const std::exception &e) {
        // Any other exception becomes error 51, with what() as the description.
        reportFailure(ctx, {51, QString::fromLocal8Bit(e.what())});   // "internal error"
    }
    // Reached only after a caught exception has been reported.
    return StartResult::Ended;
}

} // namespace orva
