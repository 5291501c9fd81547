#pragma once
// Little-endian fields at byte offsets. The reader gives zeros for bytes past the end (a short
// file reads as zeros) and says whether it had to; the writer grows the buffer as needed and
// leaves every byte it does not write as it was.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace orva {

class ByteReader {
public:
    explicit ByteReader(const QByteArray &bytes) : b_(bytes) {}
    int size() const { return int(b_.size()); }
    // True when some read went past the end.
    bool ranShort() const { return short_; }
    bool has(qsizetype offset, qsizetype length) const { return offset >= 0 && length >= 0 && offset + length <= b_.size(); }

    uint8_t u8(qsizetype offset) const;
    int16_t i16(qsizetype offset) const;
    uint16_t u16(qsizetype offset) const { return uint16_t(i16(offset)); }
    int32_t i32(qsizetype offset) const;
    float f32(qsizetype offset) const;
    double f64(qsizetype offset) const;
    QByteArray raw(qsizetype offset, qsizetype length) const;  // zero-filled past the end
    QString text(qsizetype offset, qsizetype length) const;    // CP1250, right blanks kept

private:
    const QByteArray &b_;
    mutable bool short_ = false;
};

class ByteWriter {
public:
    explicit ByteWriter(QByteArray &bytes) : b_(bytes) {}
    void u8(qsizetype offset, uint8_t v);
    void i16(qsizetype offset, int16_t v);
    void i32(qsizetype offset, int32_t v);
    void f32(qsizetype offset, float v);
    void f64(qsizetype offset, double v);
    void raw(qsizetype offset, const QByteArray &bytes);
    void text(qsizetype offset, qsizetype width, const QString &text);  // CP1250, blank-padded

private:
    void ensure(qsizetype end);
    QByteArray &b_;
};

} // namespace orva
