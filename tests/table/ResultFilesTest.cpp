// Saving and loading through the context: files on disk, the state they set, automat.pro, and
// the messages of failures (text, title and icon).
#include "AppContext.h"
#include "Fakes.h"
#include "Files.h"
#include "Numbers.h"
#include "ResultFiles.h"
#include "ResultFixtures.h"
#include "PinnedSeparator.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

const QString kStamp = QStringLiteral("12.11.2026 14:05");
const QString kNow = QStringLiteral("13.12.2026 08:00");   // the fake clock

class ResultFiles : public ::testing::Test {
protected:
    test::PinnedSeparator comma;

    TestContext tc;
    AppContext &ctx = tc.ctx;
    QString file(const QString &name) const { return QDir(tc.homeDir()).filePath(name); }
    void put(const QString &name, const QByteArray &bytes) const { ASSERT_TRUE(writeFileAtomically(file(name), bytes)); }
    QByteArray get(const QString &name) const
    {
        QByteArray b;
        readWholeFile(file(name), test::kTestFileLimit, b);
        return b;
    }
};

SampleTable table(int rows, int cols)
{
    SampleTable t;
    t.resize(rows, cols);
    for (int r = 1; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            t.setText(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
    return t;
}

QStringList cells(const SampleTable &t)
{
    QStringList out{QString::number(t.rowCount()), QString::number(t.columnCount())};
    for (int r = 0; r < t.rowCount(); ++r)
        for (int c = 0; c < t.columnCount(); ++c)
            out << t.text(r, c);
    return out;
}

} // namespace

TEST_F(ResultFiles, SaveAndLoadTheTextFileWithItsStateAndLastPath)
{
    SampleTable t = table(3, 5);
    t.setText(2, 4, QStringLiteral("a\tb"));
    ctx.state.startPlanchet = 2;
    ASSERT_TRUE(SaveTable(ctx, MethodAlpha5, t, file("S.CSN")));
    EXPECT_EQ(ctx.state.tableStamp, kNow);
    EXPECT_TRUE(get("S.CSN").startsWith(" 2 \r\n 5 \r\n 2 \r\n13.12.2026 08:00\r\nr1c0\tr1c1"));
    EXPECT_FALSE(QFile::exists(file("automat.pro")));   // only a load records the path

    // Saving again replaces the whole file, never leaving a longer old tail behind.
    SampleTable small = table(2, 2);
    ASSERT_TRUE(SaveTable(ctx, MethodAlpha5, small, file("S.CSN")));
    EXPECT_EQ(get("S.CSN"), QByteArray(" 1 \r\n 2 \r\n 2 \r\n13.12.2026 08:00\r\nr1c0\tr1c1\r\n"));
    ASSERT_TRUE(SaveTable(ctx, MethodAlpha5, t, file("S.CSN")));

    SampleTable back = table(20, 21);
    ctx.state.startPlanchet = 9;
    ctx.state.tableStamp.clear();
    const LoadOutcome out = LoadTable(ctx, MethodAlpha5, back, file("S.CSN"));
    ASSERT_EQ(out.status, LoadStatus::Loaded);
    EXPECT_EQ(out.caption, QString());   // the window's own caption rule applies
    EXPECT_EQ(ctx.state.cfg.planchetCount, 2);
    EXPECT_EQ(ctx.state.startPlanchet, 2);
    EXPECT_EQ(ctx.state.tableStamp, kNow);
    t.setText(2, 4, QStringLiteral("a_b"));
    EXPECT_EQ(cells(back).mid(2 + 5), cells(t).mid(2 + 5));   // every planchet row back
    EXPECT_EQ(back.rowCount(), 3);
    EXPECT_EQ(back.columnCount(), 5);
    EXPECT_EQ(get("automat.pro"), file("S.CSN").toUtf8() + "\r\n");
    EXPECT_TRUE(tc.dialogs->shown.empty());
}

TEST_F(ResultFiles, AbmFileIsPatchedInPlaceAndReadBack)
{
    SampleTable t = table(6, 21);   // N = 2
    for (int r = 1; r < 6; ++r)
        for (int c : {2, 4, 5, 6, 7, 8, 9, 10, 15, 16, 17, 18, 19})
            t.setText(r, c, QString::number(r * 10 + c));
    ctx.state.startPlanchet = 1;
    const SaveOutcome saved = SaveTable(ctx, MethodBetaAlfa, t, file("A.ABM"));
    ASSERT_TRUE(saved.saved);
    EXPECT_TRUE(saved.unstored.isEmpty());
    const QByteArray fresh = get("A.ABM");
    ASSERT_EQ(fresh.size(), 783);   // 6 + 5 * 152 records, 1 unused byte, 16-byte stamp
    EXPECT_EQ(fresh.mid(767, 16), kNow.toLatin1());
    EXPECT_EQ(fresh[766], '\0');

    // Over a longer file: unused bytes and the surplus keep their values.
    put("A.ABM", QByteArray(1000, '\xEE'));
    ASSERT_TRUE(SaveTable(ctx, MethodBetaAlfa, t, file("A.ABM")));
    const QByteArray over = get("A.ABM");
    ASSERT_EQ(over.size(), 1000);
    EXPECT_EQ(over.mid(0, 4), QByteArray("\x02\x00\x01\x00", 4));
    EXPECT_EQ(over[4], '\xEE');          // unused header bytes
    EXPECT_EQ(over[6 + 103], '\xEE');    // the unused byte of a record
    EXPECT_EQ(over[766], '\xEE');
    EXPECT_EQ(over.mid(783), QByteArray(217, '\xEE'));

    SampleTable back;
    const LoadOutcome out = LoadTable(ctx, MethodBetaAlfa, back, file("A.ABM"));
    ASSERT_EQ(out.status, LoadStatus::Loaded);
    EXPECT_EQ(back.rowCount(), 6);
    EXPECT_EQ(back.text(4, 0), QStringLiteral("1 beta"));
    EXPECT_EQ(back.text(4, 17), QStringLiteral("57"));
    EXPECT_EQ(ctx.state.cfg.planchetCount, 2);
    EXPECT_EQ(out.caption, QString());   // the window's own save/load caption applies
}

TEST_F(ResultFiles, LegacyFileLoadsIntoItsMethodWindow)
{
    put("OLD.CSN", alpha5File(std::vector<Planchet>(16), 1024, 1, kStamp));
    SampleTable t = table(3, 21);
    const LoadOutcome out = LoadTable(ctx, MethodAlpha5, t, file("OLD.CSN"));
    ASSERT_EQ(out.status, LoadStatus::Loaded);
    EXPECT_EQ(t.rowCount(), 17);
    EXPECT_EQ(ctx.state.cfg.planchetCount, 16);
    EXPECT_EQ(ctx.state.tableStamp, kStamp);
    EXPECT_EQ(out.caption, QStringLiteral("Metoda ALFA ČSN 75 7611 (odstavec č.5) ") + file("OLD.CSN")
                               + QStringLiteral("  Zápis: ") + kStamp);
    EXPECT_EQ(get("automat.pro"), file("OLD.CSN").toUtf8() + "\r\n");

    // Method 1 takes its caption before the read: the menu title of the method in brackets and
    // the stamp the table had until then.
    put("OLD.DEP", alpha4Positioned(std::vector<Planchet>(2), 0, 1, kStamp));
    ctx.state.tableStamp = QStringLiteral("01.12.2026 07:30");
    const LoadOutcome ep = LoadTable(ctx, MethodAlpha4, t, file("OLD.DEP"));
    ASSERT_EQ(ep.status, LoadStatus::Loaded);
    EXPECT_EQ(ep.caption, QStringLiteral(" [Metoda ALFA - ČSN 75 7611 (odstavec č.4)]  Měřeno: 01.12.2026 07:30"));
    EXPECT_EQ(ctx.state.tableStamp, kStamp);

    // A window without a reader for binary files leaves its table and says nothing.
    SampleTable other = table(3, 21);
    const QStringList before = cells(other);
    EXPECT_EQ(LoadTable(ctx, MethodBeta7613, other, file("OLD.CSN")).status, LoadStatus::NotRecognised);
    EXPECT_EQ(cells(other), before);
    EXPECT_TRUE(tc.dialogs->shown.empty());
}

TEST_F(ResultFiles, FailuresAreShownAndTheProgramGoesOn)
{
    put("BIG.CSN", "100000\r\n 21 \r\n 1 \r\n12.11.2026 14:05\r\n1\tVZO\r\n");
    put("CUT.TRV", QByteArray("\x01\x00", 2));
    put("BAD.ABM", QByteArray(40, '\x07'));
    const struct {
        int method;
        QString name;
        QString text;   // the message; empty: the failure's own description
        QString title;
        MsgIcon icon;
        QString caption;
    } cases[] = {
        {MethodAlpha5, "BIG.CSN", QString(), QString(), MsgIcon::Error, QString()},
        {MethodAlpha5, "MISSING.CSN", QString(), QString(), MsgIcon::Error, QString()},
        {MethodTrev, "CUT.TRV", QStringLiteral("Došlo k chybě při čtení/zápisu souboru ") + file("CUT.TRV"), "Chyba",
         MsgIcon::Warning, QStringLiteral("Metoda ALFA - TREV  ")},
        {MethodBetaAlfa, "BAD.ABM", QStringLiteral("Došlo k chybě při čtení/zápisu souboru ") + file("BAD.ABM") + "\r",
         "Chyba", MsgIcon::Warning, QStringLiteral("Metoda BETA-ALFA ")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        tc.dialogs->shown.clear();
        ctx.state.cfg.planchetCount = 7;
        SampleTable t = table(3, 21);
        const QStringList before = cells(t);
        const LoadOutcome out = LoadTable(ctx, c.method, t, file(c.name));
        EXPECT_EQ(out.status, LoadStatus::Failed);
        EXPECT_EQ(out.caption, c.caption);
        EXPECT_EQ(cells(t), before);
        EXPECT_EQ(ctx.state.cfg.planchetCount, 7);
        ASSERT_EQ(tc.dialogs->shown.size(), 1u);
        const auto &m = tc.dialogs->shown[0];
        EXPECT_FALSE(m.text.isEmpty());
        if (c.method == MethodBetaAlfa) {
            EXPECT_TRUE(m.text.startsWith(c.text)) << m.text.toStdString();   // + the description
        } else if (!c.text.isEmpty()) {
            EXPECT_EQ(m.text, c.text);
        }
        EXPECT_EQ(m.title, c.title);
        EXPECT_EQ(m.icon, c.icon);
    }
    EXPECT_FALSE(QFile::exists(file("automat.pro")));
}

TEST_F(ResultFiles, SaveFailuresKeepTheOldFileAndTheStamp)
{
    ctx.state.tableStamp = kStamp;
    SampleTable t = table(3, 5);
    EXPECT_FALSE(SaveTable(ctx, MethodAlpha5, t, file("no/such/folder/S.CSN")));
    ASSERT_EQ(tc.dialogs->shown.size(), 1u);
    EXPECT_EQ(tc.dialogs->shown[0].icon, MsgIcon::Error);
    EXPECT_EQ(ctx.state.tableStamp, kStamp);

    // A .ABM file that cannot be written: the message of the format, the caption it leaves.
    SampleTable ba = table(4, 21);
    const SaveOutcome failed = SaveTable(ctx, MethodBetaAlfa, ba, file("no/such/folder/A.ABM"));
    EXPECT_FALSE(failed.saved);
    EXPECT_EQ(failed.failedCaption, QStringLiteral("Metoda BETA-ALFA "));
    EXPECT_TRUE(tc.dialogs->shown.back().text.startsWith(QStringLiteral("Došlo k chybě při čtení/zápisu souboru ")
                                                         + file("no/such/folder/A.ABM") + "\r"));
    EXPECT_EQ(tc.dialogs->shown.back().title, QStringLiteral("Chyba"));
}

// A series whose sample numbers do not fit the .ABM field is still saved: the rest of the table
// reaches the file and the caller learns which cells did not, to tell the operator once.
TEST_F(ResultFiles, AbmSaveKeepsTheSeriesWhenASampleNumberDoesNotFit)
{
    SampleTable t = table(4, 21);   // N = 1
    t.setText(0, 2, QStringLiteral("Číslo vzorku"));
    t.setText(1, 0, QStringLiteral("1 alfa"));
    t.setText(1, 2, QStringLiteral("240115"));
    t.setText(2, 2, QString());
    t.setText(3, 2, QStringLiteral("17"));
    t.setText(1, 15, QStringLiteral("1234"));
    const SaveOutcome out = SaveTable(ctx, MethodBetaAlfa, t, file("A.ABM"));
    ASSERT_TRUE(out.saved);
    EXPECT_EQ(out.unstored, QStringList{QStringLiteral("1 alfa, Číslo vzorku: 240115")});
    EXPECT_TRUE(tc.dialogs->shown.empty());   // the caller decides when to tell
    const QByteArray b = get("A.ABM");
    ASSERT_EQ(b.size(), 304 + 159 + 16);
    EXPECT_EQ(ByteReader(b).i32(6 + 130), 1234);
    EXPECT_EQ(unstoredCells(MethodBetaAlfa, t), out.unstored);
    EXPECT_TRUE(unstoredCells(MethodAlpha5, t).isEmpty());   // the text file keeps every cell
}

// A damaged file gives what is intact and says what is not.
TEST_F(ResultFiles, DamagedFileLoadsWhatIsIntactAndSaysSo)
{
    put("CUT.CSN", alpha5File(std::vector<Planchet>(2), 1024, 1, kStamp).left(300));
    put("CUT.TXT", " 3 \r\n 21 \r\n 1 \r\n12.11.2026 14:05\r\n1\tVZO\r\n");
    SampleTable t = table(3, 21);
    LoadOutcome out = LoadTable(ctx, MethodAlpha5, t, file("CUT.CSN"));
    ASSERT_EQ(out.status, LoadStatus::Loaded);
    EXPECT_EQ(t.rowCount(), 3);
    EXPECT_EQ(t.text(1, 1), QStringLiteral("VZO"));
    EXPECT_EQ(t.text(2, 1), QString());
    EXPECT_EQ(ctx.state.cfg.planchetCount, 2);
    ASSERT_EQ(tc.dialogs->shown.size(), 1u);
    EXPECT_TRUE(tc.dialogs->shown[0].text.startsWith(QStringLiteral("Došlo k chybě při čtení/zápisu souboru ")
                                                     + file("CUT.CSN") + "\r"));
    EXPECT_EQ(tc.dialogs->shown[0].title, QStringLiteral("Chyba"));
    EXPECT_EQ(tc.dialogs->shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(get("automat.pro"), file("CUT.CSN").toUtf8() + "\r\n");

    out = LoadTable(ctx, MethodAlpha5, t, file("CUT.TXT"));
    ASSERT_EQ(out.status, LoadStatus::Loaded);
    EXPECT_EQ(t.rowCount(), 4);
    EXPECT_EQ(ctx.state.cfg.planchetCount, 3);
    ASSERT_EQ(tc.dialogs->shown.size(), 2u);
    EXPECT_EQ(tc.dialogs->shown[1].icon, MsgIcon::Warning);
}
