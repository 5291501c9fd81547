// SIGKILL at many points of a series run by "orva-cz run-series" against the orva-sim executable:
// after every kill each file on disk with a real name parses, the result file holds every row the
// run had completed, with its spectrum file and a journal that agrees with it, and AUTOMAT.CFG
// reads as start-up reads it.
//
// The kill points are spread over the frames the automaton hears from the first planchet move to
// the end of a series (as a completed run counted them), each a little later than its frame by a
// varying delay, so that they fall into counts, transfers and saves. ORVA_KILL_POINTS sets how many
// (default 5, about half a minute); scripts/kill-test.sh runs a long version.
#include "ConfigFile.h"
#include "Journal.h"
#include "SeriesFolder.h"
#include "SpectrumFile.h"
#include "TextCodec.h"
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

constexpr int kRows = 3;

int killPoints()
{
    const int n = qEnvironmentVariableIntValue("ORVA_KILL_POINTS");
    return n > 0 ? n : 5;
}

// The planchets the run moved to, in order, from its .KOM log (a line cut by the kill is skipped).
QList<int> movesLogged(const QString &logPath)
{
    QList<int> moves;
    QByteArray bytes;
    if (!readWholeFile(logPath, kTestFileLimit, bytes))
        return moves;
    const QString prefix = QStringLiteral("PC -> AUTOMAT :113 ");
    for (const QString &line : fromCp1250(bytes).split(u'\n'))
        if (line.startsWith(prefix) && line.endsWith(u'\r'))
            moves << line.mid(prefix.size()).section(u' ', 0, 0).toInt();
    return moves;
}

// Each row is saved before the move to the next planchet, the last one before the planchet goes
// back: every planchet moved to before a later move is a completed row.
int rowsCompleted(const QList<int> &moves)
{
    int completed = 0;
    for (qsizetype i = 0; i + 1 < moves.size(); ++i)
        if (moves[i] > 0 && moves[i + 1] != moves[i])
            completed = std::max(completed, moves[i]);
    return completed;
}

// The frames the automaton has heard so far.
long framesHeard(PtySim &sim) { return PtySim::statusValue(sim.status(), QStringLiteral("frames")); }

struct AfterKill {
    int completed = 0;       // rows the run had completed
    int temporaryCopies = 0;
};

// Everything on disk after a kill of the run that wrote 'name' (CSN_B/name.CSN).
AfterKill checkDisk(const SeriesFolder &f, const QString &name)
{
    AfterKill out;
    const QDir home(f.home.path());
    TestContext t;
    t.ctx.home = home.path();
    const ConfigResult cfg = readConfig(t.ctx, ConfigOptions{false});
    EXPECT_TRUE(cfg.ok() && cfg.problems.isEmpty()) << cfg.message.toStdString() << cfg.problems.join(' ').toStdString();

    QDirIterator it(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        SCOPED_TRACE(file.filePath().toStdString());
        if (file.fileName().contains(QLatin1String(".~orva"))) {
            ++out.temporaryCopies;   // a copy under its temporary name: start-up clears it
            continue;
        }
        const QString suffix = file.suffix().toUpper();
        if (suffix == QLatin1String("CSN")) {
            QString problem;
            SeriesFolder::read(file.filePath(), &problem);
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        } else if (suffix == QLatin1String("SPK")) {
            QByteArray bytes;
            EXPECT_TRUE(readWholeFile(file.filePath(), kTestFileLimit, bytes));
            EXPECT_EQ(bytes.size(), SpectrumFileSize);
            EXPECT_TRUE(readSpectrumRecord(bytes).has_value());
        } else if (file.fileName().compare(QLatin1String("automat.pro"), Qt::CaseInsensitive) == 0) {
            QByteArray bytes;
            EXPECT_TRUE(readWholeFile(file.filePath(), kTestFileLimit, bytes));
            EXPECT_EQ(fromCp1250(bytes).trimmed(), f.input);
        }
    }

    const QString result = home.filePath(QStringLiteral("CSN_B/") + name + QStringLiteral(".CSN"));
    // The journal holds its chain and agrees with the result file: what its last line wrote, or
    // what that line found when the kill fell before the rename.
    const journal::Verification chain = journal::verify(home.path());
    EXPECT_TRUE(chain.ok()) << chain.brokenLine;
    const journal::FileState journalled = journal::fileState(home.path(), result);
    EXPECT_NE(journalled.match, journal::FileMatch::ChangedOutside);
    EXPECT_TRUE(journalled.gaps.isEmpty());
    out.completed = rowsCompleted(movesLogged(home.filePath(QStringLiteral("CSN_B/") + name + QStringLiteral(".KOM"))));
    if (out.completed > 0) {
        QString problem;
        const SampleTable table = SeriesFolder::read(result, &problem);
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        for (int r = 1; r <= out.completed && r < table.rowCount(); ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(table.text(r, SeriesCount), QString::number(r)) << "a completed row lost its counts";
            EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral("CSN_B/%1_%2.SPK").arg(name).arg(r, 2, 10, QLatin1Char('0')))));
        }
        EXPECT_GE(table.rowCount(), out.completed + 1);
    }
    return out;
}

} // namespace

TEST(CrashSafety, KilledAtManyPointsOfASeriesEveryFileStaysWhole)
{
    SeriesFolder f;
    ASSERT_TRUE(f.prepare(seriesScenario(), kRows, 1));
    ASSERT_EQ(orvaCz({"set-config", "--home", f.home.path(), "SaveSpectra=-1"}).code, 0);

    // A completed run: the frames from its first planchet move to its end.
    const long before = framesHeard(f.sim);
    const CliRun full = orvaCz(f.args({"--result", "CELA"}), kSeriesTimeoutMs);
    ASSERT_EQ(full.code, 0) << full.err.toStdString();
    ASSERT_EQ(printedValue(full, "Measured"), QString::number(kRows));
    const long after = framesHeard(f.sim);
    QStringList frames;
    for (const QString &l : f.sim.control("transcript"))
        if (l.startsWith(QLatin1String("> ")) || l.startsWith(QLatin1String("?> ")))
            frames << l.section(u' ', 1);
    ASSERT_EQ(frames.size(), after);
    const long firstMove = frames.indexOf(QStringLiteral("113 1 0"), before) - before;
    ASSERT_GT(firstMove, 0);
    const long span = after - before - firstMove;
    EXPECT_EQ(checkDisk(f, "CELA").completed, kRows);

    const int points = killPoints();
    int killed = 0, finished = 0, copiesSeen = 0;
    QList<int> completedAt;
    for (int i = 0; i < points; ++i) {
        const QString name = QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0'));
        SCOPED_TRACE(name.toStdString());
        const long start = framesHeard(f.sim);
        // The last point is the planchet's return: the final evaluation and save come after it.
        const long target = start + firstMove + span * (i + 1) / points;
        const int delayMs = (i * 37) % 120;
        QProcess p;
        p.start(QStringLiteral(ORVA_CZ_BINARY), f.args({"--result", name}));
        ASSERT_TRUE(p.waitForStarted(5000));
        QElapsedTimer waited;
        waited.start();
        while (framesHeard(f.sim) < target && waited.elapsed() < kSeriesTimeoutMs && !p.waitForFinished(2)) {
        }
        if (p.state() == QProcess::Running && !p.waitForFinished(delayMs)) {
            p.kill();   // SIGKILL
            ++killed;
        } else {
            ++finished;
        }
        ASSERT_TRUE(p.state() == QProcess::NotRunning || p.waitForFinished(kSeriesTimeoutMs));
        const AfterKill a = checkDisk(f, name);
        completedAt << a.completed;
        copiesSeen += a.temporaryCopies;
        // Wait for the automaton to finish what the kill left running, so that the next run starts
        // on a quiet line.
        waited.restart();
        while (PtySim::statusValue(f.sim.status(), QStringLiteral("counting")) == 1 && waited.elapsed() < 10000)
            QThread::msleep(10);
        if (HasFatalFailure())
            return;
    }
    std::printf("[ kill points ] %d of %d killed (the others had ended); rows completed at the kills: ",
                killed, points);
    for (int c : completedAt)
        std::printf("%d ", c);
    std::printf("; temporary copies seen: %d\n", copiesSeen);
    RecordProperty("kill_points", killed);
    EXPECT_GE(killed, points - 1);
}
