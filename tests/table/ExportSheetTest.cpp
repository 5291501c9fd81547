// "Do Excelu": which texts go as numbers, the workbook read back from its XML, and where it is saved.
#include "ExportSheet.h"
#include "Files.h"
#include "UserLocale.h"
#include "XlsxRead.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

TEST(ExportSheet, TextOrNumber)
{
    const struct { int column; const char *text; std::optional<double> number; } cases[] = {
        // Whatever reads as a number as a whole can be summed in the sheet.
        {0, "12", 12},                      // planchet number
        {4, "600", 600},                    // counting time
        {11, "207298", 207298},             // counts
        {16, "123456789", 123456789},       // beyond single precision: every digit kept
        {6, "207298.9000", 207298.9},       // efficiency with a point
        {3, "2,5", 2.5},
        {5, "0,1", 0.1},                    // the text's value, not 0.100000001
        {12, "1,234E-01", 0.1234},          // a result in exponent form with a decimal comma
        {12, "1.5E+02", 150},
        {3, "1E5", 100000},
        {12, " -0,25 ", -0.25},
        {2, "240115", 240115},              // a plain sample number
        // Texts stay texts.
        {2, "0815", std::nullopt},          // an identifier keeps its leading zero
        {7, "007", std::nullopt},
        {2, "1,5", std::nullopt},           // a sample number is no measured value
        {2, "A-17/3", std::nullopt},
        {12, "< 1,23E-01", std::nullopt},   // a limit is not a measured value
        {12, "< NVA", std::nullopt},
        {1, "VZO", std::nullopt},           // code
        {3, "Odběr z VRTU E2, Praha", std::nullopt},
        {3, "3,5 m pod hladinou", std::nullopt},
        {3, "1 234", std::nullopt},
        {3, "1,5,3", std::nullopt},
        {12, "1e999", std::nullopt},
        {12, "Er", std::nullopt},
    };
    for (const auto &c : cases) {
        const std::optional<double> got = sheetNumber(c.column, QString::fromUtf8(c.text));
        EXPECT_EQ(got, c.number) << c.column << " " << c.text;
    }
}

TEST(ExportSheet, WorkbookHoldsTheShownColumnsWithTextsAndNumbers)
{
    SampleTable t;
    t.resize(4, 7);
    const int widths[] = {300, 600, 700, 0, 1100, 1, 1100};   // 3 hidden, 5 not above 1 twip
    const char *rows[][7] = {
        {"č.", "Kód", "Číslo vzorku", "skrytý", "A [Bq/l]", "úzký", "NMP\rKSN"},
        {"1", "VZO", "1,5", "x", "1,234E-01", "y", "< 1,23E-01"},
        {"2", "POZ", "", "", "2,5", "", "< NVA"},
        {"3", "", "", "", "", "", ""},
    };
    for (int c = 0; c < 7; ++c)
        t.setColumnWidth(c, widths[c]);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 7; ++c)
            t.setText(r, c, QString::fromUtf8(rows[r][c]));

    QTemporaryDir dir;
    const QString path = dir.filePath("BETA/12131400.xlsx");   // the folder is made
    QString error;
    ASSERT_TRUE(writeSheet(path, t, &error)) << error.toStdString();
    const QMap<QString, XlsxCell> cells = readSheet(path);

    const QMap<QString, XlsxCell> expected = {
        {"A1", {"s", "č."}}, {"B1", {"s", "Kód"}}, {"C1", {"s", "Číslo vzorku"}}, {"D1", {"s", "A [Bq/l]"}},
        {"E1", {"s", "NMP\nKSN"}},
        {"A2", {"n", "1"}}, {"B2", {"s", "VZO"}}, {"C2", {"s", "1,5"}}, {"D2", {"n", "0.1234"}},
        {"E2", {"s", "< 1,23E-01"}},
        {"A3", {"n", "2"}}, {"B3", {"s", "POZ"}}, {"D3", {"n", "2.5"}}, {"E3", {"s", "< NVA"}},
        {"A4", {"n", "3"}},
    };
    EXPECT_EQ(cells.keys(), expected.keys());
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        EXPECT_EQ(cells[it.key()].type, it->type) << it.key().toStdString();
        EXPECT_EQ(cells[it.key()].value, it->value) << it.key().toStdString();
    }

    // A header-only table still gives its header row.
    SampleTable empty;
    empty.resize(1, 2);
    empty.setColumnWidth(0, 300);
    empty.setColumnWidth(1, 600);
    empty.setText(0, 0, QStringLiteral("č."));
    empty.setText(0, 1, QStringLiteral("Kód"));
    ASSERT_TRUE(writeSheet(dir.filePath("empty.xlsx"), empty));
    EXPECT_EQ(readSheet(dir.filePath("empty.xlsx")).keys(), (QStringList{"A1", "B1"}));

    // A folder that cannot be made: refused with the reason, nothing written.
    ASSERT_TRUE(writeFileAtomically(dir.filePath("PB210"), "a file, not a folder"));
    EXPECT_FALSE(writeSheet(dir.filePath("PB210/x.xlsx"), t, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ExportSheet, SavedInTheResultFolderUnderTheResultName)
{
    QTemporaryDir home;
    const QDateTime now(QDate(2026, 12, 13), QTime(8, 5));
    const QString beta = QDir(home.path()).filePath("BETA");
    EXPECT_EQ(exportPathFor(home.path(), "BETA", "/elsewhere/12131400.BET", now), beta + "/12131400.xlsx");
    EXPECT_EQ(exportPathFor(home.path(), "BETA", QString(), now), beta + "/13120805.xlsx");

    // An earlier export may hold the operator's own work: it is never replaced.
    QDir().mkpath(beta);
    ASSERT_TRUE(writeFileAtomically(beta + "/12131400.xlsx", "kept"));
    ASSERT_TRUE(writeFileAtomically(beta + "/12131400_2.xlsx", "kept"));
    EXPECT_EQ(exportPathFor(home.path(), "BETA", beta + "/12131400.BET", now), beta + "/12131400_3.xlsx");
}

// The workbook library writes numbers with the C library: in the Czech or German locale the sheet
// must still hold "0.1234", never "0,1234" that a spreadsheet reads as nothing.
TEST(ExportSheet, NumbersInTheUsersLocaleAreTheCLocalesNumbers)
{
    SampleTable t;
    t.resize(2, 2);
    t.setColumnWidth(0, 300);
    t.setColumnWidth(1, 1100);
    t.setText(1, 0, QStringLiteral("1"));
    t.setText(1, 1, QStringLiteral("1,234E-01"));
    QTemporaryDir dir;
    for (const char *locale : {"cs_CZ.UTF-8", "de_DE.UTF-8"}) {
        const QString path = dir.filePath(QString::fromLatin1(locale) + ".xlsx");
        {
            UserLocale user(locale);
            ASSERT_TRUE(user.failure().isEmpty()) << qPrintable(user.failure());
            ASSERT_TRUE(writeSheet(path, t));
            EXPECT_EQ(std::string(std::localeconv()->decimal_point), ",");   // given back afterwards
        }
        EXPECT_EQ(readSheet(path).value("B2").value, QStringLiteral("0.1234")) << locale;
        EXPECT_EQ(readSheet(path).value("B2").type, QStringLiteral("n")) << locale;
    }
}
