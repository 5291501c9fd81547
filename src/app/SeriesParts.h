#pragma once
// What a series needs, built the same way for the desktop and for the headless run-series: the
// method windows, the plateau model, the windows' hooks that start and stop the run, and the
// context's run hooks and series slots reaching those windows. The desktop adds its own windows on
// top of them.
#include "PlateauModel.h"
#include "StartSeries.h"
#include <memory>
#include <optional>

namespace orva {

class AppContext;
class MethodWindows;

class SeriesParts {
public:
    explicit SeriesParts(AppContext &ctx);
    // The context's run hooks and series slots get the context's own defaults back before the
    // windows go: nothing calls into a window that is gone.
    ~SeriesParts();
    SeriesParts(const SeriesParts &) = delete;
    SeriesParts &operator=(const SeriesParts &) = delete;

    MethodWindows &windows() { return *windows_; }
    PlateauModel &plateau() { return plateau_; }
    // How the last series started from a window ended; nullopt while none has been started.
    const std::optional<SeriesEnd> &lastEnd() const { return lastEnd_; }

private:
    AppContext &ctx_;
    PlateauModel plateau_;   // outlives the windows showing it
    std::unique_ptr<MethodWindows> windows_;
    std::optional<SeriesEnd> lastEnd_;
};

} // namespace orva
