#pragma once
// The operator's interrupt of a headless command as a call on the UI thread: SIGINT and SIGTERM on
// POSIX systems, Ctrl+C and Ctrl+Break in a Windows console. Every wait lets events run, so the
// call comes at the next look.
#include <functional>
#include <memory>

namespace orva {

class StopSignals {
public:
    explicit StopSignals(std::function<void()> onSignal);
    ~StopSignals();
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace orva
