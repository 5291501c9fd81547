// "orva-cz run-series" left alone: it never goes round in circles, a signal ends it in order
// whatever it is doing, a second one at once, and the settling wait takes its answer from the
// answers file. The built program against the orva-sim executable on a pseudo-terminal, with real
// signals; every wait here only bounds a failure.
#include "SeriesFolder.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

// QProcess and the pseudo-terminal want an application object.
class CoreApplication : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "test_run_series";
            static char *argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);
        }
    }
};
const auto *const kApplication = ::testing::AddGlobalTestEnvironment(new CoreApplication);

QString seriesFile(const SeriesFolder &f, const char *name)
{
    return QDir(f.home.path()).filePath(QStringLiteral("CSN_B/") + QString::fromLatin1(name));
}

// The series scenario with a proportional detector, whose voltage the run lets settle.
QByteArray proportionalScenario(const QByteArray &extra = {})
{
    return seriesScenario(extra).replace("detector 1\n", "detector 2\n");
}

bool prepareProportional(SeriesFolder &f, int rows, const QByteArray &extra = {})
{
    return f.prepare(proportionalScenario(extra), rows, 1)
        && orvaCz({"set-config", "--home", f.home.path(), "Detector=2"}).code == 0;
}

QString writeAnswers(const SeriesFolder &f, const QByteArray &rules)
{
    const QString path = f.home.filePath(QStringLiteral("odpovedi.txt"));
    return writeFileAtomically(path, rules) ? path : QString();
}

// Runs the command in the background; 'until' is asked about its stderr so far.
struct Background {
    QProcess p;
    QString err;
    explicit Background(const QStringList &args) { p.start(QStringLiteral(ORVA_CZ_BINARY), args); }
    bool waitFor(const std::function<bool()> &until, int ms = kSeriesTimeoutMs)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            err += QString::fromUtf8(p.readAllStandardError());
            if (until())
                return true;
            if (p.state() == QProcess::NotRunning)
                return until();
            p.waitForReadyRead(20);
        }
        return false;
    }
    CliRun finish(int ms = kSeriesTimeoutMs)
    {
        p.waitForFinished(ms);
        err += QString::fromUtf8(p.readAllStandardError());
        return {p.exitCode(), p.readAllStandardOutput(), err};
    }
};

} // namespace

// "stanovení VN => Ne" with no plateau file to choose: the voltage question, the file dialog and
// "Chcete opakovat tento krok ? => Ano" would go round for ever. The third same answer with nothing
// measured ends the run as failed, with one line saying why and nothing written.
TEST(UnattendedRunSeries, TheSameQuestionAnsweredAgainAndAgainEndsTheRun)
{
    SeriesFolder f;
    ASSERT_TRUE(f.prepare(seriesScenario(), 2, 1));
    const QString answers = writeAnswers(f, "stanovení VN => Ne\n");
    const CliRun r = orvaCz(f.args({"--result", "KRUH", "--answers", answers}), kSeriesTimeoutMs);
    EXPECT_EQ(r.code, 3) << r.err.toStdString();
    const QStringList lines = r.err.split(u'\n', Qt::SkipEmptyParts);
    EXPECT_LT(lines.size(), 40) << r.err.toStdString();
    const QStringList errors = lines.filter(QRegularExpression(QStringLiteral("^error: ")));
    ASSERT_EQ(errors.size(), 1) << r.err.toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("three times"))) << errors[0].toStdString();
    EXPECT_EQ(printedValue(r, "ResultFile"), QString()) << "nothing was written";
    EXPECT_FALSE(QFile::exists(seriesFile(f, "KRUH.CSN")));
    EXPECT_EQ(printedValue(r, "Measured"), "0");
    EXPECT_EQ(printedValue(r, "RunState"), "2");
    EXPECT_TRUE(framesReceived(f.sim).filter(QRegularExpression(QStringLiteral("^113 [1-9]"))).isEmpty());
}

// SIGTERM during the ten-minute settling of a proportional detector's voltage ends the run at once
// and in order: nothing is measured, the planchet goes back, nothing was written, exit 3.
TEST(UnattendedRunSeries, ASignalEndsTheSettlingWait)
{
    SeriesFolder f;
    ASSERT_TRUE(prepareProportional(f, 2));
    Background run(f.args({"--result", "USTALENI"}));
    ASSERT_TRUE(run.waitFor([&] { return run.err.contains(QStringLiteral("[Ustalování VN na proporcionálním detektoru]")); }))
        << run.err.toStdString();
    QElapsedTimer ended;
    ended.start();
    run.p.terminate();
    const CliRun r = run.finish();
    EXPECT_LT(ended.elapsed(), 30000);
    EXPECT_EQ(r.code, 3) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("[signal] => Stop měření")));
    EXPECT_EQ(printedValue(r, "ResultFile"), QString());
    EXPECT_EQ(printedValue(r, "RunState"), "2");
    const QStringList heard = framesReceived(f.sim);
    EXPECT_TRUE(heard.filter(QRegularExpression(QStringLiteral("^113 [1-9]"))).isEmpty()) << heard.join(u'|').toStdString();
    ASSERT_FALSE(heard.isEmpty());
    EXPECT_EQ(heard.back(), "113 0 0");
}

// The settling wait answered from the answers file ("Zrušit čekání", as its button): the series
// goes on at once and runs to its end. Spectrum files that cannot be written are said once on
// stderr, and the result file is printed because it was written.
TEST(UnattendedRunSeries, TheSettlingWaitIsAnsweredFromTheAnswersFile)
{
    SeriesFolder f;
    ASSERT_TRUE(prepareProportional(f, 3));
    ASSERT_EQ(orvaCz({"set-config", "--home", f.home.path(), "SaveSpectra=-1"}).code, 0);
    for (const char *spectrum : {"CSN_B/HOTOVO_02.SPK", "CSN_B/HOTOVO_03.SPK"})
        ASSERT_TRUE(QDir().mkpath(f.home.filePath(QString::fromLatin1(spectrum))));
    const QString answers = writeAnswers(f, "ustaluje => Zrušit čekání\n");
    const CliRun r = orvaCz(f.args({"--result", "HOTOVO", "--answers", answers}), kSeriesTimeoutMs);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("[Ustalování VN na proporcionálním detektoru] Čekejte prosím, vysoké napětí "
                                              "se ustaluje")));
    EXPECT_TRUE(r.err.contains(QStringLiteral(" => Zrušit čekání\n")));
    EXPECT_EQ(r.err.count(QStringLiteral("[Spektrum nebylo uloženo]")), 1) << r.err.toStdString();
    EXPECT_EQ(printedValue(r, "ResultFile"), seriesFile(f, "HOTOVO.CSN"));
    EXPECT_EQ(printedValue(r, "Measured"), "3");
    EXPECT_EQ(printedValue(r, "RunState"), "0");
}

// The first SIGTERM while a planchet moves (and its status byte never comes) waits for the move,
// which may take minutes; a second one abandons the run at once: row 1 stays measured, row 2 is
// marked interrupted, the table is saved, exit 3.
TEST(UnattendedRunSeries, ASecondSignalAbandonsTheRunAtOnce)
{
    SeriesFolder f;
    // The initialisation and row 1's move pass; row 2's move never reports.
    ASSERT_TRUE(f.prepare(seriesScenario("fault no-status skip 2 x1\n"), 3, 1));
    Background run(f.args({"--result", "DVAKRAT"}));
    ASSERT_TRUE(run.waitFor([&] { return !f.sim.status().contains(QStringLiteral("no-status")); })) << run.err.toStdString();
    run.p.terminate();
    ASSERT_TRUE(run.waitFor([&] { return run.err.contains(QStringLiteral("[signal] => Stop měření")); })) << run.err.toStdString();
    // The move holds the line: the first signal waits for it.
    QThread::msleep(300);
    EXPECT_EQ(run.p.state(), QProcess::Running);
    QElapsedTimer ended;
    ended.start();
    run.p.terminate();
    const CliRun r = run.finish();
    EXPECT_LT(ended.elapsed(), 30000) << "abandoned at once, not after the move's bound";
    EXPECT_EQ(r.code, 3) << r.err.toStdString();
    EXPECT_EQ(printedValue(r, "ResultFile"), seriesFile(f, "DVAKRAT.CSN"));
    EXPECT_EQ(printedValue(r, "Measured"), "1");
    EXPECT_EQ(printedValue(r, "RunState"), "2");
    QString problem;
    const SampleTable t = SeriesFolder::read(seriesFile(f, "DVAKRAT.CSN"), &problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_EQ(t.text(1, SeriesCount), "1");
    EXPECT_TRUE(t.text(2, 3).startsWith(QStringLiteral("POZOR, měření přerušeno"))) << t.text(2, 3).toStdString();
    EXPECT_EQ(t.text(2, SeriesCount), "");
    EXPECT_EQ(t.text(3, SeriesCount), "") << "nothing measured after the signal";
}
