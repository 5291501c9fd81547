// The program folder's lock file: one holder at a time (also two in one process), a lock of a
// program that no longer runs taken over and named, one from another computer respected.
#include "LockFile.h"
#include "Files.h"
#include "GoneProcess.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

TEST(LockFile, OneHolderAtATimeAlsoWithinOneProcess)
{
    QTemporaryDir dir;
    const QString path = folderLockPath(dir.path());
    EXPECT_EQ(QFileInfo(path).fileName(), "ORVA-CZ.LOCK");
    LockFile first, second;
    EXPECT_EQ(first.acquire(path).result, LockResult::Taken);
    EXPECT_EQ(first.acquire(path).result, LockResult::Taken) << "its own holder takes it again at once";

    const LockOutcome refused = second.acquire(path);
    EXPECT_EQ(refused.result, LockResult::InUse);
    EXPECT_EQ(refused.holder.pid, QCoreApplication::applicationPid());
    EXPECT_EQ(refused.holder.host, QSysInfo::machineHostName());
    EXPECT_FALSE(second.held());

    first.release();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(second.acquire(path).result, LockResult::Taken);
    EXPECT_EQ(first.acquire(path).result, LockResult::InUse);
}

// A lock whose program is gone is taken over and names that program; the same lock written on
// another computer (a folder on a shared drive) is respected, however old.
TEST(LockFile, StaleLockOfAGoneProgramIsTakenOverButNotOneOfAnotherComputer)
{
    const qint64 gone = goneProcess();
    struct Case {
        const char *name;
        QByteArray host;
        LockResult expected;
        QString holderHost;
    };
    const Case cases[] = {
        {"this computer", {}, LockResult::TakenOver, QSysInfo::machineHostName()},
        {"another computer", "lab-pc-2", LockResult::InUse, QStringLiteral("lab-pc-2")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = folderLockPath(dir.path());
        ASSERT_FALSE(qtLockFileOf(gone, c.host).isEmpty());
        ASSERT_TRUE(writeFileAtomically(path, qtLockFileOf(gone, c.host)));
        LockFile lock;
        const LockOutcome o = lock.acquire(path);
        EXPECT_EQ(o.result, c.expected);
        EXPECT_EQ(o.holder.pid, gone);
        EXPECT_EQ(o.holder.host, c.holderHost);
        EXPECT_EQ(lock.held(), c.expected == LockResult::TakenOver);
    }
}

TEST(LockFile, AFolderThatIsNotThereIsAFailureNotALock)
{
    QTemporaryDir dir;
    LockFile lock;
    const LockOutcome o = lock.acquire(folderLockPath(dir.filePath(QStringLiteral("missing"))));
    EXPECT_EQ(o.result, LockResult::Failed);
    EXPECT_TRUE(o.refused());
    EXPECT_FALSE(o.error.isEmpty());
}
