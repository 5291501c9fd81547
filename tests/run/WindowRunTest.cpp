// Faults of the series run as a user meets them: the real method window offscreen, the run and the
// link behind its hooks, the in-process automaton on the fake clock.
#include "DefaultConfig.h"
#include "DemoSeries.h"
#include "ExitProcedure.h"
#include "Files.h"
#include "Link.h"
#include "MeasurePlanchet.h"
#include "ResultFiles.h"
#include "ResultText.h"
#include "Scenario.h"
#include "Protocol.h"
#include "PinnedSeparator.h"
#include "UserLocale.h"
#include "WindowBench.h"
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

// Method 3 (ALFA §5): count column 14 + k, total in column 10, note in column 3.
constexpr int Alpha5 = 3;

} // namespace

// The command engine's marks reach the row the run is on: a missing planchet is marked and not
// counted, a fatal mechanics fault leaves the planchet where it is.
TEST(WindowRun, MechanicsFaultsMarkTheRunsRowInTheRealWindow)
{
    {
        WindowBench wb(Alpha5, 3);
        wb.automaton().scenario().positions[2].kind = orva::sim::Position::Absent;
        wb.start();
        SampleTable &t = wb.table();
        EXPECT_EQ(t.text(2, 1), QStringLiteral("Er"));
        EXPECT_EQ(t.text(2, 3), mechanicsFaultText(0x40));
        EXPECT_EQ(t.text(2, 15), QString()) << "a missing planchet has no counts";
        EXPECT_EQ(t.text(2, 10), QString());
        EXPECT_EQ(t.text(1, 15), QStringLiteral("10"));
        EXPECT_EQ(t.text(3, 15), QStringLiteral("30"));
        EXPECT_TRUE(wb.returned());
        EXPECT_TRUE(wb.savedText().contains(QStringLiteral("Er\t")));
    }
    {
        WindowBench wb(Alpha5, 3);
        wb.fault("mechanics 0x50 skip 2 x1");   // the initialisation and row 1 pass; row 2's move fails
        wb.start();
        SampleTable &t = wb.table();
        EXPECT_EQ(t.text(2, 1), QStringLiteral("Er"));
        EXPECT_EQ(t.text(2, 3), mechanicsFaultText(0x50));
        EXPECT_EQ(t.text(3, 15), QString());
        EXPECT_FALSE(wb.returned()) << "no return command after a fatal mechanics fault";
        EXPECT_EQ(wb.state().runState, RunState::Idle);
    }
}

// The series lock holds for the whole run: only "Stop měření" stays, and no window can start a
// second series, load or renew a table, or edit while it runs.
TEST(WindowRun, SeriesLockHoldsAgainstEveryWindow)
{
    WindowBench wb(Alpha5, 3);
    MethodWindow *other = wb.windows.window(5);
    const int asked = wb.inputs->asked;
    bool looked = false;
    wb.once([&] { return wb.countingPlanchet(2); }, [&] {
        looked = true;
        MethodWindow *w = wb.w;
        for (auto b : {MethodWindow::Start, MethodWindow::New, MethodWindow::Save, MethodWindow::Load,
                       MethodWindow::Analyse})
            EXPECT_FALSE(w->button(b)->isEnabled()) << b;
        EXPECT_TRUE(w->button(MethodWindow::Stop)->isEnabled());
        EXPECT_FALSE(w->grid()->isEnabled());
        const QString path = wb.state().resultFilePath;
        w->startMeasurement();
        w->newFile();
        w->loadFile();
        other->startMeasurement();
        other->loadFile();
        EXPECT_EQ(wb.state().resultFilePath, path);
        EXPECT_EQ(wb.table().rowCount(), 4);
    });
    wb.start();
    EXPECT_TRUE(looked);
    EXPECT_EQ(wb.inputs->asked, asked + 1) << "only the one result-name question";
    EXPECT_TRUE(wb.b.t.dialogs->shown.empty() || wb.b.t.dialogs->texts().filter("Načtení").isEmpty());
    EXPECT_EQ(wb.table().text(3, 15), QStringLiteral("30"));
    EXPECT_TRUE(wb.w->button(MethodWindow::Start)->isEnabled());
    EXPECT_TRUE(wb.w->grid()->isEnabled());
    EXPECT_FALSE(wb.state().seriesRunning);
}

// A stop on the last row, or on the last row of the first loading, ends the series as stopped:
// no final evaluation, no second-loading question. A completed series saves its results.
TEST(WindowRun, StopOnTheLastRowIsAStopAndACompletedSeriesSavesItsResults)
{
    {
        WindowBench wb(Alpha5, 3);
        wb.once([&] { return wb.countingPlanchet(3); }, [&] { wb.pressStop(); });
        wb.start();
        EXPECT_FALSE(wb.b.t.status->texts.contains(QStringLiteral("Výsledky jsou vyhodnoceny")));
        EXPECT_TRUE(wb.table().text(3, 3).startsWith(QStringLiteral("POZOR, měření přerušeno")));
        EXPECT_TRUE(wb.returned());
    }
    {
        WindowBench wb(Alpha5, 32, 1, 16);
        wb.once([&] { return wb.countingPlanchet(16); }, [&] { wb.pressStop(); });
        wb.start();
        EXPECT_TRUE(wb.b.t.dialogs->texts().filter(QStringLiteral("zadejte další sérii")).isEmpty());
        EXPECT_EQ(wb.table().text(17, 15), QString());
    }
    {
        WindowBench wb(Alpha5, 2);
        wb.start();
        ASSERT_TRUE(wb.b.t.status->texts.contains(QStringLiteral("Výsledky jsou vyhodnoceny")));
        // What the evaluation wrote is on disk: a save of the table now gives the same file.
        const QString again = QDir(wb.b.t.ctx.home).filePath(QStringLiteral("again.CSN"));
        ASSERT_TRUE(SaveTable(wb.b.t.ctx, Alpha5, wb.table(), again).saved);
        QFile a(wb.state().resultFilePath), b(again);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll(), b.readAll());
    }
}

// A stop while the block comes in abandons the transfer: the bar goes, the planchet goes back, the
// row is marked interrupted and gets no counts.
TEST(WindowRun, StopDuringTheTransferAbandonsItCleanly)
{
    WindowBench wb(Alpha5, 2);
    // The test count before the series fetched the first block.
    wb.once([&] { return wb.b.t.status->progressVisible && wb.automaton().count(7) == 3; },
            [&] { wb.w->stopMeasurement(); });
    wb.start();
    EXPECT_FALSE(wb.b.t.status->progressVisible);
    EXPECT_TRUE(wb.returned());
    SampleTable &t = wb.table();
    EXPECT_EQ(t.text(1, 15), QStringLiteral("10"));
    EXPECT_TRUE(t.text(2, 3).startsWith(QStringLiteral("POZOR, měření přerušeno")));
    EXPECT_EQ(t.text(2, 15), QString());
    EXPECT_EQ(t.text(2, 10), QString());
}

// Silence or a broken block on a real line is a failed transfer: nothing made up, no counts from
// an earlier block, no spectrum file for the row.
TEST(WindowRun, FailedTransferOnARealPortMakesNothingUp)
{
    for (const char *f : {"silent 7", "block-short 500"}) {
        SCOPED_TRACE(f);
        WindowBench wb(Alpha5, 2);
        // The test count's and row 1's blocks pass.
        wb.once([&] { return wb.automaton().count(7) == 2 && !wb.b.t.status->progressVisible; }, [&] { wb.fault(f); });
        wb.start();
        SampleTable &t = wb.table();
        EXPECT_EQ(t.text(1, 15), QStringLiteral("10"));
        EXPECT_EQ(t.text(2, 15), QString());
        EXPECT_EQ(t.text(2, 10), QString());
        EXPECT_TRUE(wb.b.t.status->texts.filter(QStringLiteral("DEMO")).isEmpty());
        EXPECT_TRUE(wb.b.t.tone->played.size() <= 2u) << "no demonstration beep";
        const QString row2 = spectrumFilePath(wb.state().resultFilePath, 2, QStringLiteral(".SPK"));
        EXPECT_FALSE(QFile::exists(row2));
        EXPECT_TRUE(QFile::exists(spectrumFilePath(wb.state().resultFilePath, 1, QStringLiteral(".SPK"))));
    }
}

// Cells the run cannot measure as they stand: more than five repeats are measured five times and
// the cell says so; a time of zero, nothing or less is a row error, never set-time 0.
TEST(WindowRun, RepeatsAndTimesOfTheRowAreWhatIsMeasured)
{
    {
        WindowBench wb(Alpha5, 1);
        wb.row(1, QStringLiteral("VZO"), 10, 7);
        wb.start();
        EXPECT_EQ(wb.table().text(1, 5), QStringLiteral("5"));
        EXPECT_EQ(wb.table().text(1, 19), QStringLiteral("10"));
        EXPECT_EQ(wb.table().text(1, 10), QStringLiteral("50"));
    }
    for (const char *time : {"0", "", "-5"}) {
        SCOPED_TRACE(time);
        WindowBench wb(Alpha5, 2);
        wb.table().setText(2, 4, QString::fromLatin1(time));
        wb.start();
        for (const QByteArray &c : wb.b.commandsWith(3))
            EXPECT_NE(c, W(3, 0));
        EXPECT_EQ(wb.table().text(1, 15), QStringLiteral("10"));
        EXPECT_EQ(wb.table().text(2, 15), QString());
        EXPECT_TRUE(wb.returned());
        EXPECT_FALSE(wb.b.t.status->texts.contains(QStringLiteral("Výsledky jsou vyhodnoceny")));
    }
}

// A result name the run could not save into, or that is its own communication log, is refused at
// "Start měření" with a message: nothing is measured and no file is made.
TEST(WindowRun, ResultNameTheRunCannotWriteIsRefusedBeforeAnythingStarts)
{
    const QString names[] = {QStringLiteral("x.CSN.KOM"), QString(300, u'a'), QStringLiteral("a\nb"),
                             QStringLiteral("a\x1b" "b"), QStringLiteral("a\tb")};
    for (const QString &name : names) {
        SCOPED_TRACE(name.left(20).toStdString());
        WindowBench wb(Alpha5, 2);
        wb.inputs->answers = {name};
        wb.start();
        EXPECT_TRUE(wb.automaton().commands().empty());
        EXPECT_EQ(wb.b.t.dialogs->shown.size(), 1u);
        EXPECT_EQ(wb.state().resultFilePath, QString());
        EXPECT_TRUE(QDir(QDir(wb.b.t.ctx.home).filePath(QStringLiteral("CSN_B"))).entryList(QDir::Files).isEmpty());
        EXPECT_TRUE(wb.w->button(MethodWindow::Start)->isEnabled());
    }
}

// A window whose series runs stays open until the run has ended; closing the program during a
// series stops it in order and ends the program after it.
TEST(WindowRun, ClosingDuringTheSeries)
{
    {
        WindowBench wb(MethodBeta7613, 2);   // closing discards this window's table
        QPointer<MethodWindow> w = wb.w;
        bool closed = true;
        wb.once([&] { return wb.countingPlanchet(1); }, [&] { closed = w->close(); });
        wb.start();
        EXPECT_FALSE(closed);
        ASSERT_TRUE(w);
        EXPECT_FALSE(wb.table().text(2, 15).isEmpty()) << "the series ran to its end";
        EXPECT_TRUE(wb.b.t.status->texts.contains(QStringLiteral("Výsledky jsou vyhodnoceny")));
    }
    {
        WindowBench wb(Alpha5, 3);
        bool exited = false;
        wb.b.t.ctx.services.exitProgram = [&] { exited = true; };
        wb.b.t.dialogs->script.push_back({QStringLiteral("Probíhá měření série"), MsgResult::Yes, {}});
        wb.once([&] { return wb.countingPlanchet(2); }, [&] {
            EXPECT_TRUE(ConfirmExit(wb.b.t.ctx));
            exitTimerTick(wb.b.t.ctx);   // the timer ticks on while the series ends
        });
        wb.start();
        EXPECT_FALSE(exited) << "the series ended before the program";
        EXPECT_TRUE(wb.returned());
        EXPECT_TRUE(wb.savedText().contains(QStringLiteral("POZOR, měření přerušeno")));
        EXPECT_EQ(wb.table().text(3, 15), QString());
        EXPECT_TRUE(exitTimerTick(wb.b.t.ctx));
        EXPECT_TRUE(exited);
        EXPECT_TRUE(wb.b.t.ctx.state.exitRequested);
    }
}

// Elapsed times run on the monotonic clock: a daylight-saving jump of the wall clock in the middle
// of a count neither ends it from the PC nor changes its time.
TEST(WindowRun, WallClockJumpDuringACountChangesNothing)
{
    for (double jump : {3600.0, -3600.0}) {
        WindowBench wb(Alpha5, 2);
        wb.row(1, QStringLiteral("VZO"), 100);
        wb.once([&] { return wb.countingPlanchet(1); }, [&] { wb.b.t.clock->seconds += jump; });
        wb.start();
        EXPECT_EQ(wb.table().text(1, 15), QStringLiteral("100"));
        EXPECT_TRUE(wb.b.t.status->texts.filter(QStringLiteral("ukončeno z PC")).isEmpty());
        EXPECT_TRUE(wb.table().text(1, 3).indexOf(QStringLiteral("POZOR")) < 0);
    }
}

// The automaton switched off: "Start měření" says so after the link test and the window is ready;
// its caption names no result file, since none was written.
TEST(WindowRun, SilentAutomatonAtStartIsReported)
{
    WindowBench wb(Alpha5, 2);
    wb.fault("silent");
    const QString caption = wb.w->windowTitle();
    wb.start();
    EXPECT_EQ(wb.w->windowTitle(), caption);
    EXPECT_EQ(wb.w->resultPath(), QString());
    EXPECT_FALSE(QFile::exists(wb.state().resultFilePath));
    EXPECT_TRUE(wb.b.t.dialogs->texts().contains(QStringLiteral("ORVA nekomunikuje, měření nebylo zahájeno.")));
    EXPECT_EQ(wb.state().runState, RunState::Idle);
    EXPECT_TRUE(wb.w->button(MethodWindow::Start)->isEnabled());
    EXPECT_TRUE(wb.w->grid()->isEnabled());
    EXPECT_TRUE(wb.b.commandsWith(112).empty());
}

// A move that fails after its retries ends the series in order: the row keeps the failure text and
// gets no counts, nothing after it is measured, the table is saved.
TEST(WindowRun, FailedMoveEndsTheSeriesInOrder)
{
    WindowBench wb(Alpha5, 3);
    wb.fault("answer 113 7 skip 1 x4");   // row 1's move passes; row 2's four attempts are answered wrongly
    wb.start();
    SampleTable &t = wb.table();
    EXPECT_EQ(t.text(1, 15), QStringLiteral("10"));
    EXPECT_TRUE(t.text(2, 3).startsWith(QStringLiteral("PC-ORVA (komunikace - příkaz č.:9)"))) << t.text(2, 3).toStdString();
    EXPECT_TRUE(t.text(2, 3).contains(QStringLiteral("POZOR, měření přerušeno")));
    EXPECT_EQ(t.text(2, 15), QString());
    EXPECT_EQ(t.text(2, 10), QString());
    EXPECT_EQ(t.text(3, 15), QString());
    EXPECT_TRUE(wb.b.commandsWith(5).size() == 2u) << "no start after the failed move";
    EXPECT_TRUE(wb.savedText().contains(QStringLiteral("PC-ORVA (komunikace")));
    EXPECT_TRUE(wb.returned());
    EXPECT_EQ(wb.state().runState, RunState::Idle);
}

// The automaton's device vanishing in the middle of a count (a USB adapter pulled): the wait ends
// at once as a link failure, the port is closed and the link shown down, the user is told once,
// and the series ends in order with what was counted saved and nothing made up.
TEST(WindowRun, VanishedDeviceEndsTheSeriesInOrder)
{
    WindowBench wb(Alpha5, 3);
    wb.b.t.dialogs->script.push_back({QStringLiteral("není standard pro stanovení VN"), MsgResult::Yes, {}});
    double vanishedAt = 0;
    wb.once([&] { return wb.countingPlanchet(2); }, [&] {
        vanishedAt = wb.b.t.clock->monotonic;
        wb.fault("vanish");
    });
    wb.start();
    ASSERT_GT(vanishedAt, 0);
    EXPECT_LT(wb.b.t.clock->monotonic - vanishedAt, 6.0) << "the count's wait ended at once";
    EXPECT_TRUE(wb.b.t.dialogs->script.empty());
    const QStringList boxes = wb.b.t.dialogs->texts().mid(1);   // after the working-point question
    ASSERT_EQ(boxes.size(), 1) << boxes.join(u'|').toStdString();
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Spojení s automatem ORVA bylo přerušeno: sériový port Com 1 přestal být dostupný")))
        << boxes[0].toStdString();
    EXPECT_TRUE(wb.b.t.status->texts.contains(QStringLiteral("Spojení s automatem přerušeno !")));
    EXPECT_FALSE(wb.state().linkUp);
    EXPECT_TRUE(wb.b.t.status->noLinkVisible);
    EXPECT_FALSE(wb.b.t.status->linkUpVisible);
    EXPECT_FALSE(wb.b.sim->isOpen());

    SampleTable &t = wb.table();
    EXPECT_EQ(t.text(1, 15), QStringLiteral("10"));
    EXPECT_EQ(t.text(2, 15), QString());
    EXPECT_EQ(t.text(2, 10), QString());
    EXPECT_TRUE(t.text(2, 3).contains(QStringLiteral("POZOR, měření přerušeno")));
    EXPECT_EQ(t.text(3, 15), QString());
    EXPECT_TRUE(wb.savedText().contains(QStringLiteral("POZOR, měření přerušeno")));
    EXPECT_EQ(wb.state().runState, RunState::Stopped) << "the return found no line";
    EXPECT_FALSE(wb.state().seriesRunning);
    EXPECT_TRUE(wb.w->button(MethodWindow::Start)->isEnabled());
    EXPECT_TRUE(wb.w->grid()->isEnabled());
}

// A series in the Czech or German locale writes the result file of a C-locale machine: byte for
// byte with the separator pinned, and but for the separator the locale's rule chooses without.
// Planchet n counts 100 n per second, so the counts run into the thousands.
TEST(WindowRun, ASeriesInTheUsersLocaleWritesTheSameResultFile)
{
    const auto series = [](const char *locale, QChar separator) {
        test::UserLocale user(locale);
        EXPECT_TRUE(user.failure().isEmpty()) << qPrintable(user.failure());
        test::PinnedSeparator pinned(separator);
        WindowBench wb(Alpha5, 3);
        wb.automaton().scenario().positions[1].groups[0].rate = 840;    // 33600 in 40 s
        wb.automaton().scenario().positions[2].groups[0].rate = 5040;   // 50400 in 10 s
        AutomatConfig &cfg = wb.state().cfg;
        cfg.quantileAlpha = cfg.quantileBeta = 1.645f;
        cfg.chemicalYield = 1;
        cfg.methodUncertainty.fill(0.1f);
        wb.row(1, QStringLiteral("POZ"), 40);
        for (int r = 2; r <= 3; ++r) {
            wb.table().setText(r, 6, QStringLiteral("0,5"));     // V [l]
            wb.table().setText(r, 7, QStringLiteral("0,1"));     // m1, m2 [g]
            wb.table().setText(r, 8, QStringLiteral("0,1"));
            wb.table().setText(r, 9, QStringLiteral("0,25"));    // efficiency
        }
        wb.start();
        EXPECT_TRUE(wb.b.t.status->texts.contains(QStringLiteral("Výsledky jsou vyhodnoceny"))) << locale;
        return wb.savedText();
    };
    const QString inC = series("C", u',');
    EXPECT_TRUE(inC.contains(QStringLiteral("\t33600\t")) && inC.contains(QStringLiteral("\t50400\t"))) << qPrintable(inC);
    for (const char *locale : {"cs_CZ.UTF-8", "de_DE.UTF-8"}) {
        EXPECT_EQ(series(locale, u',').toStdString(), inC.toStdString()) << locale;
        const QString point = series("C", QChar());
        const QString comma = series(locale, QChar());
        EXPECT_NE(comma, point) << locale << ": the locale's comma never showed";
        EXPECT_EQ(QString(comma).replace(u',', u'.').toStdString(), QString(point).replace(u',', u'.').toStdString()) << locale;
    }
}

// The demonstration folder and the simulator's demonstration automaton agree: init-home's
// configuration and first series, run on the default scenario of scripts/run.sh, give a uranium
// efficiency and a sample activity a laboratory would believe (the scenario's standard holds
// 875 Bq of alpha activity counted at 0.31, the sample 0.5 Bq/l).
TEST(WindowRun, TheDemonstrationsFirstSeriesGivesPlausibleResults)
{
    WindowBench wb(Alpha5, 16, DetectorProportional, 32);
    QString error;
    const std::optional<orva::sim::Scenario> scenario =
        orva::sim::Scenario::load(QStringLiteral(ORVA_SIM_SCENARIOS "/proportional-1024.txt"), &error);
    ASSERT_TRUE(scenario) << error.toStdString();
    AppState &s = wb.state();
    s.cfg = defaultDemoConfig();
    EXPECT_EQ(scenario->capacity, s.cfg.changerCapacity);
    EXPECT_EQ(scenario->detector, s.cfg.detector);
    wb.b.sim = &attachSimulator(wb.b.t, *scenario);
    EXPECT_EQ(s.cfg.adcChannels == 256, scenario->channels == 256);

    const QString path = demoFirstSeriesPath(wb.b.t.ctx.home, s.cfg);
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(writeFileAtomically(path, encodeResultText(demoFirstSeries(s.cfg), Alpha5, 1, "14.12.2026 08:00")));
    wb.w->loadPath(path);
    ASSERT_EQ(wb.table().text(1, 1), QStringLiteral("URA"));
    wb.start();   // the bench answers the voltage question with "Ano"

    const SampleTable &t = wb.table();
    constexpr int Eff = 9, A = 11;
    const double efficiency = TextToNumber(t.text(1, Eff));
    EXPECT_GT(efficiency, 0.25) << t.text(1, Eff).toStdString();
    EXPECT_LT(efficiency, 0.4) << t.text(1, Eff).toStdString();
    const double activity = TextToNumber(t.text(3, A));
    EXPECT_GT(activity, 0.3) << t.text(3, A).toStdString();
    EXPECT_LT(activity, 0.8) << t.text(3, A).toStdString();
    EXPECT_NEAR(TextToNumber(t.text(3, Eff)), efficiency, 1e-4);   // the sample takes the standard's efficiency
    EXPECT_TRUE(t.text(2, 10).isEmpty() && t.text(4, 10).isEmpty());   // the beta standards are not counted here
}
