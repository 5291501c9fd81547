// The headless commands, run as the built program.
#include "ConfigFixture.h"
#include "Fakes.h"
#include "ConfigLayout.h"
#include "CliRun.h"
#include "Files.h"
#include "UserLocale.h"
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orva;

using test::CliRun;
using test::orvaCz;

// show-config prints one "name=value" line per entry of configFields(), in file order, from
// PortNumber to MeasureInterval.
TEST(ShowConfig, PrintsEveryFieldInFileOrder)
{
    QTemporaryDir home;
    QByteArray b = test::configFixture();
    // ByteWriter changes the fixture copy in place; the listing expects AdcChannels=4096 for this
    // stored 0.
    ByteWriter(b).i16(473, 0);   // AdcChannels 0: shown after normalisation
    ASSERT_TRUE(writeFileAtomically(home.filePath("AUTOMAT.CFG"), b));
    const CliRun r = orvaCz({"show-config", "--home", home.path()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Equal counts mean no field is skipped or printed twice.
    ASSERT_EQ(r.lines().size(), qsizetype(configFields().size()));
    EXPECT_EQ(r.lines().first(), QStringLiteral("PortNumber=3"));
    EXPECT_EQ(r.lines().last(), QStringLiteral("MeasureInterval=60"));
    // A control byte in a spare text is printed as an escape such as \x01, and the password is
    // printed only as asterisks.
    for (const char *line : {"StandardRecord2.activity=3", "ServicePassword=*****",
                             "WindowAlpha4Plateau.lower=5", "HvLimitAlpha5.min=600", "PortSettingsLength=10",
                             "PortSettings=9600,O,8,1", "AdcChannels=4096", "SpareText339=ab\\x01cd",
                             "StandardRecord6.mainHv=5000", "QuantileBeta=1.282", "WindowBackColor=1193046"})
        EXPECT_TRUE(r.lines().contains(QString::fromUtf8(line))) << line;
    // The record-3 name starts with a two-byte UTF-8 character and must appear exactly once.
    EXPECT_EQ(r.lines().filter(QString::fromUtf8("StandardRecord3.name=\xC4\x8CSTD-3")).size(), 1);
    // The HV limits at 423 come before the port settings at 489, so the order of the listing
    // follows the offsets.
    EXPECT_LT(r.lines().indexOf("HvLimitAlpha4.min=100"), r.lines().indexOf("PortSettings=9600,O,8,1"));
}

// A missing file, or a file start-up would ask about, gives exit code 2 with an empty stdout and
// the offending field named on stderr.
TEST(ShowConfig, RefusesWhatStartUpWouldAsk)
{
    QTemporaryDir home;
    EXPECT_EQ(orvaCz({"show-config", "--home", home.path()}).code, 2);   // no file
    QByteArray b = test::configFixture();
    ByteWriter(b).i16(499, 0);   // ChangerCapacity 0: the planchet question would be due
    ASSERT_TRUE(writeFileAtomically(home.filePath("AUTOMAT.CFG"), b));
    const CliRun r = orvaCz({"show-config", "--home", home.path()});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.lines().isEmpty());
    EXPECT_TRUE(r.err.contains("ChangerCapacity"));
}

// The first run creates the INI file and a 4097-byte configuration. A second run exits with 2 and
// leaves those bytes identical, so init-home never overwrites.
TEST(InitHome, CreatesOnceAndShowConfigReadsIt)
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath("home");
    ASSERT_EQ(orvaCz({"init-home", dir}).code, 0);
    EXPECT_TRUE(QFile::exists(dir + "/ORVA-CZ.INI"));
    QByteArray first;
    ASSERT_TRUE(readWholeFile(dir + "/AUTOMAT.CFG", test::kTestFileLimit, first));
    EXPECT_EQ(first.size(), 4097);
    const CliRun again = orvaCz({"init-home", dir});
    EXPECT_EQ(again.code, 2);
    QByteArray second;
    ASSERT_TRUE(readWholeFile(dir + "/AUTOMAT.CFG", test::kTestFileLimit, second));
    EXPECT_EQ(second, first);

    const CliRun show = orvaCz({"show-config", "--home", dir});
    ASSERT_EQ(show.code, 0) << show.err.toStdString();
    EXPECT_TRUE(show.err.isEmpty()) << show.err.toStdString();
    for (const char *line : {"PortNumber=0", "ChangerCapacity=32", "PlanchetCount=16", "AdcChannels=1024",
                             "QuantileAlpha=2.326", "ChemicalYield=1", "PortSettings=9600,O,8,1"})
        EXPECT_TRUE(show.lines().contains(QString::fromLatin1(line))) << line;
}

// Without an INI file the default password is stored. An INI password of "abc" is stored padded
// with spaces to the field's five bytes.
TEST(InitHome, TheConfigurationHoldsThePasswordOfTheFolder)
{
    QTemporaryDir tmp;
    for (const auto &[ini, stored] : {std::pair<QByteArray, QByteArray>{"", "KOPRA"},
                                      {"[service]\npassword=abc\n", "abc  "}}) {
        // Each run gets its own folder, named by the INI length.
        const QString dir = tmp.filePath("home" + QString::number(ini.size()));
        QDir().mkpath(dir);
        if (!ini.isEmpty()) {
            ASSERT_TRUE(writeFileAtomically(dir + "/ORVA-CZ.INI", ini));
        }
        ASSERT_EQ(orvaCz({"init-home", dir}).code, 0);
        QByteArray b;
        ASSERT_TRUE(readWholeFile(dir + "/AUTOMAT.CFG", orva::test::kTestFileLimit, b));
        EXPECT_EQ(b.mid(249, 5), stored);   // ServicePassword
    }
}

// Every refused list exits with 2 and leaves the file byte-identical to the fixture, even when it
// also holds valid assignments such as SecondaryTestRate=500.
TEST(SetConfig, ChangesNamedFieldsByTheDialogRulesOrNothingAtAll)
{
    QTemporaryDir home;
    ASSERT_TRUE(writeFileAtomically(home.filePath("AUTOMAT.CFG"), test::configFixture()));
    const QByteArray before = test::configFixture();
    for (const QStringList &refused :
         {QStringList{"SecondaryTestRate=500", "NoSuchName=1"}, QStringList{"ServicePassword=KOPRA"},
          QStringList{"UpsMinutes=5", "ChangerCapacity=20"}, QStringList{"KclMass=1,5 g"},
          QStringList{"PortSettings=9600,x,8,1"}, QStringList{"UpsWatch"}, QStringList{"StandardRecord2.mainHv=5000"},
          QStringList{"UpsMinutes=0"}, QStringList{"HvSettleTime=a1b2"}, QStringList{"StandardRecord1.referenceDate="},
          QStringList{"WindowBeta.lower=500", "WindowBeta.upper=11"}, QStringList{"HvLimitBeta.min=3000", "HvLimitBeta.max=2000"}}) {
        const CliRun r = orvaCz(QStringList{"set-config", "--home", home.path()} + refused);
        EXPECT_EQ(r.code, 2) << refused.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("nothing written") || r.err.contains("usage")) << r.err.toStdString();
        QByteArray now;
        ASSERT_TRUE(readWholeFile(home.filePath("AUTOMAT.CFG"), orva::test::kTestFileLimit, now));
        EXPECT_EQ(now, before);
    }

    // These are all accepted in one call and checked at their offsets afterwards.
    const CliRun r = orvaCz({"set-config", "--home", home.path(), "SecondaryTestRate=350", "KclMass=1,5",
                             "StandardRecord3.name=Sr-90 2026/17", "PortSettings=19200,E,7,2", "UpsMinutes=5",
                             "WindowBeta.upper=1000"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QByteArray b;
    ASSERT_TRUE(readWholeFile(home.filePath("AUTOMAT.CFG"), orva::test::kTestFileLimit, b));
    ByteReader rd(b);
    EXPECT_EQ(rd.i16(6), 400);                        // cut to 400..600
    EXPECT_FLOAT_EQ(rd.f32(331), 1.5f);               // KclMass
    EXPECT_EQ(rd.raw(10 + 46 * 2 + 4, 20), QByteArray("Sr-90 2026/17       "));
    // "19200,E,7,2" has 11 characters, so L becomes 11 and ChangerCapacity moves from 489 + 10 to
    // 489 + 11. The parity letter is stored lowercase.
    EXPECT_EQ(rd.i16(487), 11);                       // L
    EXPECT_EQ(rd.raw(489, 11), QByteArray("19200,e,7,2"));
    EXPECT_EQ(rd.i16(489 + 11), 32);                  // ChangerCapacity moved with L
    EXPECT_EQ(rd.i32(475), 5);                        // UpsMinutes
    EXPECT_EQ(rd.i16(285), 1000);                     // WindowBeta.upper
    const CliRun show = orvaCz({"show-config", "--home", home.path()});
    EXPECT_TRUE(show.lines().contains("WindowBeta.upper=1000"));
    EXPECT_TRUE(show.lines().contains("ServicePassword=*****"));
}

// The listings of a laboratory PC in the Czech or German locale are the C-locale machine's, byte
// for byte: the configuration with its decimals, and a 1024-channel block with SPEKTRUM.TXT.
TEST(HeadlessListings, TheUsersLocaleChangesNoByte)
{
    QTemporaryDir home;
    ASSERT_TRUE(writeFileAtomically(home.filePath("AUTOMAT.CFG"), test::configFixture()));
    // Values are given with both comma and point as the separator; the C-locale listing must show
    // "1234.5".
    ASSERT_EQ(orvaCz({"set-config", "--home", home.path(), "KclMass=1234,5", "P4Factor=0.0988",
                      "QuantileAlpha=1,645", "Pb210Efficiency=0.000123"}).code, 0);
    // Channel k holds 1000 + k, the channels' sums run past 1,000,000; 600 s.
    QByteArray block(2 + 4 * 4096 + 10, 0);
    block[0] = char(0xAA);
    block[1] = char(2);
    // The most significant byte is written first.
    const auto put32 = [&block](qsizetype at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            block[at + i] = char(v >> (24 - 8 * i));
    };
    for (int k = 1; k <= 4096; ++k)
        put32(2 + 4 * (k - 1), uint32_t(1000 + k));
    put32(2 + 4 * 4096, 33600);
    put32(2 + 4 * 4096 + 4, 50400);
    block[2 + 4 * 4096 + 8] = char(0x09);
    block[2 + 4 * 4096 + 9] = char(0x60);
    ASSERT_TRUE(writeFileAtomically(home.filePath("block.bin"), block));

    const auto listings = [&home](const char *locale) {
        test::UserLocale installed(locale);   // the child starts in it: it must exist here
        EXPECT_TRUE(installed.failure().isEmpty()) << qPrintable(installed.failure());
        const QString loc = QString::fromLatin1(locale);
        const CliRun show = orvaCz({"show-config", "--home", home.path()}, 30000, loc);
        const CliRun decode = orvaCz({"decode-block", home.filePath("block.bin"), "--channels", "1024", "--home", home.path()}, 30000, loc);
        EXPECT_EQ(show.code, 0) << show.err.toStdString();
        EXPECT_EQ(decode.code, 0) << decode.err.toStdString();
        QByteArray spectrum;
        EXPECT_TRUE(readWholeFile(home.filePath("SPEKTRUM.TXT"), test::kTestFileLimit, spectrum));
        // The file is removed so that the next locale's run must write its own SPEKTRUM.TXT.
        QFile::remove(home.filePath("SPEKTRUM.TXT"));
        return QList<QByteArray>{show.out, decode.out, spectrum};
    };
    // The C locale is the reference. The Czech and German runs must match its stdout of both
    // commands and the SPEKTRUM.TXT bytes exactly.
    const QList<QByteArray> inC = listings("C");
    EXPECT_TRUE(QString::fromLatin1(inC[0]).contains(QStringLiteral("KclMass=1234.5\n")));
    EXPECT_TRUE(QString::fromLatin1(inC[1]).contains(QStringLiteral("ImpVedl=33600\n")));
    EXPECT_FALSE(inC[2].isEmpty());
    for (const char *locale : {"cs_CZ.UTF-8", "de_DE.UTF-8"})
        EXPECT_EQ(listings(locale), inC) << locale;
}
