// "orva-cz run-series" against the orva-sim executable on a pseudo-terminal: the program's own
// start-up, the method window offscreen, the run and the link over a real serial line, as a
// laboratory runs a series unattended. Waits here only bound a failure; nothing sleeps.
#include "SeriesFolder.h"
#include "TextCodec.h"
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

QString seriesFile(const SeriesFolder &f, const char *name)
{
    return QDir(f.home.path()).filePath(QStringLiteral("CSN_B/") + QString::fromLatin1(name));
}

} // namespace

// Three faults in one series: planchet 2 is missing (its row is marked and the series goes on),
// row 3's data block comes with four stray bytes before it (taken at once, counted right), and
// the lid is open at row 4's start (the series ends in order). Exit 3, the answers file answers
// the overwrite question, and the result file holds what was measured and nothing else.
TEST(RunSeries, ThreeFaultsInOneSeriesOverThePseudoTerminal)
{
    SeriesFolder f;
    // Faults count their occasions from the start: the mechanics initialisation and planchet 1
    // pass; the blocks of the start-up's detector check, of the start's test count and of row 1
    // pass; the starts of those and of row 3 pass.
    ASSERT_TRUE(f.prepare(seriesScenario("fault mechanics 0x40 skip 2 x1\n"
                                         "fault block-long 4 skip 3 x1\n"
                                         "fault lid-open skip 4 x1\n"),
                          5, 1));
    // An earlier result of the same name: the answers file lets it be replaced.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(seriesFile(f, "SERIE.CSN")).path()));
    ASSERT_TRUE(writeFileAtomically(seriesFile(f, "SERIE.CSN"), seriesTable(1, 1)));
    const QString answers = f.home.filePath("odpovedi.txt");
    ASSERT_TRUE(writeFileAtomically(answers, "# an earlier result is replaced\nPŘEPSAT => Ano\nstanovení VN => Ano\n"));

    const CliRun r = orvaCz(f.args({"--result", "SERIE", "--answers", answers}), kSeriesTimeoutMs);

    EXPECT_EQ(r.code, 3) << r.err.toStdString();
    EXPECT_EQ(printedValue(r, "ResultFile"), seriesFile(f, "SERIE.CSN"));
    EXPECT_EQ(printedValue(r, "Rows"), "5");
    EXPECT_EQ(printedValue(r, "Measured"), "2");
    EXPECT_EQ(printedValue(r, "RunState"), "2") << "the series ended early";
    for (const char *line : {"[Načtení dat programu a výsledků měření] => ",
                             "[Jméno souboru] Zadej jméno souboru, do kterého se budou ukládat výsledky => SERIE\n",
                             "[Pozor ...] Soubor s tímto jménem již existuje. Chcete jej přepsat ? => Ano\n",
                             "[Pozor...] Je otevřené víko, měření nebylo nastartováno!\n"})
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(line))) << line << "\n" << r.err.toStdString();

    QString problem;
    const SampleTable t = SeriesFolder::read(seriesFile(f, "SERIE.CSN"), &problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    ASSERT_EQ(t.rowCount(), 6);
    EXPECT_EQ(t.text(1, SeriesCount), "1");                  // planchet 1: 1 count per second, 1 s
    EXPECT_EQ(t.text(2, 1), "Er");
    EXPECT_EQ(t.text(2, SeriesCount), "") << "a missing planchet has no counts";
    EXPECT_EQ(t.text(3, SeriesCount), "3");                  // the block with stray bytes, counted right
    EXPECT_TRUE(t.text(4, 3).startsWith(QStringLiteral("POZOR, měření přerušeno"))) << t.text(4, 3).toStdString();
    EXPECT_EQ(t.text(4, SeriesCount), "");
    EXPECT_EQ(t.text(5, SeriesCount), "") << "nothing measured after the series ended";
    EXPECT_EQ(t.text(5, 3), "");

    const QStringList heard = framesReceived(f.sim);
    ASSERT_FALSE(heard.isEmpty());
    EXPECT_EQ(heard.back(), "113 0 0") << "the planchet goes back";
    EXPECT_FALSE(heard.contains("113 5 0"));
}

// SIGTERM in the middle of row 2's count acts as "Stop měření": the count is stopped, the planchet
// goes back, row 1 stays measured and row 2 is marked interrupted in the saved table; exit 3.
TEST(RunSeries, SigtermStopsTheSeriesInOrder)
{
    SeriesFolder f;
    ASSERT_TRUE(f.prepare(seriesScenario(), 4, 50));   // 50 s: 1 s of the automaton's fast clock
    QProcess p;
    p.start(QStringLiteral(ORVA_CZ_BINARY), f.args({"--result", "STOP"}));
    ASSERT_TRUE(p.waitForStarted(5000));
    QElapsedTimer waited;
    waited.start();
    bool counting = false;
    while (!counting && waited.elapsed() < kSeriesTimeoutMs && !p.waitForFinished(20)) {
        const QString s = f.sim.status();
        counting = PtySim::statusValue(s, "planchet") == 2 && PtySim::statusValue(s, "counting") == 1;
    }
    ASSERT_TRUE(counting) << "row 2 was never counted: " << p.readAllStandardError().toStdString();
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(kSeriesTimeoutMs));
    const CliRun r{p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};

    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(r.code, 3) << r.err.toStdString();
    EXPECT_EQ(printedValue(r, "ResultFile"), seriesFile(f, "STOP.CSN"));
    EXPECT_EQ(printedValue(r, "Measured"), "1");
    QString problem;
    const SampleTable t = SeriesFolder::read(seriesFile(f, "STOP.CSN"), &problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_EQ(t.text(1, SeriesCount), "50");
    EXPECT_TRUE(t.text(2, 3).startsWith(QStringLiteral("POZOR, měření přerušeno"))) << t.text(2, 3).toStdString();
    EXPECT_EQ(t.text(2, SeriesCount), "");
    EXPECT_EQ(t.text(3, SeriesCount), "");
    const QStringList heard = framesReceived(f.sim);
    const qsizetype stop = heard.lastIndexOf("6");
    ASSERT_GE(stop, 0) << heard.join(u'|').toStdString();
    EXPECT_EQ(heard.mid(stop), QStringList({"6", "113 0 0"}));
}

// What is refused before anything is measured: usage, an unknown method, a missing table, an
// answers file with a line that is no rule, a table the method's window cannot load, a result name
// the window refuses.
TEST(RunSeries, UsageAndFileErrorsExitTwoBeforeAnythingIsMeasured)
{
    SeriesFolder f;
    ASSERT_TRUE(f.prepare(seriesScenario(), 2, 1));
    const QString bad = f.home.filePath("bad.txt");
    ASSERT_TRUE(writeFileAtomically(bad, "přepsat Ano\n"));
    const QString notATable = f.home.filePath("prazdny.csn");
    ASSERT_TRUE(writeFileAtomically(notATable, "nothing\r\n"));
    const QString home = f.home.path();
    const QStringList refused[] = {
        {"run-series", f.input, "--home", home},                                    // no method
        {"run-series", "--method", "3", "--home", home},                            // no table
        {"run-series", f.input, "--method", "3", "--home", home, "--result"},       // a name missing
        {"run-series", f.input, "--method", "4", "--home", home},                   // no such method
        {"run-series", f.input + ".missing", "--method", "3", "--home", home},
        {"run-series", f.input, "--method", "3", "--home", home, "--answers", bad},
        {"run-series", notATable, "--method", "3", "--home", home},
        {"run-series", f.input, "--method", "3", "--home", home, "--result", "A\x01" "B"},   // a control character
    };
    for (const QStringList &args : refused) {
        const CliRun r = orvaCz(args, kSeriesTimeoutMs);
        EXPECT_EQ(r.code, 2) << args.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << args.join(' ').toStdString();
    }
    // The start-up's link test and detector check have run, but no planchet was moved.
    EXPECT_TRUE(framesReceived(f.sim).filter(QRegularExpression("^11[23] ")).isEmpty());
}
