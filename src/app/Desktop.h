#pragma once
// The program's windows wired together: the main window with its menus, the series parts (method
// windows, plateau model, run hooks) the headless run-series builds too, the plateau and spectrum
// windows, and the slots of the context they fill. The desktop start-up and the widget tests build
// the same thing; the seams of the context (dialogs, tone, power, port) stay what the caller put in.
#include "AppContext.h"
#include "PlateauModel.h"
#include "SeriesParts.h"
#include <memory>

namespace orva {

class MainWindow;
class MethodWindows;
class PlateauWindow;
class SpectrumView;

class Desktop {
public:
    // statusBar: the context's status goes to the main window's status bar (the program); false
    // keeps the sink the caller put in.
    explicit Desktop(AppContext &ctx, bool statusBar = true);
    // Every slot of the context filled while the desktop stood (by it, its windows or its caller)
    // goes back to what the context held before, the run hooks to the context's own and the status
    // to the caller's sink, before any window goes.
    ~Desktop();
    Desktop(const Desktop &) = delete;
    Desktop &operator=(const Desktop &) = delete;

    MainWindow &main() { return *main_; }
    MethodWindows &methodWindows() { return parts_->windows(); }
    PlateauWindow &plateauWindow() { return *plateauWindow_; }
    SpectrumView &spectra() { return *spectra_; }
    PlateauModel &plateau() { return parts_->plateau(); }

private:
    void lockSeries(SeriesLock mode);

    AppContext &ctx_;
    const Services before_;                     // the slots as the caller left them
    std::unique_ptr<StatusSink> callerStatus_;  // the sink the status bar replaced
    std::unique_ptr<SeriesParts> parts_;        // outlive the main window: the plateau model
                                                // outlives the plateau window
    std::unique_ptr<MainWindow> main_;
    PlateauWindow *plateauWindow_ = nullptr;   // children of the main window
    SpectrumView *spectra_ = nullptr;
};

} // namespace orva
