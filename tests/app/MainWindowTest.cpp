/*
 * Checks the main window through its public accessors: which menus and method items each menu mode
 * enables, which service items each access level shows, the method windows in the MDI area,
 * status-bar text and panels, the about dialog, and the close question. Each test starts from a
 * fresh MainWindow built in SetUp over a TestContext, with empty ShellCommands and services
 * installed. Tests trigger QActions, pump the event loop, then read back widgets and the shared
 * context (cfg, exitRequested, recorded dialogs). Tests that need their own method-window factory
 * or service command build a second MainWindow with custom ShellCommands.
 */
#include "AppTestSupport.h"
#include "MainWindow.h"
#include "MenuLogic.h"
#include <QAction>
#include <algorithm>
#include <QLabel>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QPointer>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A QApplication has to exist before any QWidget is constructed, so this comes before the
        // window is built.
        ensureApplication();
        storeConfig(t);
        // Default ShellCommands leave every command unset; tests that need a method window of
        // their own or a failing service command construct their own MainWindow instead.
        w = std::make_unique<MainWindow>(t.ctx, ShellCommands{});
        w->installServices();
    }

    // Enabled state of the methods-menu items by id (the EK item is hidden, which Qt counts as
    // disabled: its state is checked on the menu logic).
    std::map<int, bool> methodItems() const
    {
        // MenuStateModes compares whole maps, so its expected maps must list exactly these twelve
        // ids.
        std::map<int, bool> m;
        for (int id : {1, 2, 3, 5, 6, 7, 8, 9, 10, 12, 13, 14})
            m[id] = w->methodAction(id)->isEnabled();
        return m;
    }
    // Order is system menu, methods menu, help action, then every action of the windows menu
    // (separators included), so a single disabled entry anywhere shows up here.
    std::vector<bool> menuStates() const
    {
        std::vector<bool> v{w->systemMenu()->menuAction()->isEnabled(), w->methodsMenu()->menuAction()->isEnabled(),
                            w->helpAction()->isEnabled()};
        for (QAction *a : w->windowsMenu()->actions())
            v.push_back(a->isEnabled());
        return v;
    }
    bool menusEnabled() const
    {
        const auto v = menuStates();
        // The vector always holds at least the three fixed entries, so all_of never sees an empty
        // range.
        return std::all_of(v.begin(), v.end(), [](bool b) { return b; });
    }
    bool anyMenuEnabled() const
    {
        const auto v = menuStates();
        return std::any_of(v.begin(), v.end(), [](bool b) { return b; });
    }
    // A toolbar with no actions counts as enabled.
    bool toolbarEnabled() const
    {
        for (QAction *a : w->toolbar()->actions())
            if (!a->isEnabled())
                return false;
        return true;
    }

    // Declared before w, so w is destroyed first while the context it was built with still exists.
    TestContext t;
    // Held by pointer so SetUp can construct it only after the application and the config are in
    // place.
    std::unique_ptr<MainWindow> w;
};

TEST_F(MainWindowTest, MenuStateModes)
{
    AutomatConfig &cfg = t.ctx.state.cfg;
    // Trev and Po210 on, Pb210 and BetaAlfa off; in Ready this leaves items 7 and 8 disabled, and
    // item 7 follows the Pb210 flag as UncheckingPb210ClosesItsOpenWindow shows.
    cfg.offerTrev = true;
    cfg.offerPb210 = false;
    cfg.offerBetaAlfa = false;
    cfg.offerPo210 = true;
    // Ids 2, 10, 12, 13, 14 belong to no mode: a disabled one stays disabled throughout.
    w->methodAction(10)->setEnabled(false);

    // Locked must switch off every menu entry and every toolbar action.
    w->applyMenuState(MenuMode::Locked);
    EXPECT_FALSE(anyMenuEnabled());
    EXPECT_FALSE(toolbarEnabled());

    // Ready enables all menus and the toolbar; id 10 still reads false only because it was
    // disabled by hand above.
    w->applyMenuState(MenuMode::Ready);
    EXPECT_TRUE(menusEnabled());
    EXPECT_TRUE(toolbarEnabled());
    EXPECT_EQ(methodItems(), (std::map<int, bool>{{1, true}, {2, true}, {3, true}, {5, true},
                                                  {6, true}, {7, false}, {8, false}, {9, true}, {10, false},
                                                  {12, true}, {13, true}, {14, true}}));

    // In EkOnly only the modeless ids 2, 12, 13 and 14 stay enabled.
    w->applyMenuState(MenuMode::EkOnly);
    EXPECT_TRUE(toolbarEnabled());
    EXPECT_EQ(methodItems(), (std::map<int, bool>{{1, false}, {2, true}, {3, false}, {5, false},
                                                  {6, false}, {7, false}, {8, false}, {9, false}, {10, false},
                                                  {12, true}, {13, true}, {14, true}}));

    // Item 4 is hidden, so its state is read from menuStateChange: enabled in EkOnly, disabled in
    // Ready.
    EXPECT_TRUE(menuStateChange(MenuMode::EkOnly, cfg).methodItemEnabled.value(4));
    EXPECT_FALSE(menuStateChange(MenuMode::Ready, cfg).methodItemEnabled.value(4));

    // NoDetector keeps the menus usable but disables the toolbar; the method items match EkOnly.
    w->applyMenuState(MenuMode::NoDetector);
    EXPECT_TRUE(menusEnabled());
    EXPECT_FALSE(toolbarEnabled());
    EXPECT_EQ(methodItems(), (std::map<int, bool>{{1, false}, {2, true}, {3, false}, {5, false},
                                                  {6, false}, {7, false}, {8, false}, {9, false}, {10, false},
                                                  {12, true}, {13, true}, {14, true}}));
}

TEST_F(MainWindowTest, RestrictedServiceMenuShowsOnlyTheOpenItems)
{
    using E = ServiceEntry;
    // Walks serviceMenuLines in order, so the expected vectors also fix the order of the items.
    auto visible = [this] {
        std::vector<E> v;
        for (const ServiceMenuLine &line : serviceMenuLines())
            if (QAction *a = w->serviceAction(line.entry); !a->isSeparator() && a->isVisible())
                v.push_back(line.entry);
        return v;
    };
    w->applyServiceAccess(ServiceAccess::Restricted);
    EXPECT_EQ(visible(), (std::vector<E>{E::WorkingPoint, E::ServiceWindow, E::HvIntervals, E::MethodConstants,
                                         E::Spectrum, E::Statistics, E::WaitForOperator, E::OfferTrev, E::OfferRadium}));
    // In Restricted the separator before the offer items is hidden along with the items it
    // separates.
    EXPECT_FALSE(w->serviceAction(E::SeparatorBeforeOffers)->isVisible());
    w->applyServiceAccess(ServiceAccess::Full);
    std::vector<E> all;
    // Under Full every captioned line must be visible; caption-less lines are left out just as
    // visible() leaves out separators.
    for (const ServiceMenuLine &line : serviceMenuLines())
        if (line.caption)
            all.push_back(line.entry);
    EXPECT_EQ(visible(), all);
}

TEST_F(MainWindowTest, MethodItemsCarryTheirCaptionsAndShortcuts)
{
    EXPECT_EQ(w->methodAction(1)->text(), "Metoda ALFA - ČSN 75 7611 (odstavec č.4)");
    EXPECT_EQ(w->methodAction(1)->shortcut(), QKeySequence(Qt::Key_F4));
    EXPECT_EQ(w->methodAction(2)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F6));
    // QAction::isVisible is the action's own flag, so it is meaningful even though the window is
    // never shown.
    EXPECT_FALSE(w->methodAction(4)->isVisible());
    EXPECT_FALSE(w->windowsMenu()->menuAction()->isVisible());
    EXPECT_FALSE(w->toolbar()->isVisible());
}

TEST_F(MainWindowTest, OpeningAMethodShowsItsWindowAloneWithTheItemCaption)
{
    w->openMethodWindow(5);
    // Opening 7 after 5 must hide the subwindow of 5 and make 7 the current method.
    w->openMethodWindow(7);
    EXPECT_EQ(t.ctx.state.cfg.currentMethod, 7);
    ASSERT_NE(w->methodWindow(7), nullptr);
    // parentWidget is the QMdiSubWindow frame; isVisibleTo is used because the main window itself
    // is not shown, so plain isVisible would be false.
    EXPECT_TRUE(w->methodWindow(7)->parentWidget()->isVisibleTo(w.get()));
    EXPECT_EQ(w->methodWindow(7)->parentWidget()->windowTitle(), "Metoda BETA - Pb-210");
    EXPECT_FALSE(w->methodWindow(5)->parentWidget()->isVisibleTo(w.get()));
}

TEST_F(MainWindowTest, AMethodWindowsFrameFollowsTheCaptionsItGetsLater)
{
    // A method window comes with the caption of its creation ("Měření metodou ČSN-B ").
    ShellCommands commands;
    // The factory ignores the id and returns a widget already carrying its own title.
    commands.methodWindow = [](int) -> QWidget * {
        auto *m = new QWidget;
        m->setWindowTitle("Měření metodou ČSN-B ");
        return m;
    };
    MainWindow main(t.ctx, commands);
    main.openMethodWindow(3);
    QWidget *m = main.methodWindow(3);
    ASSERT_NE(m, nullptr);
    // The frame takes the menu item's caption, not the title the widget came with.
    EXPECT_EQ(m->parentWidget()->windowTitle(), "Metoda ALFA - ČSN 75 7611 (odstavec č.5)");
    const QString started = "Metoda ALFA - ČSN 75 7611 (odstavec č.5) /h/CSN_B/a.CSN Uloženo: 13.12.2026 10:05";
    m->setWindowTitle(started);   // what "Start měření" does
    // A title set later on the inner widget is passed on to the frame.
    EXPECT_EQ(m->parentWidget()->windowTitle(), started);
}

TEST_F(MainWindowTest, ServisLeavesTheStatusBarWithTheServiceMenu)
{
    w->show();
    QMenu *menu = w->serviceMenu();
    // If the menu did not become visible, aboutToHide is emitted directly so the window's leave
    // handling still runs.
    auto leaveMenu = [&] {
        QApplication::processEvents();   // the menu opens again after an item
        if (menu->isVisible())
            menu->hide();
        else
            emit menu->aboutToHide();
        QApplication::processEvents();
    };
    w->serviceAction(ServiceEntry::WaitForOperator)->trigger();
    // Triggering a service item puts "SERVIS" in the status text.
    EXPECT_EQ(w->statusText(), "SERVIS");
    // The menu closes to run an item: "SERVIS" stays for the menu that opens again.
    QApplication::processEvents();
    if (menu->isVisible())
        menu->hide();
    else
        emit menu->aboutToHide();
    // A second item run after the menu closed keeps "SERVIS".
    w->serviceAction(ServiceEntry::WaitForOperator)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(w->statusText(), "SERVIS");
    // Left without an item: the text goes.
    leaveMenu();
    EXPECT_EQ(w->statusText(), "");
    // A text of something else is not touched by leaving the menu.
    w->setStatusText("Měření ukončeno");
    // Leaving the menu clears only the "SERVIS" text, so a different status text survives.
    leaveMenu();
    EXPECT_EQ(w->statusText(), "Měření ukončeno");
}

TEST_F(MainWindowTest, UncheckingPb210ClosesItsOpenWindow)
{
    t.ctx.state.cfg.offerPb210 = true;
    // Makes the checkable offer item follow cfg.offerPb210 before it is toggled.
    w->applyMethodFlags();
    ASSERT_TRUE(w->serviceAction(ServiceEntry::OfferPb210)->isChecked());
    w->openMethodWindow(7);
    ASSERT_NE(w->methodWindow(7), nullptr);

    // Unchecking must clear the flag, disable item 7, close its open window and fall back to
    // method 1 as the current method.
    w->serviceAction(ServiceEntry::OfferPb210)->trigger();
    EXPECT_FALSE(w->serviceAction(ServiceEntry::OfferPb210)->isChecked());
    EXPECT_FALSE(w->methodAction(7)->isEnabled());
    EXPECT_FALSE(t.ctx.state.cfg.offerPb210);
    EXPECT_EQ(t.ctx.state.cfg.currentMethod, 1);
    EXPECT_EQ(w->methodWindow(7), nullptr);
    EXPECT_EQ(w->statusText(), "SERVIS");

    // Checking again re-enables item 7 and sets the flag.
    w->serviceAction(ServiceEntry::OfferPb210)->trigger();
    EXPECT_TRUE(w->serviceAction(ServiceEntry::OfferPb210)->isChecked());
    EXPECT_TRUE(w->methodAction(7)->isEnabled());
    EXPECT_TRUE(t.ctx.state.cfg.offerPb210);
}

// A service command that failed says why in the status text, not only "SERVIS".
TEST_F(MainWindowTest, AServiceItemThatFailedSaysWhy)
{
    ShellCommands c;
    // Returns the same message for every entry; the status becomes "SERVIS: " followed by it.
    c.serviceCommand = [](ServiceEntry) { return QStringLiteral("Nepřišla žádná odpověď na příkaz č.:8"); };
    MainWindow m(t.ctx, c);
    m.installServices();
    m.serviceAction(ServiceEntry::InitConveyor)->trigger();
    EXPECT_EQ(m.statusText(), QStringLiteral("SERVIS: Nepřišla žádná odpověď na příkaz č.:8"));
}

TEST_F(MainWindowTest, WaitForOperatorToggleSetsBothFlags)
{
    // Fixes the start state so each trigger below toggles from a known value.
    w->setWaitForOperatorChecked(false);
    w->serviceAction(ServiceEntry::WaitForOperator)->trigger();
    EXPECT_TRUE(w->serviceAction(ServiceEntry::WaitForOperator)->isChecked());
    EXPECT_TRUE(t.ctx.state.cfg.waitForOperator);
    EXPECT_TRUE(t.ctx.state.cfg.waitForOperatorAlpha);
    w->serviceAction(ServiceEntry::WaitForOperator)->trigger();
    EXPECT_FALSE(w->serviceAction(ServiceEntry::WaitForOperator)->isChecked());
    EXPECT_FALSE(t.ctx.state.cfg.waitForOperator);
    EXPECT_FALSE(t.ctx.state.cfg.waitForOperatorAlpha);
}

TEST_F(MainWindowTest, AboutOkKeepsTheChosenColourAndOpensTheCurrentMethodAgain)
{
    // Method 5 is made current so that the OK button's reopening of the current method can be
    // checked below.
    t.ctx.state.cfg.detector = DetectorProportional;
    t.ctx.state.cfg.currentMethod = 5;
    w->helpAction()->trigger();
    QWidget *about = nullptr;
    // Picks the visible top-level widget whose title starts with the about caption; the last match
    // wins.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowTitle().startsWith("O programu  "))
            about = top;
    ASSERT_NE(about, nullptr);
    // The dialog's background must be the colour stored in cfg.windowBackColor.
    EXPECT_EQ(rgbValueFromColor(about->palette().color(QPalette::Window)), t.ctx.state.cfg.windowBackColor);
    // The version of the top CMakeLists.txt, and the pictures of the menu entry built in.
    bool versionShown = false;
    for (QLabel *l : about->findChildren<QLabel *>())
        versionShown = versionShown || l->text() == QStringLiteral("Verze: " ORVA_PROJECT_VERSION);
    EXPECT_TRUE(versionShown);
    EXPECT_TRUE(w->windowIcon().availableSizes().contains(QSize(256, 256)));
    EXPECT_FALSE(w->windowIcon().pixmap(16, 16).isNull());

    // What the colour button leaves after the platform's colour dialog.
    QPalette pal = about->palette();
    // Setting the palette directly stands for what the colour button leaves behind.
    pal.setColor(QPalette::Window, QColor(10, 20, 30));
    about->setPalette(pal);
    QPushButton *ok = nullptr;
    for (QPushButton *b : about->findChildren<QPushButton *>()) {
        EXPECT_FALSE(b->text().isEmpty()) << "every button says what it does";
        if (b->text() == "&Ok")
            ok = b;
    }
    ASSERT_NE(ok, nullptr);
    // QPointer becomes null if the dialog is deleted, so the last check accepts either deleted or
    // hidden.
    const QPointer<QWidget> aboutLeft(about);   // deleted once closed
    ok->click();
    QApplication::processEvents();
    // Packed as red | green<<8 | blue<<16: 10 + 5120 + 1966080 = 1971210.
    EXPECT_EQ(t.ctx.state.cfg.windowBackColor, 10 | (20 << 8) | (30 << 16));
    ASSERT_NE(w->methodWindow(5), nullptr);
    EXPECT_TRUE(w->methodWindow(5)->parentWidget()->isVisibleTo(w.get()));
    EXPECT_TRUE(!aboutLeft || !aboutLeft->isVisible());
}

TEST_F(MainWindowTest, DetectorCaptionAndUnbuiltCommands)
{
    // Detector values 1 to 3 each add their own name; any other value, here -1, leaves the text
    // after the colon empty.
    for (auto [det, caption] : {std::pair{1, "ORVA-CZ - detektor: scintilační"},
                                std::pair{2, "ORVA-CZ - detektor: proporcionální"},
                                std::pair{3, "ORVA-CZ - detektor: BEZ DETEKTORU"},
                                std::pair{-1, "ORVA-CZ - detektor: "}}) {
        t.ctx.state.cfg.detector = int16_t(det);
        // The caption is updated through the services, not by calling the window directly.
        t.ctx.services.updateDetectorCaption();
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(caption));
    }
    // A command that is not built yet shows an information message, recorded by the test dialogs
    // instead of a real message box.
    w->serviceAction(ServiceEntry::MethodConstants)->trigger();
    ASSERT_EQ(t.dialogs->shown.size(), 1u);
    EXPECT_EQ(t.dialogs->shown[0].text, "Tato funkce zatím není k dispozici.");
    EXPECT_EQ(t.dialogs->shown[0].icon, MsgIcon::Information);
}

TEST_F(MainWindowTest, StatusBarPanels)
{
    w->show();
    // Until a check has found the power state, neither panel shows.
    EXPECT_FALSE(w->statusPanel(4)->isVisible());
    EXPECT_FALSE(w->statusPanel(5)->isVisible());
    w->setStatusText("Stop měření");
    EXPECT_EQ(w->statusPanel(1)->text(), "Stop měření");
    EXPECT_EQ(w->statusPanel(4)->text(), "Systém je napájen ze sítě.");
    EXPECT_EQ(w->statusPanel(5)->text(), "Pozor, napájení ze záložního zdroje");
    EXPECT_EQ(w->statusPanel(2)->text(), "13.12.2026");
    // Mains false and battery true: only panel 5 shows.
    w->showPowerPanels(false, true);
    // The link indicators map to panels 6 and 7 in argument order.
    w->showLinkIndicators(true, false);
    EXPECT_FALSE(w->statusPanel(4)->isVisible());
    EXPECT_TRUE(w->statusPanel(5)->isVisible());
    EXPECT_TRUE(w->statusPanel(6)->isVisible());
    EXPECT_FALSE(w->statusPanel(7)->isVisible());
}

// A minimised window (the plateau window closed by its "Zavřít") lies along the bottom of the
// main window; the method window is tiled above it, its status line in view.
TEST_F(MainWindowTest, AMinimisedWindowNeverCoversTheTiledMethodWindow)
{
    t.ctx.state.cfg.detector = DetectorProportional;
    // A fixed size gives the tiled method window room for more than 300 pixels above the minimised
    // one.
    w->resize(1000, 700);
    w->show();
    w->openMethodWindow(5);
    QMdiSubWindow *plateau = w->addChildWindow(new QLabel(QStringLiteral("plato")));
    plateau->show();
    plateau->showMinimized();
    // Several event-loop passes let the minimise and the re-tiling settle before geometries are
    // read.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    QWidget *method = w->methodWindow(5)->parentWidget();
    EXPECT_LT(method->geometry().bottom(), plateau->geometry().top());
    EXPECT_GT(method->height(), 300);

    plateau->showNormal();   // restored: tiled with the method window again
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    // After restore the two windows are tiled side by side or stacked, never overlapping.
    EXPECT_FALSE(method->geometry().intersects(plateau->geometry()));
}

// After a service item no menu stays open by itself: it would swallow the next shortcut (Ctrl+A,
// Alt+E). The status says the service menu is in use until it is left.
TEST_F(MainWindowTest, AServiceItemLeavesNoMenuOpenBehind)
{
    w->show();
    w->activateWindow();
    w->applyServiceAccess(ServiceAccess::Full);
    const bool before = w->serviceAction(ServiceEntry::WaitForOperator)->isChecked();
    w->serviceAction(ServiceEntry::WaitForOperator)->trigger();
    EXPECT_EQ(w->serviceAction(ServiceEntry::WaitForOperator)->isChecked(), !before);
    EXPECT_EQ(w->statusText(), "SERVIS");
    QApplication::processEvents();
    // No menu-bar entry may stay active after the item ran.
    EXPECT_EQ(w->menuBar()->activeAction(), nullptr);
    EXPECT_FALSE(w->serviceMenu()->isVisible());
    EXPECT_EQ(w->statusText(), "SERVIS");
    // Opening and leaving the menu without choosing an item clears "SERVIS".
    w->serviceMenu()->popup(QPoint(0, 0));   // the user opens the menu and leaves it again
    QApplication::processEvents();
    w->serviceMenu()->hide();
    QApplication::processEvents();
    EXPECT_EQ(w->statusText(), "");
}

} // namespace

namespace {

TEST_F(MainWindowTest, ClosingAsksFirstAndLeavesTheEndToTheExitTimer)
{
    int exits = 0;
    t.ctx.services.exitProgram = [&] { ++exits; };
    w->show();
    const QString question = "Chcete ukončit program ORVA-CZ ?";
    // The scripted dialog answers the exit question with No, so close is refused and no exit is
    // requested.
    t.dialogs->script = {{question, MsgResult::No, std::nullopt}};
    EXPECT_FALSE(w->close());
    EXPECT_FALSE(t.ctx.state.exitRequested);

    t.dialogs->script = {{question, MsgResult::Yes, std::nullopt}};
    // Even after Yes, close returns false and only sets exitRequested; exitProgram is not called
    // and the window stays visible.
    EXPECT_FALSE(w->close());   // the exit timer ends the program, not the close itself
    EXPECT_TRUE(t.ctx.state.exitRequested);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(exits, 0);
}

} // namespace
