// ORVA-CZ.JOURNAL: the bytes of a line as documented, the chain over the lines, what breaks it
// (an edited byte, a removed line) and what does not (a torn end, which the next append cuts).
#include "Journal.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orva;

namespace {

// Lowercase hex SHA-256, 64 characters, the form in which journal lines hold their hashes.
QByteArray sha(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A temporary directory used as the program folder, with the journal at its root, plus helpers to
// read, overwrite and split the journal bytes.
struct Folder {
    QTemporaryDir dir;
    QString journal() const { return dir.filePath(QString::fromLatin1(journal::FileName)); }
    QByteArray bytes() const
    {
        QFile f(journal());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void setBytes(const QByteArray &b) const
    {
        QFile f(journal());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }
    QList<QByteArray> lines() const
    {
        QList<QByteArray> l = bytes().split('\n');
        // Splitting on LF leaves one piece after the last LF: empty for a whole journal, or a torn
        // line. That piece is dropped, so only complete lines are returned.
        l.removeLast();   // after the last line feed
        return l;
    }
    // Appends n entries for the same file, entry i having before "old", after "new i", one change,
    // and a time i seconds into the minute. Each append must report ok.
    void append(int n, const QString &file = QStringLiteral("BETA/S.BET")) const
    {
        for (int i = 0; i < n; ++i) {
            journal::Entry e{dir.filePath(file), QStringLiteral("window-save"), QByteArray("old"),
                             QByteArray("new ") + QByteArray::number(i),
                             QJsonArray{QJsonObject{{"row", 3}, {"column", 10}, {"old", ""}, {"new", QString::number(i)}}}};
            ASSERT_TRUE(journal::append(dir.path(), e, QDateTime(QDate(2026, 3, 1), QTime(8, 15, i), Qt::UTC)).ok);
        }
    }
};

TEST(Journal, ALineHoldsItsMembersInOrderAndChainsByTheDocumentedHashes)
{
    Folder f;
    QDir(f.dir.path()).mkpath("BETA");
    // A before of nullopt stands for a file that did not exist; the line then holds an empty
    // before instead of a hash.
    const journal::Entry created{f.dir.filePath("BETA/S.BET"), QStringLiteral("series-save"), std::nullopt,
                                 QByteArray("1\r\n"), QJsonArray{QJsonObject{{"row", 1}, {"column", 3}, {"old", ""}, {"new", "Pozadí \"A\""}}}};
    ASSERT_TRUE(journal::append(f.dir.path(), created, QDateTime(QDate(2026, 3, 1), QTime(8, 15, 2), Qt::UTC)).ok);
    f.append(2);

    const QList<QByteArray> lines = f.lines();
    ASSERT_EQ(lines.size(), 3);
    const QByteArray &first = lines[0];
    // Time is written in UTC with a Z suffix, and user follows it directly.
    EXPECT_TRUE(first.startsWith(R"({"time":"2026-03-01T08:15:02Z","user":")")) << first.constData();
    // Members in their fixed order, whatever order QJsonObject would sort them into.
    qsizetype at = 0;
    for (const char *name : {"time", "user", "host", "version", "program", "file", "action", "before", "after",
                             "changes", "prev", "hash"}) {
        const qsizetype next = first.indexOf(QByteArray("\"") + name + "\":");
        // indexOf gives -1 for a missing member, which fails this check just as a member placed
        // earlier than the one before it does.
        EXPECT_GT(next, at - 1) << name;
        at = next;
    }
    // The file is named relative to the program folder with forward slashes, and after holds the
    // hash of the after bytes, not the bytes themselves.
    EXPECT_TRUE(first.contains(R"("file":"BETA/S.BET","action":"series-save","before":"","after":")" + sha("1\r\n") + '"'));
    // Inside a change the members come in alphabetical order, unlike the line's own members, and
    // quotes in values are escaped.
    EXPECT_TRUE(first.contains(R"("changes":[{"column":3,"new":"Pozadí \"A\"","old":"","row":1}])"));
    // The first line has no predecessor, so its prev is 64 zeros.
    EXPECT_TRUE(first.contains(R"("prev":")" + QByteArray(64, '0') + '"'));
    EXPECT_TRUE(lines[1].contains(R"("before":")" + sha("old") + '"'));

    // hash: SHA-256 of the line with ,"hash":"…" cut out; prev: of the whole line before.
    const QRegularExpression hashMember(QStringLiteral(",\"hash\":\"([0-9a-f]{64})\"\\}$"));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]);
        const QRegularExpressionMatch m = hashMember.match(line);
        ASSERT_TRUE(m.hasMatch()) << i;
        // Cutting the hash member and restoring the closing brace rebuilds exactly the text the
        // hash was taken over.
        const QByteArray content = line.left(m.capturedStart()).toUtf8() + '}';
        EXPECT_EQ(m.captured(1).toLatin1(), sha(content)) << i;
        if (i > 0) {
            // prev covers the whole previous line, its own hash member included.
            EXPECT_TRUE(lines[i].contains(R"("prev":")" + sha(lines[i - 1]) + '"')) << i;
        }
        EXPECT_TRUE(QJsonDocument::fromJson(lines[i]).isObject()) << i;
    }

    const journal::Verification v = journal::verify(f.dir.path());
    EXPECT_TRUE(v.ok());
    EXPECT_EQ(v.lines, 3);
    EXPECT_FALSE(v.tornEnd);
}

TEST(Journal, AnEditedByteOrARemovedLineBreaksTheChainAtIt)
{
    struct Case {
        const char *what;
        std::function<QByteArray(QList<QByteArray>)> tamper;
        int broken;   // 0: not detected
    };
    const Case cases[] = {
        {"a byte of line 2 edited", [](QList<QByteArray> l) { l[1].replace("\"new\":\"1\"", "\"new\":\"7\""); return l.join('\n') + '\n'; }, 2},
        {"the first line edited", [](QList<QByteArray> l) { l[0].replace("window-save", "window-sava"); return l.join('\n') + '\n'; }, 1},
        {"line 2 removed", [](QList<QByteArray> l) { l.removeAt(1); return l.join('\n') + '\n'; }, 2},
        {"the first line removed", [](QList<QByteArray> l) { l.removeFirst(); return l.join('\n') + '\n'; }, 1},
        {"lines 2 and 3 swapped", [](QList<QByteArray> l) { l.swapItemsAt(1, 2); return l.join('\n') + '\n'; }, 2},
        {"line 3 edited and its hash recomputed", [](QList<QByteArray> l) {
             QByteArray line = l[2];
             line.replace("\"new\":\"2\"", "\"new\":\"9\"");
             // Removes ,"hash":" (9 bytes), the 64 hash characters and the closing "} (2 bytes).
             // Adding } then gives the content form the hash is computed over.
             line.chop(64 + 2 + 9);   // ,"hash":"<64>"}
             line += '}';
             const QByteArray h = sha(line);
             // Drops that } again so the new hash member can be appended in its place.
             line.chop(1);
             l[2] = line + ",\"hash\":\"" + h + "\"}";
             return l.join('\n') + '\n';
         }, 4},   // the line itself holds, the line after no longer links to it
        // The chain cannot tell a journal cut short at a line end: the last line's removal.
        {"the last line removed", [](QList<QByteArray> l) { l.removeLast(); return l.join('\n') + '\n'; }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Folder f;
        f.append(4);
        // The altered lines are written back with a trailing line feed, so no torn end is
        // involved.
        f.setBytes(c.tamper(f.lines()));
        const journal::Verification v = journal::verify(f.dir.path());
        EXPECT_TRUE(v.readable);
        EXPECT_EQ(v.brokenLine, c.broken);
        // An append after the damage changes nothing about where it is found.
        f.append(1);
        // The new line links to whatever last line is there, so the break stays where it was
        // found, and the removed last line still goes unnoticed.
        EXPECT_EQ(journal::verify(f.dir.path()).brokenLine, c.broken);
    }
}

TEST(Journal, ATornLastLineIsReportedAndCutOffByTheNextAppend)
{
    Folder f;
    f.append(2);
    const QByteArray whole = f.bytes();
    f.setBytes(whole + f.lines()[1].left(40));   // a power cut half-way through an append

    journal::Verification v = journal::verify(f.dir.path());
    // A torn end is no failure: verify counts only the two complete lines and flags tornEnd.
    EXPECT_TRUE(v.ok());
    EXPECT_EQ(v.lines, 2);
    EXPECT_TRUE(v.tornEnd);

    f.append(1);
    v = journal::verify(f.dir.path());
    EXPECT_TRUE(v.ok());
    EXPECT_EQ(v.lines, 3);
    EXPECT_FALSE(v.tornEnd);
    EXPECT_TRUE(f.bytes().startsWith(whole));
    EXPECT_TRUE(f.lines()[2].contains(R"("prev":")" + sha(f.lines()[1]) + '"'));

    // A journal that is nothing but a torn line.
    Folder g;
    // A journal that has only part of a first line counts 0 lines.
    g.setBytes("{\"time\":\"2026");
    v = journal::verify(g.dir.path());
    EXPECT_TRUE(v.ok());
    EXPECT_EQ(v.lines, 0);
    EXPECT_TRUE(v.tornEnd);
    g.append(1);
    // Once the torn bytes are cut, the appended line is the first one, so its prev is zeros.
    EXPECT_TRUE(g.lines().first().contains(R"("prev":")" + QByteArray(64, '0') + '"'));
}

TEST(Journal, AWriteIsDoneEvenWhenItsLineCannotBe)
{
    Folder f;
    // A folder under the journal's name makes the journal impossible to open as a file.
    ASSERT_TRUE(QDir(f.dir.path()).mkdir(QString::fromLatin1(journal::FileName)));   // not a file
    const QString file = f.dir.filePath("S.BET");
    // The arguments are program folder, target file, before, after, action, changes and time. The
    // file is still written, and the journal failure comes back in journalError.
    const journal::WriteOutcome w = journal::writeFile(f.dir.path(), file, std::nullopt, "abc", QStringLiteral("window-save"),
                                                       {}, QDateTime::currentDateTimeUtc());
    EXPECT_TRUE(w.written);
    EXPECT_FALSE(w.journalError.isEmpty());
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "abc");
    // verify reports such a journal as not readable.
    EXPECT_FALSE(journal::verify(f.dir.path()).readable);

    // Without a program folder nothing is journalled.
    const journal::WriteOutcome plain = journal::writeFile(QString(), f.dir.filePath("T.BET"), std::nullopt, "x",
                                                           QStringLiteral("window-save"), {}, QDateTime::currentDateTimeUtc());
    // An empty program folder means no journal is written and no error is reported.
    EXPECT_TRUE(plain.written);
    EXPECT_TRUE(plain.journalError.isEmpty());
}

TEST(Journal, FilesOutsideTheProgramFolderAreNamedInFull)
{
    Folder f;
    QTemporaryDir elsewhere;
    // Files inside the program folder are named relative to it; any other file is named by its
    // absolute path.
    EXPECT_EQ(journal::journalName(f.dir.path(), f.dir.filePath("BETA/S.BET")), QStringLiteral("BETA/S.BET"));
    EXPECT_EQ(journal::journalName(f.dir.path(), f.dir.filePath("AUTOMAT.CFG")), QStringLiteral("AUTOMAT.CFG"));
    const QString outside = journal::journalName(f.dir.path(), elsewhere.filePath("out.txt"));
    EXPECT_TRUE(QDir::isAbsolutePath(outside)) << outside.toStdString();
    EXPECT_TRUE(outside.endsWith(QStringLiteral("/out.txt")));
}

} // namespace
