/*
 * Encodes and decodes little-endian integers, IEEE floats and CP1250 text at fixed offsets,
 * building each value byte by byte so the host's byte order does not matter. Every read goes
 * through ByteReader::raw, which zero-fills past the end and sets the shared short_ flag. Every
 * write goes through ByteWriter::raw, which first grows the buffer.
 */
#include "ByteRecord.h"
#include "TextCodec.h"
#include <cstring>

namespace orva {

QByteArray ByteReader::raw(qsizetype offset, qsizetype length) const
{
    // Example: a 10-byte buffer read at offset 8 for 4 bytes gives the last two bytes and two
    // zeros, and ranShort() becomes true; a negative offset gives zeros without setting the flag.
    QByteArray out(length, '\0');
    if (offset < 0 || length <= 0)
        return out;
    if (offset + length > b_.size())
        short_ = true;
    const qsizetype avail = std::max<qsizetype>(0, std::min(length, b_.size() - offset));
    if (avail > 0)
        std::memcpy(out.data(), b_.constData() + offset, size_t(avail));
    return out;
}

uint8_t ByteReader::u8(qsizetype offset) const { return uint8_t(raw(offset, 1)[0]); }

int16_t ByteReader::i16(qsizetype offset) const
{
    const QByteArray r = raw(offset, 2);
    // Low byte first: 34 12 gives 0x1234, and FF FF gives -1 through the int16_t cast.
    return int16_t(uint16_t(uint8_t(r[0])) | uint16_t(uint8_t(r[1])) << 8);
}

int32_t ByteReader::i32(qsizetype offset) const
{
    const QByteArray r = raw(offset, 4);
    uint32_t v = 0;
    // Bytes are taken from the highest down, each shift moving the earlier ones up: 01 00 00 00
    // gives 1.
    for (int i = 3; i >= 0; --i)
        v = v << 8 | uint8_t(r[i]);
    return int32_t(v);
}

float ByteReader::f32(qsizetype offset) const
{
    // The four bytes are read as an integer and copied bit for bit into the float, so the stored
    // IEEE single-precision pattern is kept exactly.
    const uint32_t v = uint32_t(i32(offset));
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

double ByteReader::f64(qsizetype offset) const
{
    const QByteArray r = raw(offset, 8);
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | uint8_t(r[i]);
    double d;
    std::memcpy(&d, &v, 8);
    return d;
}

QString ByteReader::text(qsizetype offset, qsizetype length) const
{
    return fromCp1250(raw(offset, length));
}

void ByteWriter::ensure(qsizetype end)
{
    if (end > b_.size())
        b_.append(QByteArray(end - b_.size(), '\0'));
}

void ByteWriter::raw(qsizetype offset, const QByteArray &bytes)
{
    // Writing past the end pads the gap with zeros, so bytes between the old end and 'offset' read
    // back as zero.
    ensure(offset + bytes.size());
    std::memcpy(b_.data() + offset, bytes.constData(), size_t(bytes.size()));
}

void ByteWriter::u8(qsizetype offset, uint8_t v) { raw(offset, QByteArray(1, char(v))); }

void ByteWriter::i16(qsizetype offset, int16_t v)
{
    const uint16_t u = uint16_t(v);
    const char bytes[2] = {char(u & 0xff), char(u >> 8)};
    raw(offset, QByteArray(bytes, 2));
}

void ByteWriter::i32(qsizetype offset, int32_t v)
{
    const uint32_t u = uint32_t(v);
    char bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(u >> (8 * i) & 0xff);
    raw(offset, QByteArray(bytes, 4));
}

void ByteWriter::f32(qsizetype offset, float v)
{
    uint32_t u;
    std::memcpy(&u, &v, 4);
    i32(offset, int32_t(u));
}

void ByteWriter::f64(qsizetype offset, double v)
{
    uint64_t u;
    std::memcpy(&u, &v, 8);
    char bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = char(u >> (8 * i) & 0xff);
    raw(offset, QByteArray(bytes, 8));
}

void ByteWriter::text(qsizetype offset, qsizetype width, const QString &t)
{
    raw(offset, toCp1250Field(t, int(width)));
}

} // namespace orva
