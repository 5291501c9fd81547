/*
 * Keeps one MethodWindow per method id in a map of guarded pointers and creates each one on first
 * use from its method description. Every window gets the shared context, the window hooks and one
 * clipboard. open shows one window, hides the others, records it as the current method in the
 * configuration and asks the hooks to tile. WindowRunHooks forwards run calls to the window of the
 * configured current method, looking it up on every call, so a window that has been destroyed or
 * not created yet is skipped. The destructor deletes only the windows that never received a Qt
 * parent.
 */
#include "MethodWindowsWidget.h"
#include "AppContext.h"
#include "MethodCatalog.h"
#include "MethodRegistry.h"

namespace orva {

namespace {

class WindowRunHooks : public RunHooks {
public:
    WindowRunHooks(const MethodWindows &windows, const AppContext &ctx) : windows_(windows), ctx_(ctx) {}
    void markCurrentRow(int row) override
    {
        if (MethodWindow *w = current())
            w->markCurrentRow(row);
    }
    void lockButtons(bool locked) override
    {
        if (MethodWindow *w = current())
            w->lockButtons(locked);
    }
    void lockSeries(bool locked) override
    {
        if (MethodWindow *w = current())
            w->setRunLock(locked);
    }
    void colourCurrentRow(int methodId, int32_t rgb) override
    {
        // Unlike the other hooks, this one goes to the window of the methodId it is given, not to
        // the current method's window.
        if (MethodWindow *w = windows_.existing(methodId))
            w->colourCurrentRow(int(rgb));
    }

private:
    // The window of CurrentMethod, a plateau code of its series included.
    MethodWindow *current() const { return windows_.existing(windowOfCode(ctx_.state.cfg.currentMethod)); }
    const MethodWindows &windows_;
    const AppContext &ctx_;
};

} // namespace

MethodWindows::MethodWindows(AppContext &ctx, QObject *parent) : QObject(parent), ctx_(ctx), hooks_(ctx) {}

MethodWindows::~MethodWindows()
{
    // Windows without a parent are ours to end.
    for (const QPointer<MethodWindow> &w : windows_)
        if (w && !w->parent())
            delete w.data();
}

MethodWindow *MethodWindows::existing(int methodId) const { return windows_.value(methodId); }

MethodWindow *MethodWindows::window(int methodId, QWidget *parent)
{
    // A QPointer turns null once its window is destroyed, and value() gives a null pointer for an
    // unknown id, so either case creates the window afresh.
    if (MethodWindow *w = windows_.value(methodId))
        return w;
    const MethodDescription *d = methodDescription(methodId);
    if (!d)
        return nullptr;
    // The same clipboard_ is passed to every window, so a block copied in one method can be pasted
    // in another.
    auto *w = new MethodWindow(*d, ctx_, hooks_, clipboard_, parent);
    windows_[methodId] = w;
    return w;
}

std::function<QWidget *(int)> MethodWindows::factory()
{
    // The lambda captures this, so the returned function must not be called after this object is
    // destroyed.
    return [this](int id) -> QWidget * { return window(id); };
}

void MethodWindows::open(int methodId)
{
    MethodWindow *w = window(methodId);
    if (!w)
        return;
    // Windows that have been destroyed leave null entries, and these are skipped.
    for (const QPointer<MethodWindow> &other : windows_)
        if (other && other != w)
            other->hide();
    w->setWindowTitle(w->description().caption);
    w->showNormal();
    // Narrowed to int16_t, so method ids must fit in 16 bits.
    ctx_.state.cfg.currentMethod = int16_t(methodId);
    hooks_.tileWindows();
}

void MethodWindows::stopRunningSeries()
{
    // QMap iterates in ascending id, so if several windows are run-locked only the lowest id is
    // stopped.
    for (const QPointer<MethodWindow> &w : windows_)
        if (w && w->runLocked()) {
            w->stopMeasurement();
            return;
        }
}

void MethodWindows::lockSeriesButtons(SeriesLock mode)
{
    // Only windows that already exist are touched; no window is created for these ids.
    for (int id : {1, 3, 5, 6})
        if (MethodWindow *w = windows_.value(id))
            w->setSeriesButtonsLocked(mode == SeriesLock::Lock);
}

// The hooks hold references to this object and the context, so they must not outlive either.
std::unique_ptr<RunHooks> MethodWindows::runHooks() { return std::make_unique<WindowRunHooks>(*this, ctx_); }

void MethodWindows::refreshHeaders()
{
    for (const QPointer<MethodWindow> &w : windows_)
        if (w)
            w->rebuildHeaders();
}

} // namespace orva
