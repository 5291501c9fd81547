#include "Desktop.h"
#include "DesktopCommands.h"
#include "HvSettleWaitDialog.h"
#include "Iso11929Dialog.h"
#include "LimsExport.h"
#include "MainWindow.h"
#include "MeasurePlanchet.h"
#include "MethodWindowsWidget.h"
#include "PlateauWindow.h"
#include "QualityControlWindow.h"
#include "RepeatResultsDialog.h"
#include "ResultOutput.h"
#include "SpectrumView.h"
#include "StartSeries.h"
#include "WindowSeams.h"
#include <QApplication>
#include <QPointer>

namespace orva {

namespace {

// The one spectrum window, a child of the main window, and what the method windows and the series
// run ask of it.
SpectrumView *installSpectrumView(AppContext &ctx, MainWindow &w, WindowHooks &hooks)
{
    auto *view = new SpectrumView(ctx, &countPlanchetForSpectrum);
    w.addChildWindow(view);
    hooks.showSpectra = [view](const QString &path) { return view->showFile(path); };
    // A method window closing its repeat dialog as it goes may come after the view went at exit.
    hooks.closeSpectra = [guard = QPointer<SpectrumView>(view)] {
        if (guard && !guard->busy() && !guard->waitingForStandard())
            guard->dismiss();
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

// The run's hooks of the method windows, and the engine's per-command lock taken on the
// working-point window's "Stop" as well: a stop waits until the command has its answer there too.
class DesktopRunHooks : public RunHooks {
public:
    DesktopRunHooks(std::unique_ptr<RunHooks> windows, PlateauWindow *plateau)
        : windows_(std::move(windows)), plateau_(plateau)
    {
    }
    void markCurrentRow(int row) override { windows_->markCurrentRow(row); }
    void lockButtons(bool locked) override
    {
        windows_->lockButtons(locked);
        if (plateau_)
            plateau_->setCommandLocked(locked);
    }
    void lockSeries(bool locked) override { windows_->lockSeries(locked); }
    void colourCurrentRow(int methodId, int32_t rgb) override { windows_->colourCurrentRow(methodId, rgb); }

private:
    std::unique_ptr<RunHooks> windows_;
    QPointer<PlateauWindow> plateau_;
};

} // namespace

Desktop::Desktop(AppContext &ctx, bool statusBar) : ctx_(ctx)
{
    // The main window's commands reach windows made after it through this object.
    ShellCommands commands;
    commands.spectrumTransfer = [this] { spectra_->openTransfer(); };
    commands.spectrumFromFile = [this] { spectra_->openFromFile(); };
    commands.methodWindow = [this](int methodId) -> QWidget * {
        return windows_ ? windows_->factory()(methodId) : nullptr;
    };
    commands.plateauWindow = [this] {
        if (plateauWindow_)
            showPlateauWindow(plateauWindow_);
    };
    auto qualityControl = std::make_shared<QPointer<qa::QualityControlWindow>>();
    commands.qualityControl = [this, qualityControl] { qa::showQualityControl(ctx_, main_.get(), *qualityControl); };

    main_ = std::make_unique<MainWindow>(ctx, commands);
    MainWindow &w = *main_;
    windows_ = std::make_unique<MethodWindows>(ctx, &w);
    MethodWindows &windows = *windows_;
    installDesktopCommands(w, ctx, [&windows] { windows.refreshHeaders(); });
    if (statusBar)
        ctx.status = std::make_unique<StatusBarSink>(&w);
    ctx.hooks = windows.runHooks();
    w.installServices();
    windows.hooks().tileWindows = ctx.services.tileWindows;
    plateauWindow_ = installPlateauWindow(ctx, plateau_, w.mdiArea());
    ctx.hooks = std::make_unique<DesktopRunHooks>(std::move(ctx.hooks), plateauWindow_);
    installSeriesHooks(ctx, windows.hooks(), plateau_);
    installResultOutput(ctx, windows.hooks(), desktopOutputSeams());
    spectra_ = installSpectrumView(ctx, w, windows.hooks());
    installIso11929View(ctx, windows.hooks());
    installLimsExport(ctx, windows.hooks());
    installHvSettleWaitDialog(ctx, &w);
    ctx.services.lockSeriesButtons = [this](SeriesLock mode) { lockSeries(mode); };
    ctx.services.stopSeries = [this] { windows_->stopRunningSeries(); };
}

Desktop::~Desktop()
{
    // The method windows go before the main window that holds them.
    windows_.reset();
    main_.reset();
}

void Desktop::lockSeries(SeriesLock mode)
{
    windows_->lockSeriesButtons(mode);
    // The plateau and spectrum windows would send commands or stall the run with their dialogs.
    const bool locked = mode == SeriesLock::Lock;
    if (plateauWindow_)
        plateauWindow_->setSeriesLocked(locked);
    if (spectra_)
        spectra_->setSeriesLocked(locked);
}

} // namespace orva
