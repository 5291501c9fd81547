#include "DesktopStart.h"
#include "AudioTone.h"
#include "CaptionWidth.h"
#include "DesktopCommands.h"
#include "Link.h"
#include "LinkServices.h"
#include "MainWindow.h"
#include "MeasurePlanchet.h"
#include "HvSettleWaitDialog.h"
#include "Iso11929Dialog.h"
#include "MethodWindowsWidget.h"
#include "StartSeries.h"
#include "Numbers.h"
#include "PlateauWindow.h"
#include "QualityControlWindow.h"
#include "QtDialogs.h"
#include "RepeatResultsDialog.h"
#include "ResultOutput.h"
#include "QtTranslations.h"
#include "ShellCommands.h"
#include "SpectrumView.h"
#include "SplashWindow.h"
#include "Startup.h"
#include "SystemPower.h"
#include "WindowSeams.h"
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTimer>

namespace orva {

namespace {

class DesktopView : public StartupView {
public:
    DesktopView(MainWindow &w, QtDialogs &dialogs) : w_(w), dialogs_(dialogs) {}
    void showSplash() override
    {
        auto *splash = new SplashWindow;
        dialogs_.setSplash(splash);
        splash->showCentred();
        QCoreApplication::processEvents();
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
    void setLongTimerInterval(qint64 ms) override { w_.longTimer().setInterval(ms); }
    void setWaitForOperatorChecked(bool checked) override { w_.setWaitForOperatorChecked(checked); }

private:
    MainWindow &w_;
    QtDialogs &dialogs_;
};

// The parts built elsewhere put their commands here as they come. The spectrum window is made once
// the main window exists; its commands reach it through 'spectra'.
ShellCommands shellCommands(AppContext &, SpectrumView *const &spectra)
{
    ShellCommands c;
    c.spectrumTransfer = [&spectra] { spectra->openTransfer(); };
    c.spectrumFromFile = [&spectra] { spectra->openFromFile(); };
    return c;
}

// The one spectrum window, a child of the main window, and what the method windows and the series
// run ask of it.
SpectrumView *installSpectrumView(AppContext &ctx, MainWindow &w, WindowHooks &hooks)
{
    auto *view = new SpectrumView(ctx, [](AppContext &c, const QString &path) { MeasurePlanchet(c, 1, path, nullptr); });
    w.addChildWindow(view);
    hooks.showSpectra = [view](const QString &path) { return view->showFile(path); };
    hooks.closeSpectra = [view] {
        if (!view->busy() && !view->waitingForStandard())
            view->dismiss();
    };
    hooks.endSpectrumWait = [&ctx] { EndSpectrumWait(ctx); };
    ctx.services.openSpectrumStandard = [view] {
        view->openStandard();
        return true;
    };
    ctx.services.closeSpectrumWindow = [view] { view->dismiss(); };
    QObject::connect(view, &SpectrumView::fileLoaded, view, [] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<RepeatResultsDialog *>(top))
                dialog->done(QDialog::Rejected);   // not reject(): that would close the spectra just loaded
    });
    return view;
}

} // namespace

int runDesktop(const QString &home)
{
    installCzechQtTranslations(*qApp);
    qApp->installEventFilter(new CaptionWidthFilter(qApp));

    AppContext ctx;
    ctx.home = home;
    QDir().mkpath(home);
    ctx.settings.load(ctx.path(QStringLiteral("ORVA-CZ.INI")));
    if (!ctx.settings.decimalSeparator().isEmpty())
        setDecimalSeparator(ctx.settings.decimalSeparator().at(0));
    auto *dialogs = new QtDialogs;
    ctx.dialogs.reset(dialogs);
    auto *tone = new AudioTone;
    ctx.tone.reset(tone);
    ctx.power = std::make_unique<SystemPower>();
    installLinkServices(ctx);   // the serial port, link check, detector detection, port dialog

    // The method windows are made on first use, once the main window (their parent) exists.
    MethodWindows *methodWindows = nullptr;
    // The plateau window lives as long as the program; its model outlives it.
    PlateauModel plateau;
    PlateauWindow *plateauWindow = nullptr;
    SpectrumView *spectra = nullptr;
    ShellCommands commands = shellCommands(ctx, spectra);
    commands.methodWindow = [&methodWindows](int methodId) -> QWidget * {
        return methodWindows ? methodWindows->factory()(methodId) : nullptr;
    };
    commands.plateauWindow = [&plateauWindow] {
        if (plateauWindow)
            showPlateauWindow(plateauWindow);
    };
    QPointer<qa::QualityControlWindow> qualityControl;
    MainWindow *main = nullptr;
    commands.qualityControl = [&ctx, &main, &qualityControl] { qa::showQualityControl(ctx, main, qualityControl); };
    MainWindow w(ctx, commands);
    main = &w;
    MethodWindows windows(ctx, &w);
    methodWindows = &windows;
    installDesktopCommands(w, ctx, [&windows] { windows.refreshHeaders(); });
    ctx.status = std::make_unique<StatusBarSink>(&w);
    ctx.hooks = windows.runHooks();
    w.installServices();
    windows.hooks().tileWindows = ctx.services.tileWindows;
    plateauWindow = installPlateauWindow(ctx, plateau, w.mdiArea());
    installSeriesHooks(ctx, windows.hooks(), plateau);
    installResultOutput(ctx, windows.hooks(), desktopOutputSeams(&w));
    spectra = installSpectrumView(ctx, w, windows.hooks());
    installIso11929View(ctx, windows.hooks());
    installHvSettleWaitDialog(ctx, &w);
    ctx.services.lockSeriesButtons = [&windows](SeriesLock mode) { windows.lockSeriesButtons(mode); };
    dialogs->setParentWindow(&w);
    ctx.services.exitProgram = [&w, tone] {
        w.hide();
        // Let the closing tones play out.
        QTimer::singleShot(tone->queuedMs() + 50, qApp, [] { QCoreApplication::exit(0); });
    };

    DesktopView view(w, *dialogs);
    const StartResult r = Main(ctx, view);
    if (SplashWindow *splash = dialogs->splash())
        splash->setStartupDone();
    if (r == StartResult::Ended)
        return 1;
    return QApplication::exec();
}

} // namespace orva
