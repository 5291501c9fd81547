// orva-cz spectrum-export, run as the built program.
#include "CliRun.h"
#include "Fakes.h"
#include "Files.h"
#include "SpectrumFile.h"
#include "SpectrumFixture.h"
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orva;
using orva::test::spectrumFixture;

// Runs the built program: a default export named after the SPK file, a 256-channel export to a
// chosen path, then refusals that exit with code 2.
TEST(SpectrumExportCommand, ExportsAsExportDoesAndRefusesAsNactiDoes)
{
    QTemporaryDir tmp;
    const QString home = tmp.filePath("home");
    ASSERT_EQ(test::orvaCz({"init-home", home}).code, 0);
    const QString spk = tmp.filePath("SERIE.v2_03.SPK");
    ASSERT_TRUE(writeFileAtomically(spk, spectrumFixture()));

    const test::CliRun r = test::orvaCz({"spectrum-export", spk, "--home", home});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The point in the input's base name becomes an underscore, the extension becomes DAT, and the
    // file goes in the home folder.
    const QString out = QDir(home).filePath("SERIE_v2_03.DAT");
    QByteArray text;
    ASSERT_TRUE(readWholeFile(out, orva::test::kTestFileLimit, text));
    EXPECT_EQ(text, spectrumExportText(out, *readSpectrumRecord(spectrumFixture()), 1024));

    // A 256-channel configuration exports 256 channels (AdcChannels at offset 473).
    QByteArray cfg;
    ASSERT_TRUE(readWholeFile(QDir(home).filePath("AUTOMAT.CFG"), orva::test::kTestFileLimit, cfg));
    // The bytes 0x00 and 0x01 read as a little-endian 256.
    cfg[473] = 0x00;
    cfg[474] = 0x01;
    ASSERT_TRUE(writeFileAtomically(QDir(home).filePath("AUTOMAT.CFG"), cfg));
    const QString chosen = tmp.filePath("chosen.txt");
    EXPECT_EQ(test::orvaCz({"spectrum-export", spk, "--home", home, "--out", chosen}).code, 0);
    ASSERT_TRUE(readWholeFile(chosen, orva::test::kTestFileLimit, text));
    // Seven header lines plus one line per channel.
    EXPECT_EQ(text.count('\n'), 7 + 256);

    ASSERT_TRUE(writeFileAtomically(tmp.filePath("data.txt"), spectrumFixture()));
    const test::CliRun refused = test::orvaCz({"spectrum-export", tmp.filePath("data.txt"), "--home", home});
    EXPECT_EQ(refused.code, 2);
    EXPECT_TRUE(refused.err.contains("Soubor spektra nenalezen !"));
    // A home folder with no AUTOMAT.CFG, and a --out given without a value, both end with code 2.
    EXPECT_EQ(test::orvaCz({"spectrum-export", spk, "--home", tmp.filePath("nothing")}).code, 2);   // no AUTOMAT.CFG
    EXPECT_EQ(test::orvaCz({"spectrum-export", spk, "--out"}).code, 2);
}
