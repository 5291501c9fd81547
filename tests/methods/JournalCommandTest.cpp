// "orva-cz journal-verify" over the lines the headless commands' own writes leave in
// ORVA-CZ.JOURNAL: init-home, set-config and evaluate --out.
#include "Bytes.h"
#include "CliRun.h"
#include "CommandHome.h"
#include "Fakes.h"
#include "Journal.h"
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

void setBytes(const QString &path, const QByteArray &b)
{
    // Truncates the file before writing. ASSERT_TRUE in this void helper only returns from the
    // helper, not from the calling test.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
}

TEST(JournalVerifyCommand, TheCommandsWritesAreJournalledAndTheChainChecked)
{
    QTemporaryDir dir;
    const QString home = dir.filePath("station");
    // Each headless write adds a journal line. init-home writes AUTOMAT.CFG, and set-config then
    // records the UpsMinutes change from the 10 that init-home left to 7.
    ASSERT_EQ(orvaCz({"init-home", home}).code, 0);
    ASSERT_EQ(orvaCz({"set-config", "--home", home, "UpsMinutes=7"}).code, 0);
    std::vector<journal::Line> cfg = journal::linesFor(home, QStringLiteral("AUTOMAT.CFG"));
    ASSERT_EQ(cfg.size(), 2u);
    EXPECT_EQ(cfg[0].program, "orva-cz init-home");
    EXPECT_EQ(cfg[1].program, "orva-cz set-config");
    EXPECT_EQ(cfg[1].changes, (QJsonArray{QJsonObject{{"field", "UpsMinutes"}, {"old", "10"}, {"new", "7"}}}));

    // evaluate --out writes a result file: its line names the file inside the folder.
    Home fixture("trev");
    ASSERT_TRUE(QFile::copy(fixture.input, QDir(home).filePath("table.txt")));
    const QStringList evaluate{"evaluate", QDir(home).filePath("table.txt"), "--method", "6", "--home", home,
                               "--out", QDir(home).filePath("TREV/out.txt")};
    ASSERT_TRUE(QDir(home).mkpath("TREV"));
    // Run twice on the same table, so the second evaluate-out line records identical before and
    // after values.
    ASSERT_EQ(orvaCz(evaluate).code, 0);
    ASSERT_EQ(orvaCz(evaluate).code, 0);
    const std::vector<journal::Line> out = journal::linesFor(home, QStringLiteral("TREV/out.txt"));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].action, "evaluate-out");
    EXPECT_EQ(out[1].before, out[1].after) << "the same table again";

    CliRun r = orvaCz({"journal-verify", "--home", home});
    EXPECT_EQ(r.code, 0);
    // Four lines in all: two for AUTOMAT.CFG and two for TREV/out.txt.
    EXPECT_EQ(r.lines(), QStringList{"Journal=ok lines=4"});

    const QString journal = QDir(home).filePath(QString::fromLatin1(journal::FileName));
    const QByteArray whole = fileBytes(journal);
    QByteArray edited = whole;
    // Alters the recorded new value of the set-config entry. Verification must fail with exit code
    // 1 and name the second journal entry.
    edited.replace("\"new\":\"7\"", "\"new\":\"9\"");   // line 2
    ASSERT_NE(edited, whole);
    setBytes(journal, edited);
    r = orvaCz({"journal-verify", "--home", home});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.lines(), QStringList{"broken line=2"});

    QList<QByteArray> lines = whole.split('\n');
    // Removes the third entry (index 2 after the split), so the entry that moves into that place
    // no longer chains to its predecessor and is reported.
    lines.removeAt(2);   // line 3
    setBytes(journal, lines.join('\n'));
    r = orvaCz({"journal-verify", "--home", home});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.lines(), QStringList{"broken line=3"});

    setBytes(journal, whole + "{\"time\":\"2026-");   // a power cut half-way through an append
    r = orvaCz({"journal-verify", "--home", home});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.lines(), QStringList{"Journal=ok lines=4"});
    EXPECT_TRUE(r.err.contains(QStringLiteral("line 5 is torn"))) << r.err.toStdString();

    QTemporaryDir none;
    // A home without a journal passes with zero lines and a notice on stderr.
    r = orvaCz({"journal-verify", "--home", none.path()});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.lines(), QStringList{"Journal=ok lines=0"});
    EXPECT_TRUE(r.err.contains(QStringLiteral("has no ORVA-CZ.JOURNAL")));
    // An extra argument is a usage error (2). A directory standing where the journal file should
    // be is a failure (1), not a missing journal.
    EXPECT_EQ(orvaCz({"journal-verify", "--home", home, "extra"}).code, 2);
    ASSERT_TRUE(QDir(none.path()).mkdir(QString::fromLatin1(journal::FileName)));
    EXPECT_EQ(orvaCz({"journal-verify", "--home", none.path()}).code, 1);
}

} // namespace
