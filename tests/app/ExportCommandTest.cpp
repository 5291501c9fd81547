// "orva-cz export", run as the built program: a 40-row BETA-ALFA table as a PDF printout and as
// a workbook.
#include "CliRun.h"
#include "Files.h"
#include "MethodRegistry.h"
#include "PdfText.h"
#include "ResultText.h"
#include "XlsxRead.h"
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

// A demonstration program folder with TISK.CFG, and a BETA-ALFA result file of 19 planchets:
// rows 1-19 alfa, 20 the separator, 21-39 beta; column 2 holds "V-<row>".
struct ExportHome {
    QTemporaryDir dir;
    QString input;
    ExportHome()
    {
        EXPECT_EQ(orvaCz({"init-home", dir.path()}).code, 0);
        EXPECT_TRUE(writeFileAtomically(dir.filePath("TISK.CFG"), "vlevo\r\n10\r\nnahore\r\n5\r\n"));
        SampleTable t;
        t.resize(40, int(methodDescription(8)->columns.size()));
        for (int r = 1; r < 40; ++r) {
            if (r == 20)
                continue;
            t.setText(r, 0, QStringLiteral("%1 %2").arg(r < 20 ? r : r - 20).arg(r < 20 ? "alfa" : "beta"));
            t.setText(r, 1, QStringLiteral("VZO"));
            t.setText(r, 2, QStringLiteral("V-%1").arg(r));
            t.setText(r, 11, QStringLiteral("1,234E-01"));
        }
        input = dir.filePath("BETA_ALFA/SERIE.ABM");
        QDir().mkpath(dir.filePath("BETA_ALFA"));
        // A BETA-ALFA text file counts planchets, not rows (2N + 1 row lines follow).
        const QByteArray bytes = encodeResultText(t, 8, 1, "13.12.2026 08:00");
        EXPECT_TRUE(bytes.startsWith(" 19 \r\n"));
        EXPECT_TRUE(writeFileAtomically(input, bytes));
    }
    CliRun exportTo(const QString &out) const
    {
        return orvaCz({"export", input, "--method", "8", "--out", dir.filePath(out), "--home", dir.path()});
    }
};

} // namespace

TEST(ExportCommand, PrintsFortyRowsOnTwoPagesWithTheShortenedHeaders)
{
    ExportHome home;
    const CliRun r = home.exportTo("tisk.pdf");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString pdf = home.dir.filePath("tisk.pdf");
    ASSERT_EQ(pdfPages(pdf), 2);

    const QString page1 = pdfPageText(pdf, 1);
    EXPECT_TRUE(page1.contains("Metoda BETA-ALFA " + home.input)) << page1.toStdString();
    for (const char *header : {"č.", "Kód", "č.v.", "u [1/(s.Bq)]", "NMP / KSN", "A [Bq/l]"})
        EXPECT_TRUE(page1.contains(QString::fromUtf8(header))) << header;
    EXPECT_FALSE(page1.contains("Účinnost"));
    EXPECT_TRUE(page1.contains("V-35"));
    EXPECT_FALSE(page1.contains("V-36"));

    // Rows 36-39 on page 2, at the heights of rows 4-7 of page 1, without caption or header.
    const QString page2 = pdfPageText(pdf, 2);
    EXPECT_FALSE(page2.contains("BETA-ALFA"));
    EXPECT_FALSE(page2.contains("Kód"));
    const QMap<QString, double> tops1 = pdfWordTops(pdf, 1), tops2 = pdfWordTops(pdf, 2);
    for (int r = 36; r < 40; ++r) {
        const QString row = QStringLiteral("V-%1").arg(r), above = QStringLiteral("V-%1").arg(r - 32);
        ASSERT_TRUE(tops2.contains(row)) << r;
        EXPECT_NEAR(tops2[row], tops1[above], 0.01) << r;
    }
    // TISK.CFG moved the caption 10 mm in and 5 mm down from the printable area's corner.
    EXPECT_GT(tops1.value("Metoda"), 5 * 72 / 25.4 - 1);
}

TEST(ExportCommand, WritesTheWorkbookAndRefusesWhatItCannotDo)
{
    ExportHome home;
    const CliRun r = home.exportTo("serie.xlsx");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QMap<QString, XlsxCell> cells = readSheet(home.dir.filePath("serie.xlsx"));
    EXPECT_EQ(cells.value("A2").value, "1 alfa");
    EXPECT_EQ(cells.value("C40").value, "V-39");
    // The activity (column 11) lands after the shown columns before it, as a number.
    int sheetColumn = 0;
    for (int c = 0; c < 11; ++c)
        sheetColumn += methodDescription(8)->columns[size_t(c)].width > 1 ? 1 : 0;
    const QString a2 = QString(QChar(u'A' + sheetColumn)) + "2";
    EXPECT_EQ(cells.value(a2).type, "n") << a2.toStdString();
    EXPECT_EQ(cells.value(a2).value, "0.1234");
    EXPECT_EQ(home.exportTo("serie.txt").code, 2);   // .csv and .json are the LIMS records
    EXPECT_EQ(orvaCz({"export", home.dir.filePath("none.ABM"), "--method", "8", "--out", home.dir.filePath("x.xlsx"),
                      "--home", home.dir.path()}).code, 1);
}

TEST(ExportCommand, Iso11929ViewAsWorkbookAndPrintout)
{
    ExportHome home;
    // ČSN 75 7613: a background and a sample with K = 0.5 · 1, so y = (1100 − 300) / 1000 / 0.5.
    SampleTable t;
    t.resize(3, int(methodDescription(12)->columns.size()));
    const QStringList rows[] = {{"1", "POZ", "", "", "1000", "1", "", "", "", "", "300"},
                                {"2", "VZO", "S-2", "", "1000", "1", "", "", "1", "0,5", "1100"}};
    for (int r = 1; r <= 2; ++r)
        for (int c = 0; c < rows[r - 1].size(); ++c)
            t.setText(r, c, rows[r - 1][c]);
    const QString input = home.dir.filePath("BETA_7613/SERIE.BER");
    QDir().mkpath(home.dir.filePath("BETA_7613"));
    ASSERT_TRUE(writeFileAtomically(input, encodeResultText(t, 12, 1, "13.12.2026 08:00")));
    auto run = [&](const QString &out) {
        return orvaCz({"export", input, "--method", "12", "--out", home.dir.filePath(out), "--home", home.dir.path(),
                       "--iso11929"});
    };
    const CliRun r = run("iso.xlsx");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QMap<QString, XlsxCell> cells = readSheet(home.dir.filePath("iso.xlsx"));
    EXPECT_EQ(cells.value("C2").value, "S-2");
    EXPECT_EQ(cells.value("H1").value, "y [Bq/l]");
    EXPECT_EQ(cells.value("H2").type, "n");
    EXPECT_EQ(cells.value("H2").value, "1.6");
    EXPECT_FALSE(cells.contains("A3")) << "only the sample row";

    ASSERT_EQ(run("iso.pdf").code, 0);
    const QString page = pdfPageText(home.dir.filePath("iso.pdf"), 1);
    EXPECT_TRUE(page.contains("ISO 11929")) << page.toStdString();
    EXPECT_TRUE(page.contains("y*"));
    EXPECT_TRUE(page.contains("S-2"));
}
