// The result-file formats on bytes alone: exact text bytes, one round trip per format with what
// each keeps, the layouts' special values, and damaged files that must leave the table alone.
#include "BetaResultFiles.h"
#include "LegacyAlphaFiles.h"
#include "Numbers.h"
#include "ResultFiles.h"
#include "ResultFixtures.h"
#include "ResultText.h"
#include "PinnedSeparator.h"
#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace orva;
using namespace orva::test;

namespace {

const QString kStamp = QStringLiteral("12.11.2026 14:05");

class Formats : public ::testing::Test {
protected:
    test::PinnedSeparator comma;
};

QStringList dump(const SampleTable &t)
{
    QStringList out{QStringLiteral("%1x%2").arg(t.rowCount()).arg(t.columnCount())};
    for (int r = 0; r < t.rowCount(); ++r)
        for (int c = 0; c < t.columnCount(); ++c)
            out << t.text(r, c);
    return out;
}

SampleTable filled(int rows, int cols, const QString &text = QStringLiteral("x"))
{
    SampleTable t;
    t.resize(rows, cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            t.setText(r, c, text);
    return t;
}

QString padded(const QString &s, int width) { return s.leftJustified(width, u' '); }

// The table a window shows for the standard planchet (method 3 column layout), results included.
SampleTable sourceTable(int rows)
{
    SampleTable t = filled(rows, 21, QString());
    const QStringList row = {"1", "VZO", "12", QString::fromUtf8("Voda Č.1\ttab"), "3600", "2", "0,5", "1,25", "2",
                             "0,3", "1234", "1,2E-01", "3,0E-02", "6,0E-02", "1,0E-02", "600", "634", "0", "0", "0",
                             "extra"};
    for (int c = 0; c < row.size(); ++c)
        t.setText(1, c, row[c]);
    return t;
}

} // namespace

TEST_F(Formats, TextFileBytesAreExactlyTheHeaderAndTabSeparatedRows)
{
    SampleTable t = filled(3, 4, QString());
    t.setText(0, 1, QStringLiteral("Kód"));   // the header row is not saved
    const QStringList r1 = {"1", "VZO", "12", QString::fromUtf8("a\tb\r\nč")};
    const QStringList r2 = {"2", "POZ", "", ""};
    for (int c = 0; c < 4; ++c) {
        t.setText(1, c, r1[c]);
        t.setText(2, c, r2[c]);
    }
    const QByteArray bytes = encodeResultText(t, 3, 2, kStamp);
    // Integers in the printed form (blank, digits, blank); tab, CR and LF inside a cell become "_";
    // "č" is byte E8 in code page 1250; an empty last cell leaves the line ending in a tab.
    EXPECT_EQ(bytes, QByteArray(" 2 \r\n 4 \r\n 2 \r\n12.11.2026 14:05\r\n"
                                "1\tVZO\t12\ta_b__\xE8\r\n"
                                "2\tPOZ\t\t\r\n"));

    SampleTable back = filled(5, 6);
    const TableRead read = decodeResultText(bytes, back, 3);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.planchetCount, 2);
    EXPECT_EQ(read.startPlanchet, 2);
    EXPECT_EQ(read.stamp, kStamp);
    EXPECT_EQ(back.rowCount(), 3);
    EXPECT_EQ(back.columnCount(), 4);   // the file's column count shrinks the table
    EXPECT_EQ(back.text(1, 3), QString::fromUtf8("a_b__č"));
    EXPECT_EQ(back.text(2, 3), QString());   // the empty last cell is read back empty
    EXPECT_EQ(back.text(2, 2), QString());
}

TEST_F(Formats, TextFileReaderTakesBlanksAroundNumbersLfLinesAndTheFirst16StampCharacters)
{
    SampleTable t = filled(2, 3);
    const QByteArray bytes("3\n  3\t\n1\n12.11.2026 14:05 extra\nA\tB\tC\tD\nrow2\n\nrow4 is surplus\n");
    // Line 1 "3" planchets in a method-3 window: three row lines, a line with fewer pieces than
    // columns leaves the rest empty, a piece beyond the last column is dropped.
    const TableRead read = decodeResultText(bytes, t, 3);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.stamp, kStamp);
    EXPECT_EQ(t.rowCount(), 4);
    EXPECT_EQ(t.text(1, 2), QStringLiteral("C"));
    EXPECT_EQ(t.text(2, 0), QStringLiteral("row2"));
    EXPECT_EQ(t.text(2, 1), QString());
    EXPECT_EQ(t.text(3, 0), QString());

    // The BETA-ALFA window keeps two rows per planchet and a separating row: 2N + 2 rows.
    SampleTable ba;
    const QByteArray one(" 1 \r\n 2 \r\n 1 \r\n12.11.2026 14:05\r\n1 alfa\tVZO\r\n\t\r\n1 beta\tVZO\r\n");
    ASSERT_TRUE(decodeResultText(one, ba, 8).ok());
    EXPECT_EQ(ba.rowCount(), 4);
    EXPECT_EQ(ba.text(3, 0), QStringLiteral("1 beta"));
}

TEST_F(Formats, FirstLineDecidesBetweenTextAndBinary)
{
    EXPECT_EQ(resultTextCount(" 16 \r\n 21 \r\n"), 16);
    EXPECT_EQ(resultTextCount("100000\r\n"), 100000);
    EXPECT_FALSE(resultTextCount(" 0 \r\n"));
    EXPECT_FALSE(resultTextCount("-3\r\n"));
    EXPECT_FALSE(resultTextCount(QByteArray("\x10\x04\x01\x00", 4)));   // 1040 little-endian
    EXPECT_FALSE(resultTextCount(QByteArray("16x\r\n")));
    EXPECT_FALSE(resultTextCount(QByteArray()));
}

// One table of formats and what each keeps of the standard planchet: the cells of row 1 after
// the read, the last column the reader empties first (every other cell up to it must be empty).
TEST_F(Formats, RoundTripOfEveryFormatKeepsWhatItStores)
{
    Planchet p;
    p.extra = 0.125f;
    const QString desc = padded(QString::fromUtf8("Voda Č.1"), 100);
    const std::map<int, QString> common = {{1, "VZO"}, {2, "12"}, {3, desc}, {4, "3600"}, {5, "2"}};
    using Cells = std::map<int, QString>;
    auto with = [&](Cells base, const Cells &extra) {
        for (const auto &kv : common)
            base.insert(kv);
        for (const auto &kv : extra)
            base[kv.first] = kv.second;
        return base;
    };
    auto counts = [](int first) {
        return Cells{{first, "600"}, {first + 1, "634"}, {first + 2, "0"}, {first + 3, "0"}, {first + 4, "0"}};
    };
    // The 152-byte record in the columns of methods 3, 5, 7 and 8.
    const Cells rec = with(counts(15), {{6, "0,5"}, {7, "1,25"}, {8, "2"}, {9, "0,3"}, {10, "1234"}});
    struct Case {
        const char *name;
        int methodId;
        std::function<QByteArray()> bytes;
        std::map<int, QString> kept;
        int clearedTo;
    };
    const std::vector<Case> cases = {
        {"text", 3, [] { return encodeResultText(sourceTable(2), 3, 1, kStamp); },
         [] {
             std::map<int, QString> m;
             const SampleTable s = sourceTable(2);
             for (int c = 0; c < s.columnCount(); ++c)
                 m[c] = s.text(1, c);
             m[3] = QString::fromUtf8("Voda Č.1_tab");
             return m;
         }(),
         20},
        {".ABM", 8,
         [] {
             QByteArray b;
             EXPECT_TRUE(writeAbmFields(b, sourceTable(4), 1, kStamp).isEmpty());
             return b;
         },
         with(rec, {{0, "1 alfa"}, {3, padded(QString::fromUtf8("Voda Č.1\ttab"), 100)}}), 18},
        {"legacy 3", 3, [&] { return alpha5File({p}, 1024, 1, kStamp); }, with(rec, {{0, "1"}}), 18},
        {"legacy 9", 9, [&] { return alpha5File({p}, 0, 1, kStamp, true); }, with(rec, {{0, "1"}, {11, "0,125"}}), 18},
        {"legacy 1 positioned", 1, [&] { return alpha4Positioned({p}, 1024, 1, kStamp); },
         with(counts(16), {{0, "1"}, {6, "0,5"}, {8, "1,25"}, {9, "2"}, {10, "0,3"}, {11, "1234"}}), 20},
        {"legacy 1 sequential", 1, [&] { return alpha4Sequential({p}, 1, kStamp); },
         with(counts(16), {{0, "1"}, {2, padded("12", 10)}, {6, "0,500"}, {8, "1,250"}, {9, "2,000"}, {10, "0,300"},
                           {11, "1234"}}),
         20},
        {"legacy 6", 6, [&] { return trevFile({p}, 1, kStamp); },
         with(counts(13), {{0, "1"}, {6, "0,50"}, {7, "1,25"}, {8, "1234"}}), 17},
        {".BET newer", 5, [&] { return beta152File({p}, 1024, 1, kStamp); }, with(rec, {{0, "1"}}), 19},
        {".BET older", 5, [&] { return betOlderFile({p}, 1, kStamp); }, with(rec, {{0, "1"}}), 19},
        {".PBB", 7, [&] { return beta152File({p}, 0, 1, kStamp); }, with(rec, {{0, "1"}}), 19},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SampleTable t = filled(3, 22);
        const TableRead read = readResultBytes(c.methodId, c.bytes(), t);
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        EXPECT_EQ(read.planchetCount, 1);
        EXPECT_EQ(read.startPlanchet, 1);
        EXPECT_EQ(read.stamp, kStamp);
        for (int col = 1; col <= c.clearedTo; ++col) {
            const auto it = c.kept.find(col);
            EXPECT_EQ(t.text(1, col), it == c.kept.end() ? QString() : it->second) << "column " << col;
        }
        if (c.kept.count(0)) {
            EXPECT_EQ(t.text(1, 0), c.kept.at(0));
        }
    }
}

TEST_F(Formats, LegacyMethod3With1040AtPositionOneIs16Planchets)
{
    std::vector<Planchet> rows(16);
    for (int i = 0; i < 16; ++i) {
        rows[size_t(i)].sampleNo = int16_t(i);   // planchet 1 has sample number 0: empty cell
        rows[size_t(i)].cycles[0] = 100 + i;
    }
    const QByteArray bytes = alpha5File(rows, 1024, 600, kStamp);
    ASSERT_EQ(bytes.left(2), QByteArray("\x10\x04", 2));   // 16 + 1024 = 1040
    ASSERT_EQ(bytes.size(), 152 * 16 + 175);
    SampleTable t = filled(40, 21);
    const TableRead read = readLegacyAlpha5(bytes, t);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.planchetCount, 16);
    EXPECT_EQ(read.startPlanchet, 1);   // 600 is above 500
    EXPECT_EQ(t.rowCount(), 17);
    EXPECT_EQ(t.text(16, 0), QStringLiteral("16"));
    EXPECT_EQ(t.text(16, 15), QStringLiteral("115"));
    EXPECT_EQ(t.text(16, 2), QStringLiteral("15"));
    EXPECT_EQ(t.text(1, 2), QString());
    EXPECT_EQ(t.text(16, 20), QStringLiteral("x"));   // beyond the cleared columns
}

TEST_F(Formats, LegacySpecialValues)
{
    // TREV: the Single after N goes to column 9 only for an STA row.
    Planchet sta;
    sta.code = QStringLiteral("sta");
    sta.extra = 0.12345f;
    Planchet vzo;
    vzo.extra = 9.0f;
    SampleTable t = filled(3, 18);
    ASSERT_TRUE(readLegacyTrev(trevFile({sta, vzo}, 0, kStamp), t).ok());
    EXPECT_EQ(t.text(1, 9), QStringLiteral("1,2345E-01"));
    EXPECT_EQ(t.text(2, 9), QString());
    // Method 1: 2048 + n selects the sequential layout, up to 2048 the positioned one.
    SampleTable a = filled(3, 21);
    ASSERT_TRUE(readLegacyAlpha4(alpha4Positioned({vzo, vzo}, 0, 3, kStamp), a).ok());
    EXPECT_EQ(a.rowCount(), 3);
    // A count below 1 reads as one planchet.
    SampleTable one;
    const TableRead r = readLegacyAlpha5(alpha5File({vzo}, -1, 1, kStamp), one);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.planchetCount, 1);
}

TEST_F(Formats, BetFiles)
{
    // 1040 at offset 0: the newer version with 16 rows, then the correction file name.
    const QString corr = QStringLiteral("KOREKCE.TXT");
    const QByteArray newer = beta152File(std::vector<Planchet>(16), 1024, 3, kStamp, &corr);
    ASSERT_EQ(newer.size(), 152 * 16 + 179 + corr.size());
    SampleTable t;
    TableRead r = readBetFile(newer, t);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(t.rowCount(), 17);
    EXPECT_EQ(r.startPlanchet, 3);
    EXPECT_EQ(r.correctionFile, corr);
    // Without the correction tail the file still reads, without a name.
    r = readBetFile(beta152File(std::vector<Planchet>(2), 1024, 1, kStamp), t);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.correctionFile, QString());
    EXPECT_EQ(t.rowCount(), 3);
    // A .PBB file may hold N directly or N + 1024.
    ASSERT_TRUE(readPbbFile(beta152File(std::vector<Planchet>(2), 1024, 1, kStamp), t).ok());
    EXPECT_EQ(t.rowCount(), 3);
}

TEST_F(Formats, AbmReaderLabelsBlocksAndLimitsTheStart)
{
    SampleTable src = sourceTable(6);   // N = 2: rows 1-2 alpha, 3 separator, 4-5 beta
    src.setText(5, 1, QStringLiteral("POZ"));
    src.setText(5, 2, QStringLiteral("0"));
    QByteArray b;
    ASSERT_TRUE(writeAbmFields(b, src, 600, kStamp).isEmpty());
    EXPECT_EQ(b.size(), 783);   // 304 * 2 + 159 + 16
    SampleTable t;
    const TableRead r = readAbmFile(b, t);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.planchetCount, 2);
    EXPECT_EQ(r.startPlanchet, 1);   // 600 is above 500
    EXPECT_EQ(t.rowCount(), 6);
    const QStringList labels = {"", "1 alfa", "2 alfa", "", "1 beta", "2 beta"};
    for (int j = 1; j <= 5; ++j)
        EXPECT_EQ(t.text(j, 0), labels[j]);
    EXPECT_EQ(t.text(5, 1), QStringLiteral("POZ"));
    EXPECT_EQ(t.text(5, 2), QString());   // sample number 0 gives an empty cell
}

// A file built from the layout: every stored field lands in its cell, and the writer gives the
// same bytes back for the table it made.
TEST_F(Formats, AbmFileBuiltFromTheLayoutReadsAndWritesBackByteForByte)
{
    Planchet alpha;   // VZO, sample 12
    Planchet separator{QString(), QString(), 0, QString(), 0, 0, {}, {}, 0};
    Planchet beta{QStringLiteral("KCL"), QString(), 7, QStringLiteral("Chlorid"), 1800, 3,
                  {1.5f, 0.25f, 3.0f, 0.45f, 98.0f}, {30, 31, 37, 0, 0}, 0};
    const QByteArray bytes = abmFile({alpha, separator, beta}, 4, kStamp);
    ASSERT_EQ(bytes.size(), 304 + 159 + 16);

    SampleTable t;
    const TableRead r = readAbmFile(bytes, t);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.planchetCount, 1);
    EXPECT_EQ(r.startPlanchet, 4);
    EXPECT_EQ(r.stamp, kStamp);
    ASSERT_EQ(t.rowCount(), 4);
    const QStringList alphaRow = {"1 alfa", "VZO", "12", padded(QString::fromUtf8("Voda Č.1"), 100), "3600", "2",
                                  "0,5", "1,25", "2", "0,3", "1234", "", "", "", "", "600", "634", "0", "0", "0"};
    const QStringList betaRow = {"1 beta", "KCL", "7", padded("Chlorid", 100), "1800", "3", "1,5", "0,25", "3",
                                 "0,45", "98", "", "", "", "", "30", "31", "37", "0", "0"};
    for (int c = 0; c < alphaRow.size(); ++c) {
        EXPECT_EQ(t.text(1, c), alphaRow[c]) << "alpha row, column " << c;
        EXPECT_EQ(t.text(3, c), betaRow[c]) << "beta row, column " << c;
    }
    EXPECT_EQ(t.text(2, 0), QString());
    EXPECT_EQ(t.text(2, 2), QString());   // sample number 0: empty

    QByteArray written;
    ASSERT_TRUE(writeAbmFields(written, t, 4, kStamp).isEmpty());
    EXPECT_EQ(written, bytes);
}

TEST_F(Formats, AbmWriterRoundsHalvesToEvenAndStoresWhatFits)
{
    SampleTable src = sourceTable(4);
    src.setText(0, 2, QStringLiteral("Číslo vzorku"));
    src.setText(0, 4, QStringLiteral("t [s]"));
    src.setText(1, 4, QStringLiteral("2,5"));
    src.setText(1, 15, QStringLiteral("3.5"));
    QByteArray b;
    ASSERT_TRUE(writeAbmFields(b, src, 1, kStamp).isEmpty());
    const ByteReader r(b);
    EXPECT_EQ(r.i32(6 + 104), 2);
    EXPECT_EQ(r.i32(6 + 130), 4);

    // A sample number beyond 16 bits (a date-like "240115") or one that is no number cannot be
    // stored: its field holds 0 (read back as empty), everything else of the table is written.
    src.setText(1, 2, QStringLiteral("240115"));
    src.setText(3, 2, QStringLiteral("A7"));
    src.setText(2, 2, QStringLiteral("40"));
    src.setText(3, 4, QStringLiteral("9999999999"));   // a time beyond 32 bits likewise
    QByteArray old;
    const QStringList unstored = writeAbmFields(old, src, 1, kStamp);
    EXPECT_EQ(unstored, (QStringList{"1, Číslo vzorku: 240115", "3, t [s]: 9999999999", "3, Číslo vzorku: A7"}));
    ASSERT_EQ(old.size(), 304 + 159 + 16);   // N = 1
    const ByteReader w(old);
    EXPECT_EQ(w.i16(6 + 150), 0);
    EXPECT_EQ(w.i16(6 + 152 + 150), 40);
    EXPECT_EQ(w.i32(6 + 2 * 152 + 104), 0);
    EXPECT_EQ(w.i32(6 + 130), 4);
    EXPECT_EQ(w.text(6 + 3, 8), QStringLiteral("Voda Č.1"));
    EXPECT_EQ(w.text(463, 16), kStamp);
}

// Files that are damaged beyond use: every reader says what is wrong and leaves the table
// exactly as it was.
TEST_F(Formats, DamagedFilesWithNothingToReadLeaveTheTableAlone)
{
    Planchet p;
    QByteArray bigAbm(783, '\0');
    ByteWriter(bigAbm).i16(0, 30000);
    struct Case {
        const char *name;
        int methodId;
        QByteArray bytes;
    };
    const std::vector<Case> cases = {
        {"text: 100000 planchets", 3, "100000\r\n 21 \r\n 1 \r\n12.11.2026 14:05\r\n1\tVZO\r\n"},
        {"text: no column", 3, " 1 \r\n 0 \r\n 1 \r\n12.11.2026 14:05\r\n1\r\n"},
        {"text: 100000 columns", 3, " 1 \r\n 100000 \r\n 1 \r\n12.11.2026 14:05\r\n1\r\n"},
        {"text: start is no number", 3, " 1 \r\n 21 \r\n x \r\n12.11.2026 14:05\r\n1\r\n"},
        {"text: header only", 3, " 1 \r\n 21 \r\n"},
        {"text: no row", 3, " 2 \r\n 21 \r\n 1 \r\n12.11.2026 14:05\r\n"},
        {"legacy 3 no whole record", 3, alpha5File({p, p}, 1024, 1, kStamp).left(150)},
        {"legacy 1 two bytes", 1, QByteArray("\x05\x00", 2)},
        {"legacy 6 32767 announced", 6, [&] { QByteArray b = trevFile({p}, 1, kStamp); ByteWriter(b).i16(0, 32767); return b; }()},
        {".BET no planchet", 5, QByteArray(200, '\0')},
        {".ABM 30000 planchets in 783 bytes", 8, bigAbm},
        {".ABM five bytes", 8, QByteArray(5, '\x01')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SampleTable t = filled(4, 21);
        const QStringList before = dump(t);
        const TableRead r = readResultBytes(c.methodId, c.bytes, t);
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_EQ(dump(t), before);
    }
}

// A damaged file whose rows are partly intact: those rows are loaded, the table keeps the shape
// the file announces, and the read says what is missing.
TEST_F(Formats, DamagedFilesLoadTheirIntactRowsWithAWarning)
{
    Planchet p;
    p.extra = 0.75f;
    const QByteArray m3 = alpha5File({p, p}, 1024, 1, kStamp);
    QByteArray badLen = beta152File({p}, 1024, 1, kStamp);
    ByteWriter(badLen).i16(152 + 175, 0);
    ByteWriter(badLen).i16(152 + 177, 200);
    QByteArray abm;
    writeAbmFields(abm, sourceTable(6), 1, kStamp);   // N = 2: five records
    struct Case {
        const char *name;
        int methodId;
        QByteArray bytes;
        int rows;          // table rows after the read
        int intact;        // rows 1..intact hold the file's code
        QString stamp;
    };
    const std::vector<Case> cases = {
        {"text: fewer rows than announced", 3, " 3 \r\n 21 \r\n 1 \r\n12.11.2026 14:05\r\n1\tVZO\r\n", 4, 1, kStamp},
        {"legacy 3 stamp one byte short", 3, m3.left(m3.size() - 1), 3, 2, QString()},
        {"legacy 3 second record cut", 3, m3.left(6 + 152 + 100), 3, 1, QString()},
        {"legacy 9 without activities", 9, alpha5File({p}, 0, 1, kStamp), 2, 1, kStamp},
        {"legacy 1 sequential 500 announced", 1, [&] { QByteArray b = alpha4Sequential({p}, 1, kStamp); ByteWriter(b).i16(0, 2548); return b; }(), 501, 1, kStamp},
        {"legacy 6 cut in the second record", 6, trevFile({p, p}, 1, kStamp).left(4 + 147 + 20), 3, 1, QString()},
        {".BET name length past the end", 5, badLen, 2, 1, kStamp},
        {".PBB without its stamp", 7, beta152File({p, p}, 0, 1, kStamp).left(400), 3, 2, QString()},
        {".ABM cut in the beta block", 8, abm.left(6 + 4 * 152 - 1), 6, 1, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SampleTable t = filled(4, 21);
        const TableRead r = readResultBytes(c.methodId, c.bytes, t);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        EXPECT_FALSE(r.warning.isEmpty());
        EXPECT_EQ(t.rowCount(), c.rows);
        for (int row = 1; row <= c.intact; ++row)
            EXPECT_EQ(t.text(row, 1), QStringLiteral("VZO")) << row;
        if (c.intact < c.rows - 1) {
            EXPECT_EQ(t.text(c.rows - 1, 1), QString());   // nothing read there: empty, not "x"
        }
        EXPECT_EQ(r.stamp, c.stamp);
    }
    // What each reader keeps of the damaged part.
    SampleTable po;
    ASSERT_TRUE(readLegacyPo210(alpha5File({p}, 0, 1, kStamp), po).ok());
    EXPECT_EQ(po.text(1, 11), QString());   // the activity pair is missing
    SampleTable bet;
    const TableRead betRead = readBetFile(badLen, bet);
    EXPECT_EQ(betRead.correctionFile, QString());
    EXPECT_EQ(bet.text(1, 15), QStringLiteral("600"));
    SampleTable ba;
    ASSERT_TRUE(readAbmFile(abm.left(6 + 4 * 152 - 1), ba).ok());
    EXPECT_EQ(ba.text(4, 0), QStringLiteral("1 beta"));
    EXPECT_EQ(ba.text(5, 0), QStringLiteral("2 beta"));
}

// Random and mutated bytes through every reader: no crash, no read past the end (run under the
// sanitizer build), and a failed read never changes the table.
TEST_F(Formats, EveryReaderSurvivesMutatedBytes)
{
    Planchet p;
    const QString corr = QStringLiteral("K.TXT");
    QByteArray abm;
    writeAbmFields(abm, sourceTable(4), 1, kStamp);
    const std::vector<QByteArray> seeds = {
        alpha5File({p, p}, 1024, 1, kStamp), alpha5File({p}, 0, 1, kStamp, true),
        alpha4Positioned({p}, 0, 1, kStamp), alpha4Sequential({p, p}, 1, kStamp), trevFile({p}, 1, kStamp),
        beta152File({p}, 1024, 1, kStamp, &corr), betOlderFile({p}, 1, kStamp), abm,
        encodeResultText(sourceTable(3), 3, 1, kStamp), QByteArray()};
    const int methods[] = {1, 3, 5, 6, 7, 8, 9, 12};
    QRandomGenerator rng(20261213);
    for (int round = 0; round < 400; ++round) {
        QByteArray b = seeds[size_t(rng.bounded(int(seeds.size())))];
        const int edits = 1 + rng.bounded(4);
        for (int e = 0; e < edits; ++e) {
            const int kind = rng.bounded(3);
            if (kind == 0 && !b.isEmpty())
                b[rng.bounded(int(b.size()))] = char(rng.bounded(256));
            else if (kind == 1 && !b.isEmpty())
                b.truncate(rng.bounded(int(b.size())));
            else if (b.size() >= 2)
                b[rng.bounded(2)] = char(rng.bounded(256));   // the count
        }
        for (int m : methods) {
            SampleTable t = filled(3, 21);
            const QStringList before = dump(t);
            const TableRead r = readResultBytes(m, b, t);
            if (!r.ok()) {
                ASSERT_EQ(dump(t), before) << "method " << m << " round " << round;
            }
        }
    }
}
