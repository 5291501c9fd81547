#pragma once
// The program's windows wired together: the main window with its menus, the method windows, the
// plateau and spectrum windows, and the slots of the context they fill. The desktop start-up and
// the widget tests build the same thing; the seams of the context (dialogs, tone, power, port)
// stay what the caller put in.
#include "AppContext.h"
#include "PlateauModel.h"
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
    ~Desktop();
    Desktop(const Desktop &) = delete;
    Desktop &operator=(const Desktop &) = delete;

    MainWindow &main() { return *main_; }
    MethodWindows &methodWindows() { return *windows_; }
    PlateauWindow &plateauWindow() { return *plateauWindow_; }
    SpectrumView &spectra() { return *spectra_; }
    PlateauModel &plateau() { return plateau_; }

private:
    void lockSeries(SeriesLock mode);

    AppContext &ctx_;
    PlateauModel plateau_;   // outlives the plateau window
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<MethodWindows> windows_;
    PlateauWindow *plateauWindow_ = nullptr;   // children of the main window
    SpectrumView *spectra_ = nullptr;
};

} // namespace orva
