// "orva-cz qc" run as the built program on the test folder.
#include "CliRun.h"
#include "Fakes.h"
#include "QcFolder.h"
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

// Runs the built program three times on the QcFolder history: a CSV with a reference period, a PDF
// for method 5, and a summary on standard output; then checks that bad arguments are refused.
TEST(QcCommand, CsvPdfAndSummaryOfTheFolder)
{
    QcFolder folder;
    const QString csv = folder.path("qc.csv");
    // The reference end is given as dd.MM.yyyy and the start as ISO, so both date forms must
    // parse; 1–3 March holds A1 alone.
    const CliRun r = orvaCz({"qc", "--home", folder.dir.path(), "--out", csv, "--ref-from", "2026-03-01", "--ref-to",
                             "03.03.2026"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains("unreadable: BETA/broken.BET"));
    QByteArray bytes;
    ASSERT_TRUE(readWholeFile(csv, kTestFileLimit, bytes));
    // Records are split on CRLF and counted by their first comma field.
    const QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QMap<QString, int> records;
    for (const QString &l : lines)
        ++records[l.section(u',', 0, 0)];
    // One series record per point: two proportional backgrounds, two KCL, and one each for B1's
    // background, U1's background and URA.
    EXPECT_EQ(records.value("series"), 7);
    EXPECT_EQ(records.value("dispersion"), 2);
    // broken.BET and late.BET; notes.txt is not counted.
    EXPECT_EQ(records.value("unreadable"), 2);
    // The background of the proportional detector against its reference (A1 alone): mean 0.155,
    // σ of A2's 1000 s = √(0.155/1000).
    bool seen = false;
    for (const QString &l : lines)
        if (l.startsWith("series") && l.contains("BETA/A2.BET") && l.contains(",background,")) {
            const QStringList f = l.split(u',');
            EXPECT_EQ(f[12], QStringLiteral("0.155"));
            EXPECT_NEAR(f[11].toDouble(), std::sqrt(0.155 / 1000), 1e-9);
            EXPECT_EQ(f[18], QStringLiteral("0")) << "outside the reference period";
            seen = true;
        }
    EXPECT_TRUE(seen);

    const QString pdf = folder.path("qc.pdf");
    // Method 5 keeps only the BETA files, and the .pdf name selects PDF output; a .txt name is
    // refused below.
    ASSERT_EQ(orvaCz({"qc", "--home", folder.dir.path(), "--method", "5", "--out", pdf}).code, 0);
    ASSERT_TRUE(readWholeFile(pdf, kTestFileLimit, bytes));
    EXPECT_TRUE(bytes.startsWith("%PDF"));

    const CliRun summary = orvaCz({"qc", "--home", folder.dir.path(), "--to", "2026-03-10"});
    ASSERT_EQ(summary.code, 0);
    const QString text = QString::fromUtf8(summary.out);
    EXPECT_TRUE(text.contains(QStringLiteral("pozadí"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Rozptyl opakování")));
    EXPECT_FALSE(text.contains(QStringLiteral("detektor neznámý"))) << "B1 lies after the period";

    // A month 13, an unsupported extension, method 4, an unknown option and an option with no
    // value must each exit with code 2.
    for (const QStringList &bad : {QStringList{"--from", "2026-13-01"}, QStringList{"--out", "x.txt"},
                                   QStringList{"--method", "4"}, QStringList{"--bogus", "1"}, QStringList{"--to"}})
        EXPECT_EQ(orvaCz(QStringList{"qc", "--home", folder.dir.path()} + bad).code, 2) << bad.join(' ').toStdString();
}

} // namespace
