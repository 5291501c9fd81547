// Bounded reads, atomic writes under a failing disk, and the copies a killed program leaves.
#include "FileFaults.h"
#include "Files.h"
#include "StaleCopies.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace orva;

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

void writeAt(const QString &path, const QByteArray &bytes, const QDateTime &when)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

} // namespace

TEST(BoundedRead, RefusesWhatIsNoRegularFileOrLargerThanItsFormat)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    ASSERT_TRUE(d.mkdir("folder"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(d.filePath("pipe")).constData(), 0600), 0);   // opening it would block
    ASSERT_TRUE(QFile::link("/dev/zero", d.filePath("zero")));                          // endless bytes
    QFile big(d.filePath("big"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(101));
    big.close();
    QFile fits(d.filePath("fits"));
    ASSERT_TRUE(fits.open(QIODevice::WriteOnly));
    fits.write(QByteArray(100, 'x'));
    fits.close();

    struct Case {
        const char *name;
        const char *says;   // part of the message; empty: read
    };
    const Case cases[] = {{"folder", "není soubor"}, {"pipe", "není soubor"}, {"zero", "není soubor"},
                          {"big", "má 101 bajtů, jeho formát jich připouští nejvýše 100"}, {"fits", ""}};
    for (const Case &c : cases) {
        QByteArray bytes("old");
        QString error;
        const bool ok = readWholeFile(d.filePath(c.name), 100, bytes, &error);
        EXPECT_EQ(ok, *c.says == 0) << c.name;
        if (*c.says) {
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << c.name << ": " << error.toStdString();
            EXPECT_TRUE(error.contains(c.name)) << "names the file: " << error.toStdString();
            EXPECT_EQ(bytes, QByteArray("old")) << c.name;
        } else {
            EXPECT_EQ(bytes.size(), 100);
        }
    }
    QByteArray none;
    QString error;
    EXPECT_FALSE(readWholeFile(d.filePath("missing"), 100, none, &error));
    EXPECT_FALSE(error.isEmpty());
}

// A save that cannot be written fails with its reason, leaves the previous file whole and leaves
// no copy behind: on a full disk (writes fail past a size) and in a folder that refuses new files.
TEST(AtomicWrite, FailingDiskKeepsThePreviousFileWhole)
{
    for (const test::FileFault fault : {test::FileFault::DiskFull, test::FileFault::ReadOnlyFolder}) {
        SCOPED_TRACE(test::faultName(fault));
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath("TABLE.BET");
        ASSERT_TRUE(writeFileAtomically(path, "previous contents\r\n"));
        QString error;
        bool ok = true;
        {
            test::FileFaultScope scope(fault, dir.path());
            if (!scope.active())
                GTEST_SKIP() << scope.why();
            ok = writeFileAtomically(path, QByteArray(4096, 'n'), &error);
        }
        EXPECT_FALSE(ok);
        EXPECT_TRUE(error.contains("TABLE.BET")) << error.toStdString();
        EXPECT_EQ(contents(path), QByteArray("previous contents\r\n"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"TABLE.BET"});
    }
}

TEST(AtomicWrite, NeverReplacesAFolderAndLeavesNoCopy)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    ASSERT_TRUE(d.mkdir("X.TXT"));
    QString error;
    EXPECT_FALSE(writeFileAtomically(d.filePath("X.TXT"), "x", &error));
    EXPECT_TRUE(QFileInfo(d.filePath("X.TXT")).isDir());
    EXPECT_TRUE(error.contains("X.TXT"));
    ASSERT_TRUE(writeFileAtomically(d.filePath("Y.TXT"), "y"));
    EXPECT_EQ(d.entryList(QDir::Files | QDir::Hidden), QStringList{"Y.TXT"});
}

// What a kill between writing the copy and the rename leaves: a copy newer than its real file
// (the newest data) is kept under a recovery name, an older or an empty one is removed, and
// nothing that is not the program's own copy is touched.
TEST(StaleCopies, KeepsTheNewerRemovesTheOlderTouchesNothingElse)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-3600);
    writeAt(d.filePath("A.BET"), "saved", t0);
    writeAt(d.filePath("A.BET.~orvaQwErTy"), "newer", t0.addSecs(60));   // killed at the rename
    writeAt(d.filePath("B.BET"), "saved", t0);
    writeAt(d.filePath("B.BET.~orvaAsDfGh"), "older", t0.addSecs(-60));  // left by an earlier kill
    writeAt(d.filePath("C.ABM.~orvaZxCvBn"), "only copy", t0);           // its real file is gone
    writeAt(d.filePath("C_obnova.ABM"), "an earlier recovery", t0);
    writeAt(d.filePath("D.CSN"), "saved", t0);
    writeAt(d.filePath("D.CSN.~orvaPoIuYt"), "", t0.addSecs(60));        // killed before its bytes were written
    const QStringList strangers = {"A.BET.zaloha", "A.BET.~orvaQwE", "A.BET~orvaQwErTy", "notes.txt"};
    for (const QString &s : strangers)
        writeAt(d.filePath(s), "user's", t0.addSecs(120));

    const StaleCopies c = clearStaleCopies(dir.path());
    EXPECT_EQ(c.kept, (QStringList{"A.BET.~orvaQwErTy -> A_obnova.BET", "C.ABM.~orvaZxCvBn -> C_obnova2.ABM"}));
    EXPECT_EQ(c.removed, (QStringList{"B.BET.~orvaAsDfGh", "D.CSN.~orvaPoIuYt"}));
    EXPECT_TRUE(c.failed.isEmpty());
    EXPECT_EQ(contents(d.filePath("A_obnova.BET")), QByteArray("newer"));
    EXPECT_EQ(contents(d.filePath("A.BET")), QByteArray("saved"));
    EXPECT_EQ(contents(d.filePath("C_obnova2.ABM")), QByteArray("only copy"));
    for (const QString &s : strangers)
        EXPECT_EQ(contents(d.filePath(s)), QByteArray("user's")) << s.toStdString();
    QStringList left = QStringList{"A.BET", "A_obnova.BET", "B.BET", "C_obnova.ABM", "C_obnova2.ABM", "D.CSN"} + strangers;
    left.sort();
    EXPECT_EQ(d.entryList(QDir::Files, QDir::Name), left);
    EXPECT_TRUE(clearStaleCopies(dir.path()).empty());
}
