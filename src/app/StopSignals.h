#pragma once
// The operator's interrupt of a headless command as a call on the UI thread: SIGINT and SIGTERM on
// POSIX systems, Ctrl+C and Ctrl+Break in a Windows console. Every wait lets events run, so the
// call comes at the next look. The signals are also counted, so that code where no event runs (an
// answered question) sees one, and a second can be told from the first.
#include <functional>
#include <memory>

namespace orva {

class StopSignals {
public:
    explicit StopSignals(std::function<void()> onSignal);
    ~StopSignals();
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;
    // How many signals have come since the program started.
    static int received();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace orva
