/*
 * Checks cp1250 conversion with substitution and padding, little-endian ByteWriter/ByteReader
 * access at fixed offsets, including writes that grow the buffer and reads past its end, and
 * atomic writes and in-place patches of a whole file.
 */
#include "ByteRecord.h"
#include "Fakes.h"
#include "Files.h"
#include "TextCodec.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orva;

TEST(TextCodec, Cp1250RoundTripAndSubstitution)
{
    const QString czech = QString::fromUtf8("Příliš žluťoučký kůň úpěl ďábelské ódy ČŠŘŽÝÁÍÉÚŮ");
    const QByteArray bytes = toCp1250(czech);
    // One byte per character: every letter of the sentence has its own cp1250 byte, and converting
    // back gives the same text.
    EXPECT_EQ(bytes.size(), czech.size());
    EXPECT_EQ(uint8_t(bytes[1]), 0xF8);   // ř
    EXPECT_EQ(fromCp1250(bytes), czech);
    EXPECT_EQ(toCp1250(QString::fromUtf8("a€b")), QByteArray("a\x80" "b"));
    // A character outside cp1250 becomes '?', while € has a cp1250 byte of its own.
    EXPECT_EQ(toCp1250(QString::fromUtf8("a日b")), QByteArray("a?b"));
    // A field is padded with spaces up to its width or cut to it.
    EXPECT_EQ(toCp1250Field(QString::fromUtf8("Čas"), 5), QByteArray("\xC8" "as  "));
    EXPECT_EQ(toCp1250Field("abcdef", 3), QByteArray("abc"));
}

TEST(ByteRecord, LittleEndianAtOffsetsAndShortReads)
{
    // The buffer starts with 3 bytes. Writing at offsets past the end grows it, so the f32 at 10
    // ends it at 14 bytes. The i16 at 4 leaves byte 3 as a zero-filled gap.
    QByteArray b(3, '\x55');
    ByteWriter w(b);
    w.i16(4, -2);
    w.i32(6, 0x01020304);
    w.f32(10, 1.0f);
    EXPECT_EQ(b.size(), 14);
    EXPECT_EQ(b.left(3), QByteArray(3, '\x55'));   // untouched bytes keep their values
    EXPECT_EQ(b[3], '\0');                         // a gap is filled with zeros
    EXPECT_EQ(b.mid(4, 2), QByteArray("\xFE\xFF", 2));
    EXPECT_EQ(b.mid(6, 4), QByteArray("\x04\x03\x02\x01", 4));
    EXPECT_EQ(b.mid(10, 4), QByteArray("\x00\x00\x80\x3F", 4));

    ByteReader r(b);
    EXPECT_EQ(r.i16(4), -2);
    EXPECT_EQ(r.i32(6), 0x01020304);
    EXPECT_FLOAT_EQ(r.f32(10), 1.0f);
    EXPECT_FALSE(r.ranShort());
    // The i32 at 12 has only bytes 0x80 and 0x3F inside the buffer; the two missing bytes read as
    // zero, giving 0x3F80. ranShort() then stays true, and a read far past the end gives 0.
    EXPECT_EQ(r.i32(12), 0x3F80);   // half inside, half past the end: zeros for the missing bytes
    EXPECT_TRUE(r.ranShort());
    EXPECT_EQ(r.i16(1000), 0);
}

TEST(Files, AtomicWriteAndPatchKeepUntouchedBytes)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("X.BIN");
    ASSERT_TRUE(writeFileAtomically(path, QByteArray("abcdefgh")));
    // patchFile reads the file, lets the lambda edit the bytes in memory, and writes them back.
    // Here it overwrites only offsets 2 and 3.
    ASSERT_TRUE(patchFile(path, test::kTestFileLimit, [](QByteArray &b) { ByteWriter(b).raw(2, "XY"); }));
    QByteArray back;
    ASSERT_TRUE(readWholeFile(path, test::kTestFileLimit, back));
    EXPECT_EQ(back, QByteArray("abXYefgh"));
    // Exactly one file is left, so neither the atomic write nor the patch leaves a temporary copy.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);   // no temporary left behind

    QString err;
    // Writing into folders that are not there fails and fills err with a reason.
    EXPECT_FALSE(writeFileAtomically(QDir(dir.path()).filePath("missing/dir/X"), "x", &err));
    EXPECT_FALSE(err.isEmpty());
}
