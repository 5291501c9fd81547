// The headless commands and the program folder's lock: those that write into the folder or talk to
// the automaton are refused while another program holds it ("error: ...", exit 2, nothing
// written); those that only read go on; a lock left by a program that ended is taken over with a
// note. The other program is this test process, holding the lock.
#include "CliRun.h"
#include "Files.h"
#include "GoneProcess.h"
#include "LockFile.h"
#include "SeriesFolder.h"
#include <QCoreApplication>
#include <QDirIterator>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

// Every file under a folder with its bytes.
QMap<QString, QByteArray> contents(const QString &folder)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QByteArray bytes;
        readWholeFile(path, kTestFileLimit, bytes);
        out.insert(QDir(folder).relativeFilePath(path), bytes);
    }
    return out;
}

} // namespace

TEST(ProgramLockCommands, WhatWritesOrTalksIsRefusedOnAFolderInUseWhatReadsGoesOn)
{
    QTemporaryDir tmp;
    const QString home = tmp.filePath(QStringLiteral("home"));
    ASSERT_EQ(orvaCz({"init-home", home}).code, 0);   // port 0: "command" runs the demonstration
    const QString table = tmp.filePath(QStringLiteral("vstup.csn"));
    ASSERT_TRUE(writeFileAtomically(table, seriesTable(2, 1)));
    const QString spectrum = tmp.filePath(QStringLiteral("SERIE_01.SPK"));
    ASSERT_TRUE(writeFileAtomically(spectrum, QByteArray(20498, '\0')));
    const QString block1024 = tmp.filePath(QStringLiteral("blok1024.bin")), block256 = tmp.filePath(QStringLiteral("blok256.bin"));
    ASSERT_TRUE(writeFileAtomically(block1024, QByteArray(16396, '\0')));
    ASSERT_TRUE(writeFileAtomically(block256, QByteArray(1036, '\0')));
    const QString out = tmp.filePath(QStringLiteral("out"));

    LockFile other;
    ASSERT_EQ(other.acquire(folderLockPath(home)).result, LockResult::Taken);
    const QMap<QString, QByteArray> before = contents(home);
    const QString refusal = QStringLiteral("error: the program folder %1 is in use by ORVA-CZ (PID %2 on %3)\n")
                                .arg(home).arg(QCoreApplication::applicationPid()).arg(QSysInfo::machineHostName());

    const QStringList refused[] = {
        {"init-home", home},
        {"map-port", "--home", home, "1", "/dev/ttyUSB0"},
        {"set-config", "--home", home, "UpsMinutes=5"},
        {"command", "--home", home, "6"},
        {"run-series", table, "--method", "3", "--home", home},
        {"evaluate", table, "--method", "3", "--home", home, "--out", out + ".csn"},
        {"evaluate", table, "--method", "3", "--home", home, "--write-config"},
        {"spectrum-export", spectrum, "--home", home},
        {"decode-block", block1024, "--channels", "1024", "--home", home},
    };
    for (const QStringList &args : refused) {
        const CliRun r = orvaCz(args);
        EXPECT_EQ(r.code, 2) << args.join(' ').toStdString();
        // The line is the whole of it (Qt may warn before it about the session's runtime folder).
        EXPECT_TRUE(r.err.endsWith(refusal) && r.err.count(QStringLiteral("error:")) == 1)
            << args.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << args.join(' ').toStdString();
    }
    EXPECT_EQ(contents(home), before);
    EXPECT_FALSE(QFile::exists(out + ".csn"));

    const QStringList reading[] = {
        {"show-config", "--home", home},
        {"evaluate", table, "--method", "3", "--home", home},
        {"export", table, "--method", "3", "--home", home, "--out", out + ".xlsx"},
        {"spectrum-export", spectrum, "--home", home, "--out", out + ".dat"},
        {"decode-block", block256, "--channels", "256", "--home", home},
        {"qc", "--home", home},
    };
    for (const QStringList &args : reading) {
        const CliRun r = orvaCz(args);
        EXPECT_EQ(r.code, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString();
    }
    EXPECT_EQ(contents(home), before);
}

// A lock left by a program that ended is taken over; the command says whose and goes on, and lets
// the folder go when it ends.
TEST(ProgramLockCommands, ALockLeftByAProgramThatEndedIsTakenOverWithANote)
{
    QTemporaryDir tmp;
    const QString home = tmp.filePath(QStringLiteral("home"));
    ASSERT_EQ(orvaCz({"init-home", home}).code, 0);
    const qint64 gone = goneProcess();
    const QByteArray left = qtLockFileOf(gone);
    ASSERT_FALSE(left.isEmpty());
    ASSERT_TRUE(writeFileAtomically(folderLockPath(home), left));

    const CliRun r = orvaCz({"set-config", "--home", home, "UpsMinutes=5"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, QStringLiteral("note: took over the lock of the program folder %1 left by ORVA-CZ (PID %2 on %3), "
                                    "which no longer runs\n")
                         .arg(home).arg(gone).arg(QSysInfo::machineHostName()));
    EXPECT_FALSE(QFile::exists(folderLockPath(home)));
    EXPECT_TRUE(orvaCz({"show-config", "--home", home}).lines().contains("UpsMinutes=5"));
}
