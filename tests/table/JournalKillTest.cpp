// SIGKILL during saves: a child process saves a result file through the program's own save in a
// loop and is killed at points spread over a few saves. After every kill the journal's chain holds
// (a torn end at most), the file reads whole and agrees with the journal: it is what the file's
// last line wrote, or, when the kill fell between the line and the rename, what that line found;
// never anything else, and no save is missing from the chain of the file's hashes.
// ORVA_KILL_POINTS sets how many (default 20).
#include "Fakes.h"
#include "Files.h"
#include "Journal.h"
#include "ResultFiles.h"
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace orva;

namespace {

int killPoints()
{
    const int n = qEnvironmentVariableIntValue("ORVA_KILL_POINTS");
    return n > 0 ? n : 20;
}

TEST(JournalKill, AfterAKillDuringASaveTheJournalAndTheFileAgree)
{
    QTemporaryDir home;
    const QString path = QDir(home.path()).filePath("CSN_B/K.CSN");
    int matches = 0, interrupted = 0;
    for (int i = 0; i < killPoints(); ++i) {
        SCOPED_TRACE(i);
        QProcess p;
        p.start(QStringLiteral(JOURNAL_SAVER), {home.path()});
        ASSERT_TRUE(p.waitForStarted(5000));
        ASSERT_TRUE(p.waitForReadyRead(10000));
        ASSERT_EQ(p.readLine().trimmed(), "ready");
        QThread::usleep(1000 * ((i * 7) % 23) + 200 * i);
        p.kill();   // SIGKILL
        ASSERT_TRUE(p.waitForFinished(5000));
        ASSERT_EQ(p.exitStatus(), QProcess::CrashExit) << "it saves until it is killed";

        const journal::Verification chain = journal::verify(home.path());
        ASSERT_TRUE(chain.ok()) << chain.brokenLine;
        const journal::FileState st = journal::fileState(home.path(), path);
        if (st.lines.empty()) {   // killed before the first line
            EXPECT_FALSE(QFileInfo::exists(path));
            continue;
        }
        EXPECT_TRUE(st.gaps.isEmpty());
        ASSERT_NE(st.match, journal::FileMatch::ChangedOutside);
        // Matches: the last line's write is done; Interrupted: the kill fell between that line and
        // the rename, and the file is what the line found (its copy goes with the process where the
        // system keeps it unnamed until the rename).
        ++(st.match == journal::FileMatch::Matches ? matches : interrupted);
        if (QFileInfo::exists(path)) {
            QByteArray bytes;
            ASSERT_TRUE(readWholeFile(path, test::kTestFileLimit, bytes));
            SampleTable t;
            EXPECT_TRUE(readResultBytes(MethodAlpha5, bytes, t).ok()) << "the file reads whole";
        }
    }
    std::printf("[ kill points ] the file matched its last line %d times, the last write was cut before "
                "its rename %d times\n", matches, interrupted);
}

} // namespace
