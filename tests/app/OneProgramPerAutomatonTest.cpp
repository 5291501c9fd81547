// Two programs against one orva-sim on a pseudo-terminal. While "orva-cz run-series" measures,
// every second program that would talk to the automaton, from the same program folder or from
// another folder whose port is the same device, is refused with exit 2 before it sends anything,
// and the series counts exactly what it counts alone.
#include "SeriesFolder.h"
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSysInfo>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

// Long enough for the second programs to start and be refused while the first still runs, also
// on a loaded machine: a 100-s count is 2 s of the automaton's fast clock, and the rest of the
// series after row 1's count began some 5 s.
constexpr int kRows = 2;
constexpr int kSeconds = 100;

} // namespace

TEST(OneProgramPerAutomaton, SecondProgramsAreRefusedWhileASeriesRuns)
{
    SeriesFolder f;
    ASSERT_TRUE(f.prepare(seriesScenario(), kRows, kSeconds));
    // Two other program folders whose "Com 1" is the same device (one for each second program
    // there, or they would meet at their own folder's lock).
    QTemporaryDir others;
    const QString other[2] = {others.filePath(QStringLiteral("a")), others.filePath(QStringLiteral("b"))};
    for (const QString &home : other) {
        ASSERT_EQ(orvaCz({"init-home", home, "--port", "1"}).code, 0);
        ASSERT_EQ(orvaCz({"map-port", "--home", home, "1", f.sim.path}).code, 0);
        ASSERT_EQ(orvaCz({"set-config", "--home", home, "Detector=1", "AdcChannels=256"}).code, 0);
    }

    QProcess first;
    first.start(QStringLiteral(ORVA_CZ_BINARY), f.args({"--result", "PRVNI"}));
    ASSERT_TRUE(first.waitForStarted(5000));
    QElapsedTimer waited;
    waited.start();
    bool counting = false;
    while (!counting && waited.elapsed() < kSeriesTimeoutMs && !first.waitForFinished(20))
        counting = PtySim::statusValue(f.sim.status(), "planchet") == 1 && PtySim::statusValue(f.sim.status(), "counting") == 1;
    ASSERT_TRUE(counting) << "row 1 was never counted: " << first.readAllStandardError().toStdString();

    const QString holder = QStringLiteral("ORVA-CZ (PID %1 on %2)").arg(first.processId()).arg(QSysInfo::machineHostName());
    const QString folderInUse = QStringLiteral("error: the program folder %1 is in use by %2\n").arg(f.home.path(), holder);
    const QString deviceInUse = QStringLiteral("error: the serial port Com 1 (%1) is in use by %2\n").arg(f.sim.path, holder);
    const std::pair<QStringList, QString> seconds[] = {
        {{"command", "--home", f.home.path(), "6"}, folderInUse},
        {{"run-series", f.input, "--method", "3", "--home", f.home.path()}, folderInUse},
        {{"command", "--home", other[0], "6"}, deviceInUse},
        {{"run-series", f.input, "--method", "3", "--home", other[1]}, deviceInUse},
    };
    std::vector<std::unique_ptr<QProcess>> running;
    for (const auto &[args, error] : seconds) {
        running.push_back(std::make_unique<QProcess>());
        running.back()->start(QStringLiteral(ORVA_CZ_BINARY), args);
    }
    for (size_t i = 0; i < running.size(); ++i) {
        QProcess &p = *running[i];
        const QString what = seconds[i].first.join(u' ');
        ASSERT_TRUE(p.waitForFinished(kSeriesTimeoutMs)) << what.toStdString();
        EXPECT_EQ(p.exitCode(), 2) << what.toStdString();
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(err.endsWith(seconds[i].second) && err.count(QStringLiteral("error:")) == 1)
            << what.toStdString() << ": " << err.toStdString();
        EXPECT_TRUE(p.readAllStandardOutput().isEmpty()) << what.toStdString();
    }
    ASSERT_EQ(first.state(), QProcess::Running) << "the series ended before the second programs were refused";

    ASSERT_TRUE(first.waitForFinished(kSeriesTimeoutMs));
    const CliRun r{first.exitCode(), first.readAllStandardOutput(), QString::fromUtf8(first.readAllStandardError())};
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(printedValue(r, "Measured"), QString::number(kRows));
    QString problem;
    const SampleTable t = SeriesFolder::read(QDir(f.home.path()).filePath(QStringLiteral("CSN_B/PRVNI.CSN")), &problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    for (int row = 1; row <= kRows; ++row)
        EXPECT_EQ(t.text(row, SeriesCount), QString::number(row * kSeconds)) << "row " << row;

    // Nothing of the second programs reached the automaton: no stop, no planchet moved twice.
    const QStringList heard = framesReceived(f.sim);
    EXPECT_FALSE(heard.contains(QStringLiteral("6"))) << heard.join(u'|').toStdString();
    EXPECT_EQ(heard.filter(QRegularExpression(QStringLiteral("^11[23] "))),
              QStringList({"112 0 0", "113 1 0", "113 2 0", "113 0 0"}))
        << heard.join(u'|').toStdString();
}
