#pragma once
// MDIautomat: the main frame with the method windows as child windows, the menus, the hidden
// toolbar, the status bar of seven panels and the 500-ms exit timer.
#include "AppContext.h"
#include "LongTimer.h"
#include "PowerWatch.h"
#include "ServiceEntry.h"
#include "ShellCommands.h"
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QTimer>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QStackedWidget;
class QToolBar;

namespace orva {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(AppContext &ctx, ShellCommands commands, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Fills the menu-state, caption and method-window slots of ctx.services.
    void installServices();

    // The operations other parts call through ctx.services.
    void applyMenuState(MenuMode mode);
    void applyServiceAccess(ServiceAccess mode);
    void applyMethodFlags();
    void updateDetectorCaption();
    void hideMethodWindows();
    void openMethodWindow(int methodId);   // "Opening a method"
    void closeMethodWindow(int methodId);
    void tileWindows();                    // horizontally, one above the other
    void setWaitForOperatorChecked(bool checked);
    // A working window of another part (the spectrum window) as a hidden child window.
    QMdiSubWindow *addChildWindow(QWidget *w);

    LongTimer &longTimer() { return longTimer_; }
    // One tick of the 500-ms timer: date and time panels, and the end of the program once it is
    // confirmed (the tests tick it on their own clock).
    void tick();
    PowerWatch &powerWatch() { return powerWatch_; }
    // The commands of the menus; the desktop start-up puts in what it builds after the window.
    ShellCommands &commands() { return commands_; }

    // Status bar, for the StatusSink of the context.
    void setStatusText(const QString &text);
    QString statusText() const;
    void showLinkIndicators(bool linkUp, bool noLink);
    void setProgressRange(int minimum, int maximum);
    void setProgressValue(int value);
    void setProgressVisible(bool visible);
    void showPowerPanels(bool mains, bool battery);

    // For tests and wiring.
    QMenu *systemMenu() const { return systemMenu_; }
    QMenu *methodsMenu() const { return methodsMenu_; }
    QMenu *serviceMenu() const { return serviceMenu_; }
    QMenu *windowsMenu() const { return windowsMenu_; }
    QAction *helpAction() const { return helpAction_; }
    QToolBar *toolbar() const { return toolbar_; }
    QMdiArea *mdiArea() const { return mdi_; }
    QAction *methodAction(int methodId) const { return methodActions_.value(methodId); }
    QAction *serviceAction(ServiceEntry entry) const { return serviceActions_.value(entry); }
    QWidget *methodWindow(int methodId) const;
    QLabel *statusPanel(int panel) const;   // 1..7

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildStatusBar();
    void runServiceItem(ServiceEntry entry, const std::function<void()> &fn);
    QString serviceProblem_;   // what went wrong with the service command just run
    // A series runs: the command is refused with a tone (a box would stall the run's waits).
    bool refusedDuringSeries();
    void serviceMenuClosed();
    void toggleWaitForOperator();
    void toggleOffer(ServiceEntry entry, int methodId);
    void showAbout();
    void showShutdownCountdown();
    QMdiSubWindow *methodSubWindow(int methodId, bool create);

    AppContext &ctx_;
    ShellCommands commands_;
    QMdiArea *mdi_ = nullptr;
    QToolBar *toolbar_ = nullptr;
    QMenu *systemMenu_ = nullptr, *methodsMenu_ = nullptr, *serviceMenu_ = nullptr;
    QMenu *windowsMenu_ = nullptr;
    QAction *helpAction_ = nullptr;
    QMap<int, QAction *> methodActions_;
    QMap<ServiceEntry, QAction *> serviceActions_;
    int serviceItemsRun_ = 0;
    QMap<int, QPointer<QMdiSubWindow>> methodWindows_;
    QLabel *panels_[7] = {};
    QStackedWidget *panel1Stack_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QTimer exitTimer_;
    LongTimer longTimer_;
    PowerWatch powerWatch_{ctx_, longTimer_};
    QPointer<QWidget> about_;
    QPointer<QWidget> countdown_;
};

// The run-time colour value (red in the low byte) as a Qt colour and back.
QColor colorFromRgbValue(int32_t value);
int32_t rgbValueFromColor(const QColor &c);

} // namespace orva
