// A series in the whole program as the user has it: the main window with its menus, the method,
// plateau and spectrum windows wired as the desktop start-up wires them (offscreen), the in-process
// automaton on the fake clock.
#include "Bytes.h"
#include "Desktop.h"
#include "HeadlessSeams.h"
#include "Link.h"
#include "Protocol.h"
#include "MainWindow.h"
#include "PlateauWindow.h"
#include "QtDialogs.h"
#include "ServiceItems.h"
#include "SeriesParts.h"
#include "ShutdownCountdownWindow.h"
#include "SpectrumView.h"
#include "WindowBench.h"
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

constexpr int Alpha5 = 3;   // count column 15 for one repeat
const QString kSeriesQuestion = QStringLiteral("Probíhá měření série. Chcete měření ukončit a ukončit program ORVA-CZ ?");

// The program after its start-up: menus ready, the full service menu, the method window open.
struct DesktopBench : SeriesBench {
    Desktop d;
    int exits = 0;

    explicit DesktopBench(int methodId, int rows) : SeriesBench(rows, 1, 16), d(b.t.ctx, false)
    {
        b.hooks = nullptr;   // the run reaches the real window now
        AppContext &ctx = b.t.ctx;
        ctx.services.exitProgram = [this] { ++exits; };
        ctx.services.applyMenuState(MenuMode::Ready);
        ctx.services.applyServiceAccess(ServiceAccess::Full);
        d.main().show();
        d.main().openMethodWindow(methodId);
        attach(d.methodWindows().existing(methodId), methodId);
    }
    MainWindow &main() { return d.main(); }
    QAction *exitItem()
    {
        for (QAction *a : main().systemMenu()->actions())
            if (a->text() == QStringLiteral("&Ukončení programu"))
                return a;
        return nullptr;
    }
    int asked(const QString &text) const
    {
        return int(b.t.dialogs->texts().filter(text).size());
    }
};

} // namespace

// Closing the main window during a series asks; Yes stops the count, returns the planchet, saves
// the table and ends the program once the series has ended; No changes nothing. The window's
// close box (Alt+F4) and the menu item take the same way.
TEST(DesktopRun, ClosingTheMainWindowDuringASeries)
{
    enum class Way { CloseBox, MenuItem };
    for (Way way : {Way::CloseBox, Way::MenuItem}) {
        SCOPED_TRACE(int(way));
        DesktopBench db(Alpha5, 3);
        db.b.t.dialogs->script.push_back({QStringLiteral("Probíhá měření série"), MsgResult::Yes, {}});
        db.once([&] { return db.countingPlanchet(2); }, [&] {
            if (way == Way::CloseBox)
                EXPECT_FALSE(db.main().close());
            else
                db.exitItem()->trigger();
            EXPECT_FALSE(db.main().close()) << "a second close while the series ends asks nothing";
            EXPECT_EQ(db.exits, 0);
        });
        db.start();
        EXPECT_EQ(db.asked(kSeriesQuestion), 1);
        EXPECT_EQ(db.exits, 0) << "the program waits for the timer";
        EXPECT_TRUE(db.table().text(2, 3).startsWith(QStringLiteral("POZOR, měření přerušeno")));
        EXPECT_EQ(db.table().text(2, 15), QString());
        EXPECT_EQ(db.table().text(3, 15), QString());
        EXPECT_TRUE(db.savedText().contains(QStringLiteral("POZOR, měření přerušeno")));
        EXPECT_TRUE(db.savedText().contains(QStringLiteral("\t10\t"))) << "row 1's counts are saved";
        EXPECT_TRUE(db.returned());
        db.b.sim->automaton().clearRecord();
        db.main().tick();
        EXPECT_EQ(db.exits, 1);
        // The end of the program: both voltages down.
        EXPECT_EQ(db.b.commandsWith(2), std::vector<QByteArray>{W(2, 10)});
        EXPECT_EQ(db.b.commandsWith(4), std::vector<QByteArray>{W(4, 10)});
    }
    {
        DesktopBench db(Alpha5, 3);
        db.b.t.dialogs->script.push_back({QStringLiteral("Probíhá měření série"), MsgResult::No, {}});
        db.once([&] { return db.countingPlanchet(2); }, [&] { EXPECT_FALSE(db.main().close()); });
        db.start();
        EXPECT_EQ(db.asked(kSeriesQuestion), 1);
        EXPECT_EQ(db.table().text(3, 15), QStringLiteral("30")) << "the series ran to its end";
        EXPECT_TRUE(db.b.t.status->texts.contains(QStringLiteral("Výsledky jsou vyhodnoceny")));
        db.main().tick();
        EXPECT_EQ(db.exits, 0);
        EXPECT_TRUE(db.main().isVisible());
        EXPECT_FALSE(db.state().exitRequested);
    }
}

// While a series runs, nothing outside its own window's "Stop měření" reaches the automaton, the
// configuration or the table: the main window's menus and toolbar, the plateau window's commands
// and the spectrum window's are off, and whatever still reaches them (a shortcut) is refused.
TEST(DesktopRun, ASeriesCannotBeDisturbedFromAnyWindow)
{
    DesktopBench db(Alpha5, 3);
    MainWindow &m = db.main();
    // What the menus would run: recorded, so that a failed lock shows here instead of a dialog.
    QStringList ran;
    ShellCommands &c = m.commands();
    const auto record = [&ran](const char *what) { return [&ran, what] { ran << QString::fromLatin1(what); }; };
    c.printerSetup = record("printer");
    c.configurationDialog = record("configuration");
    c.qualityControl = record("quality");
    c.plateauWindow = record("plateau");
    c.serviceCommand = [&ran](ServiceEntry entry) {
        ran << QStringLiteral("service %1").arg(int(entry));
        return QString();
    };
    c.spectrumTransfer = record("transfer");
    c.serviceWindow = record("service window");
    c.intervalsDialog = record("intervals");
    c.discriminationDialog = record("discrimination");
    c.methodConstantsDialog = record("constants");
    c.spectrumFromFile = record("spectrum file");
    c.statisticsDialog = record("statistics");
    c.hvRangeDialog = record("hv range");
    c.upsDialog = record("ups");
    db.b.t.ctx.services.showPortDialog = record("port");

    PlateauWindow &plateau = db.d.plateauWindow();
    SpectrumView &spectra = db.d.spectra();
    QStringList plateauKeys;
    for (QAction *a : plateau.findChild<QToolBar *>()->actions())
        plateauKeys << a->objectName();
    ASSERT_TRUE(plateauKeys.contains(QStringLiteral("nastav")));
    const QStringList spectrumShows{QStringLiteral("Integrál"), QStringLiteral("LOG"), QStringLiteral("Nový"),
                                    QStringLiteral("Zavřít")};

    bool looked = false;
    // Between two commands of row 2, where RunState is idle although the series runs; row 1's
    // spectra are on show.
    db.once([&] { return db.table().text(1, 15) == QStringLiteral("10") && db.state().runState == RunState::Idle; }, [&] {
        looked = true;
        ASSERT_TRUE(spectra.showFile(spectrumFilePath(db.state().resultFilePath, 1, QStringLiteral(".SPK"))));
        for (QMenu *menu : {m.systemMenu(), m.methodsMenu(), m.serviceMenu()})
            EXPECT_FALSE(menu->menuAction()->isEnabled()) << menu->title().toStdString();
        for (QAction *a : m.toolbar()->actions())
            EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
        for (const QString &key : plateauKeys)
            EXPECT_EQ(plateau.command(key)->isEnabled(), key == QStringLiteral("mini")) << key.toStdString();
        for (QPushButton *b : spectra.findChildren<QPushButton *>())
            EXPECT_EQ(b->isEnabled(), spectrumShows.contains(b->text())) << b->text().toStdString();

        const QByteArray cfg = fileBytes(db.b.t.ctx.path(QStringLiteral("AUTOMAT.CFG")));
        const AutomatConfig before = db.state().cfg;
        const size_t sent = db.automaton().commands().size();
        const size_t shown = db.b.t.dialogs->shown.size();
        QMap<QAction *, bool> marks;
        for (QAction *a : m.serviceMenu()->actions())
            marks[a] = a->isChecked();

        // Every item of the menus and the toolbar as a shortcut would reach it, but the exit
        // (it asks, see above).
        for (QMenu *menu : {m.systemMenu(), m.methodsMenu(), m.serviceMenu(), m.windowsMenu()})
            for (QAction *a : menu->actions())
                if (a != db.exitItem() && !a->isSeparator())
                    a->trigger();
        for (QAction *a : m.toolbar()->actions())
            a->trigger();
        for (const QString &key : plateauKeys)
            if (key != QStringLiteral("mini"))
                plateau.run(key);
        spectra.start();
        spectra.stop();
        spectra.workingPoint();
        spectra.saveSpectra();
        spectra.loadSpectra();
        spectra.exportSpectra();
        spectra.printWindow();
        spectra.closeWindow();

        EXPECT_TRUE(ran.isEmpty()) << ran.join(QStringLiteral(", ")).toStdString();
        EXPECT_EQ(db.automaton().commands().size(), sent) << "nothing sent";
        EXPECT_EQ(db.b.t.dialogs->shown.size(), shown) << "nothing asked";
        EXPECT_EQ(fileBytes(db.b.t.ctx.path(QStringLiteral("AUTOMAT.CFG"))), cfg);
        EXPECT_EQ(db.state().cfg.currentMethod, Alpha5);
        EXPECT_EQ(db.state().cfg.waitForOperator, before.waitForOperator);
        EXPECT_EQ(db.state().cfg.offerTrev, before.offerTrev);
        EXPECT_EQ(db.state().cfg.offerBetaAlfa, before.offerBetaAlfa);
        for (auto it = marks.begin(); it != marks.end(); ++it)
            EXPECT_EQ(it.key()->isChecked(), it.value()) << it.key()->text().toStdString();
        EXPECT_NE(db.state().runState, RunState::Stopped);
        EXPECT_TRUE(db.d.methodWindows().existing(Alpha5)->isVisible());
    });
    db.start();
    ASSERT_TRUE(looked);
    EXPECT_EQ(db.table().text(3, 15), QStringLiteral("30")) << "the series ran to its end";
    EXPECT_TRUE(db.b.t.status->texts.contains(QStringLiteral("Výsledky jsou vyhodnoceny")));
    // Everything is back once it has.
    for (QMenu *menu : {m.systemMenu(), m.methodsMenu(), m.serviceMenu()})
        EXPECT_TRUE(menu->menuAction()->isEnabled()) << menu->title().toStdString();
    EXPECT_TRUE(plateau.command(QStringLiteral("nastav"))->isEnabled());
    EXPECT_TRUE(spectra.button(QStringLiteral("Uložit"))->isEnabled());
    m.serviceAction(ServiceEntry::MethodConstants)->trigger();
    EXPECT_EQ(ran, QStringList{QStringLiteral("constants")});
}

// A power failure during a series: the long timer fires, the series stops in order (the row
// marked, the table saved, the planchet returned), and the countdown ends the program only after
// the series has ended, however fast it ticks.
TEST(DesktopRun, PowerFailureDuringASeriesEndsTheProgramInOrder)
{
    DesktopBench db(Alpha5, 3);
    AppContext &ctx = db.b.t.ctx;
    ctx.state.cfg.upsWatch = true;
    ctx.state.cfg.upsMinutes = 1;
    db.main().longTimer().setInterval(60000);
    db.b.t.power->mains = false;
    ShutdownCountdownWindow *countdown = nullptr;
    bool endedDuringTheSeries = false;
    db.b.t.pump->onPoll = [&] {
        if (!countdown) {
            if (db.countingPlanchet(2)) {
                EXPECT_TRUE(db.main().longTimer().isEnabled());
                // Qt's timer does not run on the fake clock: fired by hand, as a minute has passed.
                emit db.main().longTimer().timeout();
                countdown = db.main().findChild<ShutdownCountdownWindow *>();
                ASSERT_NE(countdown, nullptr);
            }
            return;
        }
        // The countdown's seconds, far faster than the series ends.
        if (!countdown->ended())
            countdown->tick();
        if (db.exits > 0 && db.state().seriesRunning)
            endedDuringTheSeries = true;
    };
    db.start();
    EXPECT_FALSE(endedDuringTheSeries);
    ASSERT_NE(countdown, nullptr);
    EXPECT_TRUE(db.table().text(2, 3).startsWith(QStringLiteral("POZOR, měření přerušeno")));
    EXPECT_EQ(db.table().text(2, 15), QString());
    EXPECT_EQ(db.table().text(3, 15), QString());
    EXPECT_TRUE(db.savedText().contains(QStringLiteral("POZOR, měření přerušeno")));
    EXPECT_TRUE(db.savedText().contains(QStringLiteral("\t10\t")));
    EXPECT_TRUE(db.returned());
    EXPECT_TRUE(fromCp1250(fileBytes(commLogPath(db.state().resultFilePath, ctx.home))).contains(QStringLiteral("VÝPADEK NAPÁJENÍ ! ")));
    EXPECT_EQ(db.exits, 0);
    db.b.t.pump->onPoll = nullptr;
    for (int i = 0; i < 12 && !countdown->ended(); ++i)
        countdown->tick();
    EXPECT_TRUE(countdown->ended());
    EXPECT_EQ(db.exits, 1);
    EXPECT_TRUE(db.returned());
}

// Outside a series too, the working-point window's "Stop" pressed while a command holds the line
// is neither refused nor lost: the command gets its answer, and the stop is carried out as soon as
// it has ended.
TEST(DesktopRun, AStopPressedWhileACommandHoldsTheLineIsCarriedOutAfterIt)
{
    DesktopBench db(Alpha5, 1);
    PlateauWindow &plateau = db.d.plateauWindow();
    QAction *stop = plateau.command(QStringLiteral("stop"));
    ASSERT_NE(stop, nullptr);
    ASSERT_TRUE(stop->isEnabled());
    int polls = 0, greyPolls = 0;
    RunState whilePressed = RunState::Stopped;
    db.b.t.pump->onPoll = [&] {
        ++polls;
        greyPolls += !stop->isEnabled();
        if (db.state().commandsRunning > 0 && whilePressed == RunState::Stopped) {
            plateau.run(QStringLiteral("stop"));
            whilePressed = db.state().runState;
        }
    };
    EXPECT_EQ(AutomatCommandValue(db.b.t.ctx, CommandCode::MainHvScintillation, 910).result, CommandResult::Done);
    db.b.t.pump->onPoll = nullptr;
    EXPECT_GT(polls, 0);
    EXPECT_EQ(greyPolls, 0);
    EXPECT_NE(whilePressed, RunState::Stopped) << "the command was not broken off";
    EXPECT_EQ(db.state().runState, RunState::Stopped) << "the stop came after it";
    EXPECT_TRUE(db.b.t.status->texts.contains(stopDeferredText()));
    EXPECT_EQ(db.b.commandsWith(4), std::vector<QByteArray>{W(4, 910)});
}

namespace {

// The boxes as the desktop shows them (Qt's, offscreen) for what only informs and for the question
// asked without waiting; the questions the run waits for are answered from the script.
class QtInformingDialogs : public UserDialogs {
public:
    QtInformingDialogs(std::unique_ptr<UserDialogs> scripted, AppContext &ctx) : scripted_(std::move(scripted))
    {
        qt_.setInformWithoutWaiting([&ctx] { return ctx.state.seriesRunning; });
    }
    MsgResult message(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons, int def) override
    {
        return buttons == MsgButtons::Ok ? qt_.message(text, title, icon, buttons, def)
                                         : scripted_->message(text, title, icon, buttons, def);
    }
    std::optional<QString> inputBox(const QString &p, const QString &t, const QString &d) override
    {
        return scripted_->inputBox(p, t, d);
    }
    QString openFile(const QString &t, const QString &f, const QString &x, int i, const QString &n) override
    {
        return scripted_->openFile(t, f, x, i, n);
    }
    QString saveFile(const QString &t, const QString &f, const QString &x, int i, const QString &n) override
    {
        return scripted_->saveFile(t, f, x, i, n);
    }
    void notice(const QString &text, const QString &title, MsgIcon icon) override { qt_.notice(text, title, icon); }
    void askLater(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons, int def,
                  std::function<void(MsgResult)> answered) override
    {
        qt_.askLater(text, title, icon, buttons, def, std::move(answered));
    }
    void timedNotice(const QString &text, int seconds) override { qt_.timedNotice(text, seconds); }

private:
    std::unique_ptr<UserDialogs> scripted_;
    QtDialogs qt_;
};

QMessageBox *shownBox(const QString &text)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible() && box->text().contains(text))
            return box;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible() && box->text().contains(text))
            return box;
    return nullptr;
}

} // namespace

// Nothing that merely informs holds a running series, and neither does the question of the close
// box: a notice of the run (a "SER" row), another window's box and the close question stay open
// across whole counts, the counts end on time and the remaining time moves on; the question's Yes,
// when it comes, stops the series in order and the program ends after it.
TEST(DesktopRun, NothingThatOnlyInformsHoldsTheSeries)
{
    DesktopBench db(Alpha5, 3);
    AppContext &ctx = db.b.t.ctx;
    ctx.dialogs = std::make_unique<QtInformingDialogs>(std::move(ctx.dialogs), ctx);
    db.row(1, QStringLiteral("SER"));   // method 3 says its service rows are not active
    // A box that would hold the run runs an event loop of its own: this notices it and lets go.
    QTimer watchdog;
    int held = 0;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            ++held;
            modal->close();
        }
    });
    watchdog.start(0);

    QPointer<QMessageBox> question;
    bool otherBoxReturned = false, answered = false;
    QStringList remainingWhileAsked;
    db.b.t.pump->onPoll = [&] {
        if (!question && db.countingPlanchet(2)) {
            ctx.dialogs->message(QStringLiteral("Tisk byl dokončen."), QString(), MsgIcon::Information);
            otherBoxReturned = true;
            EXPECT_FALSE(db.main().close());
            question = shownBox(QStringLiteral("Probíhá měření série"));
            ASSERT_TRUE(question);
            return;
        }
        if (question && !answered) {
            const QString text = db.b.t.status->statusText();
            if (text.startsWith(QStringLiteral("Probíhá měření, zbývající čas:")) && !remainingWhileAsked.contains(text))
                remainingWhileAsked << text;
            if (db.countingPlanchet(3)) {
                answered = true;
                question->button(QMessageBox::Yes)->click();
            }
        }
    };
    db.start();
    watchdog.stop();
    EXPECT_EQ(held, 0) << "a box held the run";
    EXPECT_TRUE(otherBoxReturned);
    ASSERT_TRUE(answered);
    EXPECT_TRUE(shownBox(QStringLiteral("Funkce 'Servisní měření'"))) << "the notice is still open";
    EXPECT_TRUE(shownBox(QStringLiteral("Tisk byl dokončen.")));
    // Row 2 was counted to its end while the question was open, and its remaining time moved on.
    EXPECT_EQ(db.table().text(2, 15), QStringLiteral("20"));
    EXPECT_GE(remainingWhileAsked.size(), 9) << remainingWhileAsked.join(u'|').toStdString();
    // Yes stopped row 3 in order; the program ends after the series.
    EXPECT_TRUE(db.table().text(3, 3).startsWith(QStringLiteral("POZOR, měření přerušeno")));
    EXPECT_EQ(db.table().text(3, 15), QString());
    EXPECT_TRUE(db.returned());
    EXPECT_EQ(db.exits, 0);
    db.main().tick();
    EXPECT_EQ(db.exits, 1);
}

// A method switched off in the service menu loses its window (a method window's own close only
// minimises it): nothing of it is left to work in, and switching it on again gives one window.
TEST(DesktopRun, SwitchingAMethodOffClosesItsWindow)
{
    constexpr int Trev = 6;
    DesktopBench db(Trev, 2);
    db.table().setText(1, 3, QStringLiteral("4711 / Voda Brno vzorek 17"));
    const QString caption = db.w->windowTitle();
    auto framesOf = [&] {
        int n = 0;
        for (QMdiSubWindow *sub : db.main().mdiArea()->subWindowList())
            n += sub->widget() && sub->widget()->windowTitle() == caption;
        return n;
    };
    ASSERT_EQ(framesOf(), 1);
    db.state().cfg.offerTrev = true;
    db.main().applyMethodFlags();
    QAction *offer = db.main().serviceAction(ServiceEntry::OfferTrev);
    ASSERT_TRUE(offer->isChecked());
    offer->trigger();
    EXPECT_FALSE(offer->isChecked());
    EXPECT_EQ(framesOf(), 0);
    EXPECT_FALSE(db.w->isVisible());
    EXPECT_EQ(db.state().cfg.currentMethod, MethodAlpha4);

    offer->trigger();
    db.main().openMethodWindow(Trev);
    EXPECT_EQ(framesOf(), 1);
    EXPECT_TRUE(db.w->isVisible());
    EXPECT_EQ(db.table().text(1, 3), QStringLiteral("4711 / Voda Brno vzorek 17")) << "the table is kept";
}

// Outside a series no row is touched: a mechanics fault during a service move leaves the open
// method window's rows as the operator typed them.
TEST(DesktopRun, AServiceMoveFaultMarksNoRow)
{
    DesktopBench db(Alpha5, 2);
    db.table().setCurrent(1, 1);
    db.table().setText(1, 3, QStringLiteral("4711 / Voda Brno vzorek 17"));
    db.fault("mechanics 0x50 x1");
    movePlanchet(db.b.t.ctx, 3);   // "Posun misek"
    EXPECT_TRUE(db.b.t.dialogs->texts().join(u'|').contains(QStringLiteral("Nastala chyba mechaniky")));
    EXPECT_EQ(db.table().text(1, 1), QStringLiteral("VZO"));
    EXPECT_EQ(db.table().text(1, 3), QStringLiteral("4711 / Voda Brno vzorek 17"));
}

// While a series measures a standard row CurrentMethod holds the window's plateau code, and the
// engine's wait for an answer holds that window's "Stop měření" then as well: pressed during the
// wait it is carried out after the answer, never lost (the Po-210 and aerosol codes 19 and 20 once
// reached no window: a Stop pressed there broke into the command).
TEST(DesktopRun, EveryStandardRowHoldsStopWhileACommandWaits)
{
    for (const int m : {MethodAlpha4, MethodAlpha5, MethodBeta7612, MethodTrev, MethodPb210, MethodPo210, MethodAerosol,
                        MethodGeneralAlpha, MethodGeneralBeta}) {
        SCOPED_TRACE(m);
        DesktopBench db(m, 1);
        db.state().cfg.currentMethod = plateauCodeOf(m);
        QAction *stop = db.w->button(MethodWindow::Stop);
        ASSERT_TRUE(stop->isEnabled());
        RunState whilePressed = RunState::Stopped;
        db.b.t.pump->onPoll = [&] {
            if (db.state().commandsRunning > 0 && whilePressed == RunState::Stopped) {
                stop->trigger();
                whilePressed = db.state().runState;
            }
        };
        EXPECT_EQ(AutomatCommandValue(db.b.t.ctx, CommandCode::MainHvScintillation, 910).result, CommandResult::Done);
        db.b.t.pump->onPoll = nullptr;
        EXPECT_NE(whilePressed, RunState::Stopped) << "the command was not broken off";
        EXPECT_TRUE(db.b.t.status->texts.contains(stopDeferredText()));
        EXPECT_EQ(db.state().runState, RunState::Stopped) << "the stop came after it";
        EXPECT_TRUE(stop->isEnabled());
    }
}

// Whatever captured the windows goes with them: once the desktop (or the series parts alone) is
// gone, every slot is the caller's or the context's own again, so a late call reaches no window.
TEST(DesktopRun, NothingReachesTheWindowsOnceTheyAreGone)
{
    for (const bool wholeDesktop : {true, false}) {
        SCOPED_TRACE(wholeDesktop);
        SeriesBench sb(3, 1, 16);
        AppContext &ctx = sb.b.t.ctx;
        int callerExits = 0;
        ctx.services.exitProgram = [&callerExits] { ++callerExits; };
        {
            std::unique_ptr<Desktop> desktop;
            std::unique_ptr<SeriesParts> parts;
            if (wholeDesktop) {
                desktop = std::make_unique<Desktop>(ctx, true);
                desktop->main().openMethodWindow(Alpha5);
                // Set over the desktop, as the start-up does with one capturing the main window.
                ctx.services.exitProgram = [] { ADD_FAILURE() << "the main window's exit after it went"; };
            } else {
                parts = std::make_unique<SeriesParts>(ctx);
                parts->windows().open(Alpha5);
            }
            ctx.services.stopSeries();
            EXPECT_EQ(ctx.state.runState, RunState::Idle) << "the windows' stop: no series runs";
        }

        EXPECT_NE(dynamic_cast<NoRunHooks *>(ctx.hooks.get()), nullptr);
        ctx.hooks->markCurrentRow(1);
        ctx.hooks->lockButtons(true);
        ctx.hooks->lockSeries(true);
        ctx.hooks->colourCurrentRow(Alpha5, 0xff);
        ctx.services.lockSeriesButtons(SeriesLock::Lock);
        ctx.services.applyMenuState(MenuMode::Ready);
        ctx.services.applyServiceAccess(ServiceAccess::Full);
        ctx.services.applyMethodFlags();
        ctx.services.updateDetectorCaption();
        ctx.services.hideMethodWindows();
        ctx.services.openMethodWindow(Alpha5);
        ctx.services.tileWindows();
        ctx.services.setLongTimerEnabled(true);
        ctx.services.upsTick();
        ctx.services.showPlateauWindow(QStringLiteral("Plató"));
        ctx.services.minimizePlateauWindow();
        ctx.services.closeSpectrumWindow();
        EXPECT_FALSE(ctx.services.openSpectrumStandard()) << "no spectrum window any more";
        ctx.services.exitProgram();
        EXPECT_EQ(callerExits, 1) << "the caller's own slot is back";
        ctx.status->setStatusText(QStringLiteral("po konci"));
        EXPECT_TRUE(sb.b.t.status->texts.contains(QStringLiteral("po konci"))) << "the caller's status sink is back";
        ctx.services.stopSeries();
        EXPECT_EQ(ctx.state.runState, RunState::Stopped) << "the context's own stop: the request alone";
        EXPECT_TRUE(ctx.missingWiring().isEmpty()) << ctx.missingWiring().join(u',').toStdString();
    }
}
