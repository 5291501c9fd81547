#include "Desktop.h"
#include "DesktopCommands.h"
#include "HeadlessSeams.h"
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

Desktop::Desktop(AppContext &ctx, bool statusBar) : ctx_(ctx), before_(ctx.services)
{
    // The order that matters, written once:
    // 1. The main window's commands are made first and look up the windows made after it through
    //    this object when they are called.
    // 2. The series parts (method windows, plateau model, series hooks, run hooks, series slots),
    //    the same as the headless run-series builds.
    // 3. The main window's slots; the method windows tile through the slot, whoever fills it.
    // 4. The plateau window, whose command lock joins the run hooks of step 2 (wrapped, so they
    //    must be there), then the output, spectrum, ISO 11929, LIMS and settle-wait parts.
    // 5. The series lock last: it locks the plateau and spectrum windows too, in place of the
    //    plainer one of step 2.
    ShellCommands commands;
    commands.spectrumTransfer = [this] { spectra_->openTransfer(); };
    commands.spectrumFromFile = [this] { spectra_->openFromFile(); };
    commands.methodWindow = [this](int methodId) -> QWidget * {
        return parts_ ? parts_->windows().factory()(methodId) : nullptr;
    };
    commands.plateauWindow = [this] {
        if (plateauWindow_)
            showPlateauWindow(plateauWindow_);
    };
    auto qualityControl = std::make_shared<QPointer<qa::QualityControlWindow>>();
    commands.qualityControl = [this, qualityControl] { qa::showQualityControl(ctx_, main_.get(), *qualityControl); };
    main_ = std::make_unique<MainWindow>(ctx, commands);
    MainWindow &w = *main_;

    parts_ = std::make_unique<SeriesParts>(ctx);
    MethodWindows &windows = parts_->windows();
    installDesktopCommands(w, ctx, [&windows] { windows.refreshHeaders(); });
    if (statusBar) {
        callerStatus_ = std::move(ctx.status);
        ctx.status = std::make_unique<StatusBarSink>(&w);
    }

    w.installServices();
    windows.hooks().tileWindows = [&ctx] { ctx.services.tileWindows(); };

    plateauWindow_ = installPlateauWindow(ctx, parts_->plateau(), w.mdiArea());
    ctx.hooks = std::make_unique<DesktopRunHooks>(std::move(ctx.hooks), plateauWindow_);
    installResultOutput(ctx, windows.hooks(), desktopOutputSeams());
    spectra_ = installSpectrumView(ctx, w, windows.hooks());
    installIso11929View(ctx, windows.hooks());
    installLimsExport(ctx, windows.hooks());
    installHvSettleWaitDialog(ctx, &w);

    ctx.services.lockSeriesButtons = [this](SeriesLock mode) { lockSeries(mode); };
}

Desktop::~Desktop()
{
    ctx_.services = before_;
    ctx_.hooks = std::make_unique<NoRunHooks>();
    if (callerStatus_)
        ctx_.status = std::move(callerStatus_);
    // The main window with the method, plateau and spectrum windows it holds goes before the
    // series parts: the windows' hooks and the plateau model outlive the windows using them.
    main_.reset();
    parts_.reset();
}

void Desktop::lockSeries(SeriesLock mode)
{
    parts_->windows().lockSeriesButtons(mode);
    // The plateau and spectrum windows would send commands or stall the run with their dialogs.
    const bool locked = mode == SeriesLock::Lock;
    if (plateauWindow_)
        plateauWindow_->setSeriesLocked(locked);
    if (spectra_)
        spectra_->setSeriesLocked(locked);
}

} // namespace orva
