/*
 * Turns console interrupts into a call of onSignal on the Qt thread. On Windows the console
 * handler runs on its own thread and only sets an atomic flag, which a 100 ms timer polls and
 * clears. On POSIX the signal handler writes a byte into a pipe whose read end a QSocketNotifier
 * watches. Both count signals in a global capped at 100, which received() reads. The destructors
 * remove the handlers before the timer or pipe goes away.
 */
#include "StopSignals.h"
#include <QtGlobal>
#ifdef Q_OS_WIN
#include <QTimer>
#include <atomic>
#include <windows.h>
#else
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <unistd.h>
#endif

namespace orva {

#ifdef Q_OS_WIN

namespace {
std::atomic<bool> g_pending{false};
std::atomic<int> g_received{0};

// Runs on a thread of its own: only a flag is set.
BOOL WINAPI onConsoleEvent(DWORD type)
{
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT)
        return FALSE;
    // The cap keeps the counter from overflowing however many interrupts arrive.
    if (g_received < 100)
        ++g_received;
    g_pending = true;
    // TRUE marks the event as handled, so the default handler, which ends the process, does not
    // run.
    return TRUE;
}
} // namespace

struct StopSignals::Impl {
    QTimer timer;
};

StopSignals::StopSignals(std::function<void()> onSignal) : impl_(std::make_unique<Impl>())
{
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
    QObject::connect(&impl_->timer, &QTimer::timeout, &impl_->timer, [onSignal] {
        // exchange() reads and clears the flag in one step, so several presses between two polls
        // give one call.
        if (g_pending.exchange(false))
            onSignal();
    });
    impl_->timer.start(100);
}

StopSignals::~StopSignals()
{
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
}

int StopSignals::received() { return g_received; }

#else

namespace {
volatile sig_atomic_t g_writeEnd = -1;
volatile sig_atomic_t g_received = 0;

// Only counts and writes a byte into the pipe the notifier watches.
void handler(int)
{
    // write() may change errno, and the interrupted code must see its own value afterwards.
    const int saved = errno;
    if (g_received < 100)
        g_received = g_received + 1;
    const char byte = 1;
    if (g_writeEnd >= 0)
        (void)::write(g_writeEnd, &byte, 1);
    errno = saved;
}
} // namespace

struct StopSignals::Impl {
    int fds[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier;
};

StopSignals::StopSignals(std::function<void()> onSignal) : impl_(std::make_unique<Impl>())
{
    // If the pipe cannot be made, no handler is installed and SIGINT and SIGTERM keep their
    // default action.
    if (::pipe(impl_->fds) != 0)
        return;
    g_writeEnd = impl_->fds[1];
    impl_->notifier = std::make_unique<QSocketNotifier>(impl_->fds[0], QSocketNotifier::Read);
    Impl *impl = impl_.get();
    QObject::connect(impl->notifier.get(), &QSocketNotifier::activated, impl->notifier.get(), [impl, onSignal] {
        char bytes[16];
        (void)::read(impl->fds[0], bytes, sizeof bytes);
        onSignal();
    });
    struct sigaction sa = {};
    sa.sa_handler = &handler;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART restarts system calls the signal interrupted instead of failing them with EINTR.
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGINT, SIGTERM})
        sigaction(sig, &sa, nullptr);
}

StopSignals::~StopSignals()
{
    for (int sig : {SIGINT, SIGTERM})
        std::signal(sig, SIG_DFL);
    // Cleared before the descriptors close, so a late signal writes nowhere rather than to a
    // closed or reused descriptor.
    g_writeEnd = -1;
    impl_->notifier.reset();
    if (impl_->fds[0] >= 0) {
        ::close(impl_->fds[0]);
        ::close(impl_->fds[1]);
    }
}

int StopSignals::received() { return int(g_received); }

#endif

} // namespace orva
