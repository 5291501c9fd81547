// Every save of a result file leaves its line in ORVA-CZ.JOURNAL: the cells it changed as the
// window reads the file, the hashes of the bytes before and after, and the kind of save; a journal
// that cannot be written never stops the save and is reported the way the save's situation allows.
#include "Fakes.h"
#include "Files.h"
#include "Journal.h"
#include "ResultFiles.h"
#include "ResultJournal.h"
#include <QCryptographicHash>
#include <QDir>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

// Hashes the whole file as lowercase hex SHA-256, the form the journal's before and after hashes
// are compared against. A failed read is reported with EXPECT, because ASSERT cannot be used in a
// function that returns a value.
QString sha(const QString &path)
{
    QByteArray b;
    EXPECT_TRUE(readWholeFile(path, kTestFileLimit, b));
    return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex());
}

// Three rows by 21 columns, with row 0 left empty. Rows 1 and 2 fill columns 0, 1 and 4, so
// exactly six cells are non-empty. That is the count the first save of a new file must journal.
SampleTable csnTable()
{
    SampleTable t;
    t.resize(3, 21);
    t.setText(1, 0, "1");
    t.setText(1, 1, "POZ");
    t.setText(1, 4, "1000");
    t.setText(2, 0, "2");
    t.setText(2, 1, "VZO");
    t.setText(2, 4, "1000");
    return t;
}

// The JSON shape expected for one changed cell. An empty "old" stands for a cell that was empty
// before.
QJsonObject change(int row, int column, const QString &old, const QString &now)
{
    return QJsonObject{{"row", row}, {"column", column}, {"old", old}, {"new", now}};
}

TEST(ResultJournal, EverySaveRecordsTheCellsItChangedAndTheBytesBeforeAndAfter)
{
    TestContext tc;
    QDir(tc.homeDir()).mkpath("CSN_B");
    const QString path = tc.ctx.path("CSN_B/S.CSN");
    SampleTable t = csnTable();
    // This is the first save of a file that did not exist, so its line has an empty "before" hash
    // and lists every non-empty cell.
    ASSERT_TRUE(SaveTable(tc.ctx, MethodAlpha5, t, path));
    t.setText(2, 10, "1234");
    t.setText(1, 4, "2000");
    // Passing ResultWriteKind::Series changes only the recorded action, to "series-save". The
    // saves without a kind are journalled as "window-save".
    ASSERT_TRUE(SaveTable(tc.ctx, MethodAlpha5, t, path, ResultWriteKind::Series));
    ASSERT_TRUE(SaveTable(tc.ctx, MethodAlpha5, t, path));   // nothing changed, the same minute

    const std::vector<journal::Line> lines = journal::linesFor(tc.homeDir(), QStringLiteral("CSN_B/S.CSN"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].action, "window-save");
    EXPECT_EQ(lines[0].before, "");
    EXPECT_EQ(lines[0].changes.size(), 6) << "every cell of a new file";
    EXPECT_EQ(lines[1].action, "series-save");
    // The lines form a chain: each save's "before" hash equals the "after" hash of the previous
    // save.
    EXPECT_EQ(lines[1].before, lines[0].after);
    // The changes are ordered by cell position, not by edit order. Cell (1,4) comes before (2,10)
    // although (2,10) was set first.
    EXPECT_EQ(lines[1].changes, (QJsonArray{change(1, 4, "1000", "2000"), change(2, 10, "", "1234")}));
    EXPECT_TRUE(lines[2].changes.isEmpty());
    EXPECT_EQ(lines[2].before, lines[2].after) << "every save has its line, also one that changes no byte";
    EXPECT_EQ(lines[2].after, sha(path));
    // verify checks the whole journal after all three saves, including the one that changed
    // nothing.
    EXPECT_TRUE(journal::verify(tc.homeDir()).ok());
}

TEST(ResultJournal, TheBetaAlfaFileIsComparedAsItsWindowReadsIt)
{
    TestContext tc;
    QDir(tc.homeDir()).mkpath("BETA_ALFA");
    const QString path = tc.ctx.path("BETA_ALFA/A.ABM");
    SampleTable t;
    t.resize(4, 21);   // one planchet: alpha row, separator, beta row
    t.setText(1, 1, "VZO");
    t.setText(3, 1, "VZO");
    // The first save records the two "VZO" cells. The second save must then show only the one cell
    // edited in between.
    ASSERT_TRUE(SaveTable(tc.ctx, MethodBetaAlfa, t, path));
    t.setText(3, 4, "600");
    ASSERT_TRUE(SaveTable(tc.ctx, MethodBetaAlfa, t, path));
    const std::vector<journal::Line> lines = journal::linesFor(tc.homeDir(), QStringLiteral("BETA_ALFA/A.ABM"));
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[1].changes.size(), 1);
    const QJsonObject c = lines[1].changes[0].toObject();
    // Row and column are the table coordinates used by setText, even though rows 1–3 hold the
    // alpha row, the separator and the beta row of one planchet.
    EXPECT_EQ(c.value("row").toInt(), 3);
    EXPECT_EQ(c.value("column").toInt(), 4);
    EXPECT_EQ(c.value("new").toString(), "600");
    EXPECT_EQ(lines[1].after, sha(path));
}

TEST(ResultJournal, AJournalThatCannotBeWrittenIsReportedAndTheFileStillSaved)
{
    // A fresh TestContext in each pass keeps one kind's dialogs and status text out of the other's
    // checks.
    for (const ResultWriteKind kind : {ResultWriteKind::Window, ResultWriteKind::Series}) {
        TestContext tc;
        // A directory with the journal's own file name makes writing the journal fail, while the
        // result file next to it can still be written.
        ASSERT_TRUE(QDir(tc.homeDir()).mkdir(QString::fromLatin1(journal::FileName)));
        const QString path = tc.ctx.path("S.CSN");
        ASSERT_TRUE(SaveTable(tc.ctx, MethodAlpha5, csnTable(), path, kind));
        EXPECT_TRUE(QFileInfo::exists(path));
        ASSERT_EQ(tc.dialogs->shown.size(), 1u);
        const auto &said = tc.dialogs->shown.front();
        EXPECT_TRUE(said.text.contains(QStringLiteral("se nepodařilo zapsat do deníku ORVA-CZ.JOURNAL"))) << said.text.toStdString();
        // A window save shows a titled message. A series gets a notice and the status bar text
        // instead, as stated in the message below.
        if (kind == ResultWriteKind::Window) {
            EXPECT_EQ(said.kind, "message");
            EXPECT_EQ(said.title, QStringLiteral("Deník změn"));
        } else {
            EXPECT_EQ(said.kind, "notice") << "a series waits for no button";
            EXPECT_TRUE(tc.status->statusText().contains(QStringLiteral("ORVA-CZ.JOURNAL")));
        }
    }
}

} // namespace
