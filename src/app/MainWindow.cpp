/*
 * Shows the program's main window: an MDI area holding the method windows and other child windows,
 * menus built from the method records and service menu lines, a seven-panel status bar, and a
 * 500-ms timer. Menu items call the ShellCommands, whose missing entries are filled from the
 * context. installServices publishes the window's operations in ctx.services, so the start-up and
 * the series code can drive menus, method windows and tiling. During a series, every guarded item
 * only beeps. Closing goes through ConfirmExit, and the timer's exitTimerTick ends the program.
 */
#include "MainWindow.h"
#include <utility>
#include "AutomatonConfigDialog.h"
#include "ConfigFile.h"
#include "ExitProcedure.h"
#include "Link.h"
#include "MenuLogic.h"
#include "MethodCatalog.h"
#include "MethodRegistry.h"
#include "Numbers.h"
#include "ShutdownCountdownWindow.h"
#include "SplashWindow.h"
#include "Startup.h"
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace orva {

namespace {

// A 16-pixel round lamp: green when the link is up, red with a white cross when it is not. Both
// lamps are made once, and showLinkIndicators only switches their visibility.
QPixmap indicatorPixmap(bool linkUp)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(linkUp ? QColor(0, 190, 0) : QColor(220, 0, 0));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    if (!linkUp) {
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(11, 5), QPointF(5, 11));
    }
    return pm;
}

// The pictures of the menu entry (packaging/icons), built in.
QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/org.example.orva_cz.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

// Red sits in the low byte, green in the next, blue in the third, and the top byte is ignored;
// e.g. 0x00FF8040 gives red 0x40, green 0x80, blue 0xFF. rgbValueFromColor packs it back the same
// way.
QColor colorFromRgbValue(int32_t v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

int32_t rgbValueFromColor(const QColor &c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

MainWindow::MainWindow(AppContext &ctx, ShellCommands commands, QWidget *parent)
    : QMainWindow(parent), ctx_(ctx), commands_(std::move(commands))
{
    // Filled before any menu is built, because the item lambdas call commands_ members directly.
    fillMissingCommands(commands_, ctx_);
    setObjectName(QStringLiteral("MDIautomat"));
    setWindowTitle(QStringLiteral("ALFA / BETA automat TAREX   "));
    setWindowIcon(programIcon());

    mdi_ = new QMdiArea(this);
    mdi_->setBackground(QColor(128, 128, 128));
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Through this filter eventFilter sees each new subwindow and hooks it for re-tiling.
    mdi_->viewport()->installEventFilter(this);
    setCentralWidget(mdi_);

    // Never shown: the item that would show it is hidden too.
    toolbar_ = new QToolBar(QStringLiteral("Nástroje"), this);
    toolbar_->setObjectName(QStringLiteral("toolbar"));
    QAction *cfga = toolbar_->addAction(QStringLiteral("CFG automatu"));
    cfga->setData(QStringLiteral("cfga"));
    connect(cfga, &QAction::triggered, this, [this] {
        if (refusedDuringSeries())
            return;
        // The stored configuration is read again first, so the dialog starts from the file.
        readConfig(ctx_);
        commands_.configurationDialog();
    });
    QAction *vtisk = toolbar_->addAction(QStringLiteral("Volba tiskárny"));
    vtisk->setData(QStringLiteral("vtisk"));
    connect(vtisk, &QAction::triggered, this, [this] {
        if (!refusedDuringSeries())
            commands_.printerSetup();
    });
    addToolBar(toolbar_);
    toolbar_->hide();

    buildMenus();
    buildStatusBar();

    // The same timer keeps the date and time panels current; the tick at the end of the
    // constructor fills them at once.
    exitTimer_.setInterval(500);
    connect(&exitTimer_, &QTimer::timeout, this, &MainWindow::tick);
    exitTimer_.start();
    powerWatch_.showCountdown = [this] { showShutdownCountdown(); };
    // Rejects every visible top-level AutomatonConfigDialog, so its changes are not kept.
    powerWatch_.closeConfigurationDialog = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<AutomatonConfigDialog *>(w); d && d->isVisible())
                d->reject();
    };
    tick();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenus()
{
    QMenuBar *bar = menuBar();

    systemMenu_ = bar->addMenu(QStringLiteral("&Systém"));
    // The menus are off during a series; a shortcut that still reaches an item is refused.
    const auto unlessSeries = [this](std::function<void()> fn) {
        return [this, fn = std::move(fn)] {
            if (!refusedDuringSeries())
                fn();
        };
    };
    systemMenu_->addAction(QStringLiteral("&Nastavení tiskárny"), this, unlessSeries([this] { commands_.printerSetup(); }));
    QAction *a = systemMenu_->addAction(QStringLiteral("&Konfigurace automatu"), this,
                                        unlessSeries([this] { commands_.configurationDialog(); }));
    a->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    systemMenu_->addAction(QStringLiteral("&Volba portu RS232"), this, unlessSeries([this] { choosePort(ctx_); }));
    systemMenu_->addAction(QStringLiteral("Kontrola kvali&ty"), this, unlessSeries([this] { commands_.qualityControl(); }));
    // Not guarded: close() goes to closeEvent, and ConfirmExit itself handles a running series.
    a = systemMenu_->addAction(QStringLiteral("&Ukončení programu"), this, [this] { close(); });
    a->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));

    methodsMenu_ = bar->addMenu(QStringLiteral("&Metody měření"));
    // One item per method record, kept by method id for the menu state, the offer flags and
    // toggleOffer.
    for (const MethodRecord &r : methodRecords()) {
        const MethodCatalogEntry &m = r.catalogue;
        const int id = m.id;
        QAction *item = methodsMenu_->addAction(QString::fromUtf8(m.caption), this,
                                                unlessSeries([this, id] { openMethodWindow(id); }));
        item->setShortcut(QKeySequence(QString::fromLatin1(m.shortcut)));
        if (id == MethodAlphaEk) {
            item->setVisible(false);
            item->setEnabled(false);
        }
        methodActions_[id] = item;
    }

    serviceMenu_ = bar->addMenu(QStringLiteral("S&ervis"));
    connect(serviceMenu_, &QMenu::aboutToHide, this, &MainWindow::serviceMenuClosed);
    for (const ServiceMenuLine &line : serviceMenuLines()) {
        QAction *item;
        // A line without a caption is a separator; it is stored under its entry like the items.
        if (!line.caption) {
            item = serviceMenu_->addSeparator();
        } else {
            item = serviceMenu_->addAction(QString::fromUtf8(line.caption));
            if (*line.shortcut)
                item->setShortcut(QKeySequence(QString::fromLatin1(line.shortcut)));
        }
        serviceActions_[line.entry] = item;
    }
    using E = ServiceEntry;
    // Every service item runs through runServiceItem, so the series refusal, the caught exceptions
    // and the status text apply to all of them alike. Each entry connected here must have come
    // from serviceMenuLines.
    auto connectEntry = [this](E entry, std::function<void()> fn) {
        connect(serviceActions_[entry], &QAction::triggered, this, [this, entry, fn] { runServiceItem(entry, fn); });
    };
    connectEntry(E::WorkingPoint, [this] { commands_.plateauWindow(); });
    for (E entry : {E::InitConveyor, E::MoveConveyor, E::ScintillationHv, E::MeasureTime, E::Start, E::Stop,
                    E::ProportionalHv, E::GuardHv})
        connectEntry(entry, [this, entry] { serviceProblem_ = commands_.serviceCommand(entry); });
    connectEntry(E::DataTransfer, [this] { commands_.spectrumTransfer(); });
    connectEntry(E::ServiceWindow, [this] { commands_.serviceWindow(); });
    connectEntry(E::HvIntervals, [this] { commands_.intervalsDialog(); });
    connectEntry(E::Discrimination, [this] { commands_.discriminationDialog(); });
    connectEntry(E::MethodConstants, [this] { commands_.methodConstantsDialog(); });
    connectEntry(E::Spectrum, [this] { commands_.spectrumFromFile(); });
    connectEntry(E::Statistics, [this] { commands_.statisticsDialog(); });
    serviceActions_[E::WaitForOperator]->setCheckable(true);
    connectEntry(E::WaitForOperator, [this] { toggleWaitForOperator(); });
    connectEntry(E::HvRange, [this] { commands_.hvRangeDialog(); });
    connectEntry(E::UpsTime, [this] { commands_.upsDialog(); });
    // The check mark of each offer item shows whether its method is offered; toggleOffer keeps the
    // mark, the flag and the method item together.
    for (const OfferToggle &t : offerToggles()) {
        serviceActions_[t.entry]->setCheckable(true);
        connectEntry(t.entry, [this, t] { toggleOffer(t.entry, t.methodId); });
    }

    windowsMenu_ = bar->addMenu(QStringLiteral("&Okna"));
    a = windowsMenu_->addAction(QStringLiteral("&Kaskáda"), this, [this] { mdi_->cascadeSubWindows(); });
    a->setShortcut(QKeySequence(QStringLiteral("Shift+F5")));
    a = windowsMenu_->addAction(QStringLiteral("&Dlaždice"), this, [this] { tileWindows(); });
    a->setShortcut(QKeySequence(QStringLiteral("Shift+F4")));
    windowsMenu_->addAction(QStringLiteral("&Uspořádat ikony"), this, [this] { mdi_->tileSubWindows(); });
    // Hidden menu: its shortcuts still work through the window.
    addActions(windowsMenu_->actions());
    windowsMenu_->menuAction()->setVisible(false);

    // "?" opens the about window at once.
    helpAction_ = bar->addAction(QStringLiteral("?"));
    connect(helpAction_, &QAction::triggered, this, [this] { showAbout(); });
}

void MainWindow::buildStatusBar()
{
    QStatusBar *sb = statusBar();
    sb->setSizeGripEnabled(true);
    // panels_[0] holds the status text, [1] the date, [2] the time, [3] and [4] the mains and
    // battery states, [5] and [6] the link lamps.
    for (int i = 0; i < 7; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panels_[i]->setContentsMargins(4, 0, 4, 0);
    }
    panels_[0]->setText(QStringLiteral("Stav ORVA"));
    panels_[0]->setObjectName(QStringLiteral("statusText"));
    panels_[3]->setText(QStringLiteral("Systém je napájen ze sítě."));
    panels_[4]->setText(QStringLiteral("Pozor, napájení ze záložního zdroje"));
    panels_[4]->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    panels_[5]->setPixmap(indicatorPixmap(true));
    panels_[5]->setToolTip(QStringLiteral("Komunikace navázána"));
    panels_[6]->setPixmap(indicatorPixmap(false));
    panels_[6]->setToolTip(QStringLiteral("Komunikace nenavázána"));

    panel1Stack_ = new QStackedWidget(this);
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 100);
    progress_->setTextVisible(false);
    panel1Stack_->addWidget(panels_[0]);
    panel1Stack_->addWidget(progress_);
    // The status label and the progress bar share the first place; setProgressVisible switches
    // between them, and stretch 1 gives that place the width left over.
    sb->addWidget(panel1Stack_, 1);
    for (int i = 1; i < 7; ++i)
        sb->addPermanentWidget(panels_[i]);
    // One power state at a time, and none until the first check has found one.
    panels_[3]->hide();
    panels_[4]->hide();
    panels_[6]->hide();
}

// Panels are numbered 1 to 7 here, so panel n is panels_[n - 1]; any other number gives null.
QLabel *MainWindow::statusPanel(int panel) const
{
    return panel >= 1 && panel <= 7 ? panels_[panel - 1] : nullptr;
}

// Until this runs, the service hooks do not reach this window; it also installs the power watch
// with the callbacks set in the constructor.
void MainWindow::installServices()
{
    Services &s = ctx_.services;
    s.applyMenuState = [this](MenuMode mode) { applyMenuState(mode); };
    s.applyServiceAccess = [this](ServiceAccess mode) { applyServiceAccess(mode); };
    s.applyMethodFlags = [this] { applyMethodFlags(); };
    s.updateDetectorCaption = [this] { updateDetectorCaption(); };
    s.hideMethodWindows = [this] { hideMethodWindows(); };
    s.openMethodWindow = [this](int id) { openMethodWindow(id); };
    s.tileWindows = [this] { tileWindows(); };
    powerWatch_.install();
}

// Each change is optional: a part left unset keeps its present state, and only the method ids
// listed are touched.
void MainWindow::applyMenuState(MenuMode mode)
{
    const MenuStateChange c = menuStateChange(mode, ctx_.state.cfg);
    if (c.toolbarEnabled)
        for (QAction *a : toolbar_->actions())
            a->setEnabled(*c.toolbarEnabled);
    for (auto it = c.methodItemEnabled.begin(); it != c.methodItemEnabled.end(); ++it)
        if (QAction *a = methodActions_.value(it.key()))
            a->setEnabled(it.value());
    if (c.menusEnabled)
    {
        // "?" is an action on the bar itself, so it is enabled along with the top-level menus.
        for (QAction *m : {systemMenu_->menuAction(), methodsMenu_->menuAction(), helpAction_})
            m->setEnabled(*c.menusEnabled);
        // "&Okna" is hidden (a hidden action counts as disabled): its items carry the state.
        for (QAction *a : windowsMenu_->actions())
            a->setEnabled(*c.menusEnabled);
    }
    if (c.serviceMenuEnabled)
        serviceMenu_->menuAction()->setEnabled(*c.serviceMenuEnabled);
}

// Service access shows and hides items; it does not enable or disable them.
void MainWindow::applyServiceAccess(ServiceAccess mode)
{
    const QMap<ServiceEntry, bool> v = serviceAccessChange(mode);
    for (auto it = v.begin(); it != v.end(); ++it)
        if (QAction *a = serviceActions_.value(it.key()))
            a->setVisible(it.value());
}

// Brings the check marks and the method items in line with the stored offer flags, e.g. after the
// configuration is read. offerFlag must give a flag for every toggle's method.
void MainWindow::applyMethodFlags()
{
    AutomatConfig &cfg = ctx_.state.cfg;
    for (const OfferToggle &t : offerToggles()) {
        const bool on = *offerFlag(cfg, t.methodId);
        serviceActions_[t.entry]->setChecked(on);
        methodActions_[t.methodId]->setEnabled(on);
    }
}

void MainWindow::updateDetectorCaption()
{
    setWindowTitle(detectorCaption(ctx_.state.cfg.detector));
    // Without a value for this detector, the buttons are left as they are. Only windows already
    // made that have the slot are called, by name through the meta-object system.
    if (const std::optional<bool> on = detectorButtonsEnabled(ctx_.state.cfg.detector))
        for (int id : {1, 3, 5, 6})
            if (QWidget *w = methodWindow(id);
                // Method windows that have measuring buttons offer this slot.
                w && w->metaObject()->indexOfMethod("setDetectorButtonsEnabled(bool)") >= 0)
                QMetaObject::invokeMethod(w, "setDetectorButtonsEnabled", Q_ARG(bool, *on));
}

// Returns the window kept for the id, or, with create, makes one: the command's widget, or a blank
// label in the table background colour. The map's pointers turn null when a subwindow is deleted,
// so a closed window is simply made anew.
QMdiSubWindow *MainWindow::methodSubWindow(int methodId, bool create)
{
    QMdiSubWindow *sub = methodWindows_.value(methodId);
    if (sub || !create)
        return sub;
    QWidget *w = commands_.methodWindow ? commands_.methodWindow(methodId) : nullptr;
    if (!w) {
        auto *blank = new QLabel;
        blank->setObjectName(QStringLiteral("blankMethodWindow"));
        blank->setAlignment(Qt::AlignCenter);
        blank->setAutoFillBackground(true);
        QPalette pal = blank->palette();
        pal.setColor(QPalette::Window, colorFromRgbValue(ctx_.state.cfg.windowBackColor));
        blank->setPalette(pal);
        w = blank;
    }
    sub = mdi_->addSubWindow(w);
    // A window kept from an earlier switch-off was hidden with it.
    w->show();
    // Closing the frame deletes it; the map's entry then reads null.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->resize(640, 400);
    methodWindows_[methodId] = sub;
    return sub;
}

// The window stays hidden until its owner shows it.
QMdiSubWindow *MainWindow::addChildWindow(QWidget *w)
{
    QMdiSubWindow *sub = mdi_->addSubWindow(w);
    sub->hide();
    return sub;
}

QWidget *MainWindow::methodWindow(int methodId) const
{
    QMdiSubWindow *sub = methodWindows_.value(methodId);
    return sub ? sub->widget() : nullptr;
}

// Every method window is hidden, the current one too; entries whose window is gone are skipped.
void MainWindow::hideMethodWindows()
{
    for (const QPointer<QMdiSubWindow> &sub : methodWindows_)
        if (sub) {
            sub->showMinimized();
            sub->hide();
        }
}

// Only one method window is shown at a time: the others are hidden first. The method becomes the
// configuration's current method.
void MainWindow::openMethodWindow(int methodId)
{
    const MethodCatalogEntry *m = methodInfo(methodId);
    if (!m || !methodHasWindow(methodId))
        return;
    hideMethodWindows();
    QMdiSubWindow *sub = methodSubWindow(methodId, true);
    // The caption goes to the method window itself, so that the frame follows its later captions
    // (the result file after a start, a save or a load).
    sub->widget()->setWindowTitle(QString::fromUtf8(m->caption));
    sub->showNormal();
    sub->widget()->setFocus();
    mdi_->setActiveSubWindow(sub);
    ctx_.state.cfg.currentMethod = int16_t(methodId);
    tileWindows();
}

void MainWindow::closeMethodWindow(int methodId)
{
    // A method switched off loses its window, whatever the window's own close button does (a
    // method window only minimises itself); its widget, with its table, is kept for a later open.
    QMdiSubWindow *sub = methodWindows_.take(methodId);
    if (!sub)
        return;
    if (QWidget *w = sub->widget()) {
        w->hide();
        mdi_->removeSubWindow(w);
        // Taken out of the frame, the widget survives the frame's deletion; a blank label is
        // deleted instead, since methodSubWindow builds a new one.
        w->setParent(nullptr);
        if (w->objectName() == QLatin1String("blankMethodWindow"))
            w->deleteLater();
    }
    mdi_->removeSubWindow(sub);
    sub->deleteLater();
}

// Stacks the shown, non-minimised windows from top to bottom at full width. E.g. 3 windows in 601
// pixels get 200, 200 and 201 pixels, the last taking the rest.
void MainWindow::tileWindows()
{
    QList<QMdiSubWindow *> shown;
    for (QMdiSubWindow *sub : mdi_->subWindowList())
        if (sub->isVisible() && !sub->isMinimized())
            shown << sub;
    if (shown.isEmpty())
        return;
    // Minimised windows lie along the bottom: the tiled ones end above them, so that a minimised
    // plateau window never covers a method window's status line.
    QRect area = mdi_->viewport()->rect();
    for (QMdiSubWindow *sub : mdi_->subWindowList())
        if (sub->isVisible() && sub->isMinimized())
            area.setBottom(std::min(area.bottom(), sub->geometry().top() - 1));
    // With less than 100 pixels left above the minimised row, the whole viewport is used and the
    // row may be covered.
    if (area.height() < 100)
        area = mdi_->viewport()->rect();
    const int h = area.height() / int(shown.size());
    for (int i = 0; i < shown.size(); ++i) {
        if (shown[i]->isMaximized())
            shown[i]->showNormal();
        shown[i]->setGeometry(0, i * h, area.width(), i + 1 == shown.size() ? area.height() - i * h : h);
    }
}

void MainWindow::setWaitForOperatorChecked(bool checked)
{
    serviceActions_[ServiceEntry::WaitForOperator]->setChecked(checked);
}

// Plays a tone and returns true while a series runs; callers then do nothing.
bool MainWindow::refusedDuringSeries()
{
    if (!ctx_.state.seriesRunning)
        return false;
    ctx_.tone->play(500, 100);
    return true;
}

void MainWindow::runServiceItem(ServiceEntry entry, const std::function<void()> &fn)
{
    if (refusedDuringSeries()) {
        // A toggle has already flipped its mark: the mark keeps telling the stored flag.
        if (QAction *a = serviceActions_.value(entry); a && a->isCheckable())
            a->setChecked(!a->isChecked());
        return;
    }
    // Counted before the item runs, so serviceMenuClosed can tell whether an item ran after the
    // menu hid.
    ++serviceItemsRun_;
    try {
        fn();
    } catch (const std::exception &e) {
        // Only std::exception is caught; its text replaces the status text, and for most items the
        // "SERVIS" line then overwrites it.
        setStatusText(QString::fromLocal8Bit(e.what()));
    }
    // The working point and the data transfer leave the status text alone.
    if (entry != ServiceEntry::WorkingPoint && entry != ServiceEntry::DataTransfer) {
        // The menu is not opened again by itself: an open menu would swallow the next shortcut
        // the operator types. Alt+E opens it.
        activateWindow();
        // "SERVIS" tells that the service menu is in use (and what went wrong with the item); the
        // working point and the data transfer leave it for their window.
        const QString problem = std::exchange(serviceProblem_, QString());
        setStatusText(problem.isEmpty() ? QStringLiteral("SERVIS") : QStringLiteral("SERVIS: ") + problem);
    }
}

// aboutToHide comes before the chosen item's triggered signal, so the check waits one event-loop
// turn. It clears the text only when no item ran, the menu is not open again and the text is still
// exactly "SERVIS".
void MainWindow::serviceMenuClosed()
{
    // Closed by choosing an item, the item runs first (and may open the menu again); closed
    // without one, the service menu has been left.
    const int runs = serviceItemsRun_;
    QTimer::singleShot(0, this, [this, runs] {
        if (runs == serviceItemsRun_ && !serviceMenu_->isVisible() && statusText() == QLatin1String("SERVIS"))
            setStatusText(QString());
    });
}

// E.g. unchecked before the click: Qt checks the mark, wasChecked is false, both flags become
// true, and the configuration is written.
void MainWindow::toggleWaitForOperator()
{
    AutomatConfig &cfg = ctx_.state.cfg;
    // The action has already flipped its mark: act on the state before the click.
    const bool wasChecked = !serviceActions_[ServiceEntry::WaitForOperator]->isChecked();
    cfg.waitForOperator = !wasChecked;
    cfg.waitForOperatorAlpha = !wasChecked;
    serviceActions_[ServiceEntry::WaitForOperator]->setChecked(!wasChecked);
    writeConfig(ctx_);
}

// Switching a method off also closes its window and makes MethodAlpha4 the current method; the
// configuration is written either way.
void MainWindow::toggleOffer(ServiceEntry entry, int methodId)
{
    AutomatConfig &cfg = ctx_.state.cfg;
    const bool wasChecked = !serviceActions_[entry]->isChecked();
    bool *flag = offerFlag(cfg, methodId);
    // Switching on sets the mark, the menu item and the stored flag together.
    if (!wasChecked) {
        serviceActions_[entry]->setChecked(true);
        methodActions_[methodId]->setEnabled(true);
        *flag = true;
    } else {
        *flag = false;
        serviceActions_[entry]->setChecked(false);
        methodActions_[methodId]->setEnabled(false);
        closeMethodWindow(methodId);
        cfg.currentMethod = MethodAlpha4;
    }
    writeConfig(ctx_);
}

// An open about dialog is raised instead of a second one.
void MainWindow::showAbout()
{
    if (about_) {
        about_->raise();
        about_->activateWindow();
        return;
    }
    auto *dlg = new QDialog(this);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    const QString title = QCoreApplication::applicationName();
    dlg->setWindowTitle(QStringLiteral("O programu  ") + title);
    dlg->setAutoFillBackground(true);
    QPalette pal = dlg->palette();
    pal.setColor(QPalette::Window, colorFromRgbValue(ctx_.state.cfg.windowBackColor));
    dlg->setPalette(pal);

    auto *lay = new QVBoxLayout(dlg);
    auto *top = new QHBoxLayout;
    auto *icon = new QLabel(dlg);
    icon->setPixmap(windowIcon().pixmap(32, 32));
    auto *big = new QLabel(title, dlg);
    QFont f = big->font();
    f.setPointSize(24);
    f.setBold(true);
    big->setFont(f);
    top->addWidget(icon);
    top->addWidget(big, 1);
    lay->addLayout(top);
    lay->addWidget(new QLabel(QStringLiteral("Verze: ") + programVersion(), dlg));

    auto *buttons = new QHBoxLayout;
    auto *colour = new QPushButton(QStringLiteral("&Barva pozadí tabulek…"), dlg);
    colour->setToolTip(QStringLiteral("Barva pozadí panelů nástrojů a tabulek v oknech metod"));
    auto *ok = new QPushButton(QStringLiteral("&Ok"), dlg);
    ok->setDefault(true);
    buttons->addWidget(colour);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    lay->addLayout(buttons);

    // The colour only changes the dialog's own background; it is stored only by Ok, so closing the
    // dialog another way drops it.
    connect(colour, &QPushButton::clicked, dlg, [dlg] {
        const QColor c = QColorDialog::getColor(dlg->palette().color(QPalette::Window), dlg);
        if (c.isValid()) {
            QPalette p = dlg->palette();
            p.setColor(QPalette::Window, c);
            dlg->setPalette(p);
        }
    });
    connect(ok, &QPushButton::clicked, dlg, [this, dlg] {
        // The dialog's background becomes the table colour; then the current method window is
        // opened again and the windows are tiled.
        ctx_.state.cfg.windowBackColor = rgbValueFromColor(dlg->palette().color(QPalette::Window));
        openCurrentMethodWindow(ctx_);
        tileWindows();
        dlg->close();
    });
    about_ = dlg;
    dlg->show();
}

void MainWindow::showShutdownCountdown()
{
    // One countdown at a time: a second request while one is open does nothing.
    if (countdown_)
        return;
    auto *w = new ShutdownCountdownWindow(ctx_, this);
    countdown_ = w;
    w->start();
}

void MainWindow::tick()
{
    const QDateTime now = ctx_.clock->now();
    panels_[1]->setText(formatDateTime(now, QStringLiteral("dd.mm.yyyy")));
    panels_[2]->setText(formatDateTime(now, QStringLiteral("hh:nn")));
    // Once exitTimerTick has ended the program, the timer stops, so the closing tones and the exit
    // run once.
    if (exitTimerTick(ctx_))
        exitTimer_.stop();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (ctx_.state.exitRequested) {
        event->accept();
        return;
    }
    // The exit timer ends the program once the user has confirmed.
    event->ignore();
    ConfirmExit(ctx_);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A child window minimised or restored moves the row of minimised windows: tile anew.
    if (watched == mdi_->viewport() && event->type() == QEvent::ChildPolished)
        if (auto *sub = qobject_cast<QMdiSubWindow *>(static_cast<QChildEvent *>(event)->child());
            sub && !sub->property("orvaTiles").toBool()) {
            sub->setProperty("orvaTiles", true);
            connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
                // Only a change of the minimised bit re-tiles, and only after the state change has
                // settled.
                if ((before ^ now) & Qt::WindowMinimized)
                    QTimer::singleShot(0, this, [this] { tileWindows(); });
            });
        }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Any new size re-stacks the windows to the new viewport.
    tileWindows();
}

void MainWindow::setStatusText(const QString &text) { panels_[0]->setText(text); }
QString MainWindow::statusText() const { return panels_[0]->text(); }

void MainWindow::showLinkIndicators(bool linkUp, bool noLink)
{
    panels_[5]->setVisible(linkUp);
    panels_[6]->setVisible(noLink);
}

void MainWindow::setProgressRange(int minimum, int maximum) { progress_->setRange(minimum, maximum); }
// Values outside the range are clamped to its ends, e.g. 120 shows as 100 with the range 0 to 100.
void MainWindow::setProgressValue(int value) { progress_->setValue(std::clamp(value, progress_->minimum(), progress_->maximum())); }
void MainWindow::setProgressVisible(bool visible) { panel1Stack_->setCurrentIndex(visible ? 1 : 0); }

// The two flags are set independently; both panels stay hidden until the first call.
void MainWindow::showPowerPanels(bool mains, bool battery)
{
    panels_[3]->setVisible(mains);
    panels_[4]->setVisible(battery);
}

} // namespace orva
