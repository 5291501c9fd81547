/*
 * Builds the desktop program and runs it: Qt translations and a caption filter first, then an
 * AppContext holding the settings, dialogs, tone, power and link services, then the Desktop with
 * its main window. DesktopView connects the start-up sequence (Main) to the Qt windows: the
 * splash, the maximised main window, the long timer and the wait-for-operator mark. After Main the
 * splash is told start-up is over, the notice goes to the status bar, and a result file is loaded
 * only when its suffix matches the current method's extension. The event loop runs last.
 */
#include "DesktopStart.h"
#include "AudioTone.h"
#include "CaptionWidth.h"
#include "Desktop.h"
#include "Link.h"
#include "LinkServices.h"
#include "MainWindow.h"
#include "Numbers.h"
#include "QtDialogs.h"
#include "QtTranslations.h"
#include "SplashWindow.h"
#include "Startup.h"
#include "SystemPower.h"
#include "Waits.h"
#include <QApplication>
#include "MethodRegistry.h"
#include "MethodWindowsWidget.h"
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QTimer>

namespace orva {

namespace {

// Holds references only, so the context, window and dialogs must outlive the view; in runDesktop
// all three are made before it in the same function.
class DesktopView : public StartupView {
public:
    DesktopView(AppContext &ctx, MainWindow &w, QtDialogs &dialogs) : ctx_(ctx), w_(w), dialogs_(dialogs) {}
    void showSplash() override
    {
        auto *splash = new SplashWindow;
        dialogs_.setSplash(splash);
        splash->showCentred();
        letEventsRun(ctx_);   // painted before the start-up goes on
    }
    void showMainWindow() override
    {
        // Without a window manager "maximised" alone leaves the design size.
        if (QScreen *screen = QGuiApplication::primaryScreen())
            w_.setGeometry(screen->availableGeometry());
        w_.showMaximized();
        if (SplashWindow *splash = dialogs_.splash())
            splash->raise();   // stays in front of the main window until start-up is over
    }
    // The main window's LongTimer restarts from zero on every new interval.
    void setLongTimerInterval(qint64 ms) override { w_.longTimer().setInterval(ms); }
    void setWaitForOperatorChecked(bool checked) override { w_.setWaitForOperatorChecked(checked); }

private:
    AppContext &ctx_;
    MainWindow &w_;
    QtDialogs &dialogs_;
};

} // namespace

// Returns 1 when the start-up sequence ended the program, without entering the event loop;
// otherwise it returns what the event loop returns.
int runDesktop(const QString &home, const QString &notice, const QString &resultFile)
{
    installCzechQtTranslations(*qApp);
    qApp->installEventFilter(new CaptionWidthFilter(qApp));

    AppContext ctx;
    ctx.home = home;
    // The folder is made before anything is read from it or written to it.
    QDir().mkpath(home);
    ctx.settings.load(ctx.path(QStringLiteral("ORVA-CZ.INI")));   // problems are shown by the start-up
    // The separator is set right after the settings load, before start-up formats or parses any
    // number.
    setDecimalSeparator(ctx.settings.forcedSeparator());
    // The raw pointers stay valid while ctx holds the objects; the lambdas below and the view use
    // them.
    auto *dialogs = new QtDialogs;
    ctx.dialogs.reset(dialogs);
    auto *tone = new AudioTone;
    ctx.tone.reset(tone);
    ctx.power = std::make_unique<SystemPower>();
    installLinkServices(ctx);   // the serial port, link check, detector detection, port dialog

    Desktop desktop(ctx);
    MainWindow &w = desktop.main();
    dialogs->setParentWindow(&w);
    // The predicate reads seriesRunning at each call, so it follows the series as it starts and
    // ends.
    dialogs->setInformWithoutWaiting([&ctx] { return ctx.state.seriesRunning; });
    // The exit waits for the tones already queued plus 50 ms; e.g. with 400 ms queued, the event
    // loop ends 450 ms after the window hides.
    ctx.services.exitProgram = [&w, tone] {
        w.hide();
        // Let the closing tones play out.
        QTimer::singleShot(tone->queuedMs() + 50, qApp, [] { QCoreApplication::exit(0); });
    };

    DesktopView view(ctx, w, *dialogs);
    // Main drives the splash, window and timer through the view; its result decides whether the
    // event loop runs.
    const StartResult r = Main(ctx, view);
    if (SplashWindow *splash = dialogs->splash())
        splash->setStartupDone();
    if (r == StartResult::Ended)
        return 1;
    if (!notice.isEmpty())
        ctx.status->setStatusText(notice);
    // A result file of another method's window would be read with the wrong columns.
    const MethodDescription *current = methodDescription(ctx.state.cfg.currentMethod);
    MethodWindow *window = desktop.methodWindows().existing(ctx.state.cfg.currentMethod);
    // All three are needed: a file given, a known current method, and a window already made for
    // that method.
    if (!resultFile.isEmpty() && current && window) {
        // Both sides are uppercased, so "run.dat" gives ".DAT" and matches an extension of ".dat".
        if (QStringLiteral(".") + QFileInfo(resultFile).suffix().toUpper() == current->extension.toUpper())
            window->loadPath(QFileInfo(resultFile).absoluteFilePath());
        else
            ctx.status->setStatusText(QStringLiteral("Soubor %1 nepatří metodě okna %2.")
                                          .arg(QDir::toNativeSeparators(resultFile), current->initialCaption.trimmed()));
    }
    return QApplication::exec();
}

} // namespace orva
