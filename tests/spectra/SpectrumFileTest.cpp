// The spectrum file byte for byte, its name rule, and the text export, with a fixture whose bytes
// follow the position table of the file.
#include "Fakes.h"
#include "Files.h"
#include "SpectrumFile.h"
#include "SpectrumFixture.h"
#include <QDir>
#include <gtest/gtest.h>

using namespace orva;
using orva::test::spectrumFixture;

TEST(SpectrumFile, ReadsTheFixtureAndWritesItBackByteForByte)
{
    const QByteArray bytes = spectrumFixture();
    const auto r = readSpectrumRecord(bytes);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->measureTime, 600);
    EXPECT_EQ(r->spectra[0][0], 7);
    EXPECT_EQ(r->spectra[0][1023], 0x01020304);
    EXPECT_EQ(r->spectra[1][0], -1);
    EXPECT_EQ(r->spectra[4][1023], 99);
    EXPECT_EQ(r->spectra[2][500], 0);
    EXPECT_EQ(r->impAco, 123456);
    EXPECT_EQ(r->impVedl, 5);
    EXPECT_EQ(r->impHlav, 123451);
    EXPECT_EQ(r->mainHv, 1650);
    EXPECT_EQ(r->guardHv, 1550);

    // Written over the old file the surplus stays; written fresh the file is exactly the record.
    QByteArray patched(20501, char(0xAA));
    writeSpectrumRecord(*r, patched);
    EXPECT_EQ(patched, bytes);
    QByteArray fresh;
    writeSpectrumRecord(*r, fresh);
    EXPECT_EQ(fresh, bytes.left(20498));

    QString why;
    EXPECT_FALSE(readSpectrumRecord(bytes.left(20497), &why));
    EXPECT_TRUE(why.contains("20497")) << why.toStdString();
}

TEST(SpectrumFile, LoadingKeepsTheNameRuleOfNacti)
{
    test::TestContext t;
    const QDir home(t.homeDir());
    for (const char *name : {"a.SPK", "b.spk", "data.txt", "c.SPA"})
        ASSERT_TRUE(writeFileAtomically(home.filePath(name), spectrumFixture()));
    ASSERT_TRUE(writeFileAtomically(home.filePath("short.SPK"), spectrumFixture().left(100)));

    struct Case {
        const char *name;
        SpectrumNameRule rule;
        const char *message;   // empty: loaded
    } cases[] = {
        {"a.SPK", SpectrumNameRule::Spk, ""},
        {"b.spk", SpectrumNameRule::Spk, ""},
        {"data.txt", SpectrumNameRule::Spk, "Soubor spektra nenalezen !"},
        {"missing.SPK", SpectrumNameRule::Spk, "Soubor spektra nenalezen !"},
        {"c.SPA", SpectrumNameRule::Spk, "Soubor spektra nenalezen !"},
        {"c.SPA", SpectrumNameRule::Any, ""},   // the repeat dialog's BETA-ALFA and aerosol files
        {"short.SPK", SpectrumNameRule::Spk, "Soubor spektra je neúplný: 100 bajtů místo 20498."},
    };
    for (const Case &c : cases) {
        const SpectrumLoad l = loadSpectrumFile(home.filePath(c.name), c.rule);
        EXPECT_EQ(l.record.has_value(), !*c.message) << c.name;
        EXPECT_EQ(l.message, QString::fromUtf8(c.message)) << c.name;
    }
}

TEST(SpectrumExport, WritesTheHeaderAndOneLinePerChannel)
{
    SpectrumRecord r = *readSpectrumRecord(spectrumFixture());
    const QString path = QDir::temp().filePath("X.DAT");
    const QByteArray text = spectrumExportText(path, r, 256);
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_EQ(lines.size(), 7 + 256 + 1);   // every line ends with CR LF
    EXPECT_TRUE(lines.last().isEmpty());
    EXPECT_EQ(lines[0], QDir::toNativeSeparators(path).toUtf8() + "\r");
    EXPECT_EQ(lines[1], "Cas mereni: 600 \r");
    EXPECT_EQ(lines[2], "VN hlavni [V]: 1650 \r");
    EXPECT_EQ(lines[3], "VN vedlejsi [V]: 1550 \r");
    EXPECT_EQ(lines[4], "Imp ACO: 123456 \r");
    EXPECT_EQ(lines[5], "Imp PRO: 123451 \r");   // the main channel
    EXPECT_EQ(lines[6], "Imp BEN: 5 \r");        // the secondary channel
    EXPECT_EQ(lines[7], " 1 \t 7 \t-1 \t 0 \t 0 \t 0 \r");
    EXPECT_EQ(lines[7 + 255], " 256 \t 0 \t 0 \t 0 \t 0 \t 0 \r");

    EXPECT_EQ(spectrumExportText(path, r, 1024).count('\n'), 7 + 1024);
    const QByteArray last = spectrumExportText(path, r, 1024).split('\n')[7 + 1023];
    EXPECT_EQ(last, " 1024 \t 16909060 \t 0 \t 0 \t 0 \t 99 \r");

    // The typed name: points (and anything that would leave the folder) become "_".
    EXPECT_EQ(spectrumExportName("a.b"), "a_b.DAT");
    EXPECT_EQ(spectrumExportName("AUTOMAT"), "AUTOMAT.DAT");
    EXPECT_EQ(spectrumExportName("../x"), "___x.DAT");
    EXPECT_EQ(spectrumExportName("c:\\y/z"), "c__y_z.DAT");
}
