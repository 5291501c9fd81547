#pragma once
// MethodWindows: one MethodWindow per method, created on first use and kept; the three windows
// that discard their table on closing are created anew afterwards.
#include "AppContext.h"
#include "GridClipboard.h"
#include "MethodWindow.h"
#include <QMap>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace orva {

class MethodWindows : public QObject {
    Q_OBJECT
public:
    explicit MethodWindows(AppContext &ctx, QObject *parent = nullptr);
    ~MethodWindows() override;

    // Filled by the parts that run, print and export; the windows call them.
    WindowHooks &hooks() { return hooks_; }
    // The window of a method, created on first use; nullptr for an id without a window.
    MethodWindow *window(int methodId, QWidget *parent = nullptr);
    MethodWindow *existing(int methodId) const;
    // The factory the main window puts its method windows in with.
    std::function<QWidget *(int methodId)> factory();
    // Opening a method without a main window: shown normal with the menu caption, CurrentMethod set.
    void open(int methodId);

    // LockSeriesButtons: locks or unlocks "Stop měření" and "Uložit soubor" of the windows of
    // methods 1, 3, 5 and 6; both enable their tables.
    void lockSeriesButtons(SeriesLock mode);
    // "Stop měření" of the window whose series runs (services.stopSeries); nothing without one.
    void stopRunningSeries();
    // The uncertainty headings changed (configuration read, method constants stored).
    void refreshHeaders();
    // What the command engine and the series run ask of the window of the current method (a
    // plateau code counts as its method); nothing when that window is not open.
    std::unique_ptr<RunHooks> runHooks();

private:
    AppContext &ctx_;
    WindowHooks hooks_;
    GridClipboard clipboard_;   // the copied block, one for all the windows
    QMap<int, QPointer<MethodWindow>> windows_;
};

} // namespace orva
