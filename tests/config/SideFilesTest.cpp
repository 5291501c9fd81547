/*
 * Checks the side files of the program folder: print margins parsed from raw bytes by
 * parsePrintMargins and read from TISK.CFG by ReadPrintMargins, and the single last-used path that
 * WriteLastPath stores in automat.pro. The folder tests run against the temporary home folder of a
 * test::TestContext.
 */
#include "Fakes.h"
#include "Files.h"
#include "SideFiles.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace orva;

TEST(PrintMargins, LinesTwoAndFour)
{
    // Margins come from lines two and four, with comma or point as the separator. A value not
    // above 1 becomes 1, so 0,8 gives 1 and -4 gives 1. A line that is missing makes ok() false,
    // but whatever was read before it is kept: 2,5 still gives left 2.5.
    struct Case { QByteArray bytes; float left, top; bool ok; };
    const Case cases[] = {
        {"Levy okraj\r\n2,5\r\nHorni okraj\r\n0,8\r\n", 2.5f, 1.0f, true},   // not above 1 -> 1
        {"a\r\n3.25\r\nb\r\n1,5", 3.25f, 1.5f, true},                        // last line without a break
        {"a\r\n-4\r\nb\r\nx\r\n", 1.0f, 1.0f, true},                         // no number -> 0 -> 1
        {"a\r\n2,5\r\n", 2.5f, 1.0f, false},                                // line 3 missing
        {"a\r\n2,5\r\nb\r\n", 2.5f, 1.0f, false},                           // line 4 missing
    };
    // Streaming the input bytes after each expectation names the failing case in the test output.
    for (const Case &k : cases) {
        const PrintMarginsResult r = parsePrintMargins(k.bytes);
        EXPECT_FLOAT_EQ(r.margins.left, k.left) << k.bytes.constData();
        EXPECT_FLOAT_EQ(r.margins.top, k.top) << k.bytes.constData();
        EXPECT_EQ(r.ok(), k.ok) << k.bytes.constData();
    }
}

TEST(PrintMargins, FileInTheProgramFolder)
{
    test::TestContext t;
    // A folder without TISK.CFG is no error: the result is ok and both margins are 1.
    const PrintMarginsResult none = ReadPrintMargins(t.homeDir());
    EXPECT_TRUE(none.ok());
    EXPECT_FLOAT_EQ(none.margins.left, 1);
    EXPECT_FLOAT_EQ(none.margins.top, 1);

    // With only two lines the read fails. The message is the fixed prefix, which is 16 characters
    // long, followed by more text, so a size above 16 proves the reason is there.
    ASSERT_TRUE(writeFileAtomically(t.ctx.path("TISK.CFG"), "Levy\r\n2,5\r\n"));
    const PrintMarginsResult two = ReadPrintMargins(t.homeDir());
    ASSERT_FALSE(two.ok());
    EXPECT_TRUE(startupErrorText(two.error).startsWith(QStringLiteral("Nastala chyba - ")));
    EXPECT_GT(startupErrorText(two.error).size(), 16);
}

TEST(LastPath, OneCp1250LineReplacingTheOld)
{
    test::TestContext t;
    // An empty QString means success. The second write replaces the first, and the file holds just
    // that path, encoded in cp1250 with č as its single byte and ended by CR LF.
    EXPECT_EQ(WriteLastPath(t.homeDir(), QString::fromUtf8("C:\\ORVA\\BETA\\měření.BET")), QString());
    EXPECT_EQ(WriteLastPath(t.homeDir(), QString::fromUtf8("C:\\ORVA\\EP\\č1.DEP")), QString());
    QByteArray b;
    ASSERT_TRUE(readWholeFile(t.ctx.path("automat.pro"), test::kTestFileLimit, b));
    EXPECT_EQ(b, QByteArray("C:\\ORVA\\EP\\\xE8" "1.DEP\r\n"));

    // A folder that is not there: the caller gets the message, nothing is created on the way.
    const QString error = WriteLastPath(t.ctx.path("no/such/folder"), QStringLiteral("x"));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Soubor "))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("automat.pro"))) << error.toStdString();
    // The failed write must not create the missing folders on its way.
    EXPECT_FALSE(QDir(t.ctx.path("no")).exists());
}
