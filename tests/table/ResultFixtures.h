#pragma once
// Builders of small binary result files, field by field at the offsets of each layout, so that
// every byte of a fixture is explained where it is written.
#include "ByteRecord.h"
#include <QByteArray>
#include <QString>
#include <vector>

namespace orva::test {

struct Planchet {
    QString code = QStringLiteral("VZO");
    QString sample = QStringLiteral("12");   // method 1 sequential: 10 characters of text
    int16_t sampleNo = 12;
    QString desc = QStringLiteral("Voda Č.1");
    int32_t t = 3600;
    int16_t n = 2;
    float f[5] = {0.5f, 1.25f, 2.0f, 0.3f, 1234.0f};   // the four Singles after n, then N
    int32_t cycles[5] = {600, 634, 0, 0, 0};
    float extra = 0;   // TREV: the Single after N; Po-210: the activity pair
};

// The 152-byte row record: code 0, description 3, unused 103, t 104 (Int32), n 108 (Int16),
// four Singles 110..122, N 126, five Int32 counts 130..146, sample number 150 (Int16).
inline void putRecord152(ByteWriter &w, qsizetype b, const Planchet &p)
{
    w.text(b, 3, p.code);
    w.text(b + 3, 100, p.desc);
    w.i32(b + 104, p.t);
    w.i16(b + 108, p.n);
    for (int k = 0; k < 5; ++k)
        w.f32(b + 110 + 4 * k, p.f[k]);
    for (int k = 0; k < 5; ++k)
        w.i32(b + 130 + 4 * k, p.cycles[k]);
    w.i16(b + 150, p.sampleNo);
}

// Methods 3 and 9: Int16 count (+ bias) at 0, start at 2, flag at 4, records from 6, stamp at
// 152N + 159; Po-210 then (Int16 planchet, Single activity) per planchet.
inline QByteArray alpha5File(const std::vector<Planchet> &rows, int bias, int16_t start, const QString &stamp,
                             bool po210 = false)
{
    QByteArray b;
    ByteWriter w(b);
    const qsizetype n = qsizetype(rows.size());
    w.i16(0, int16_t(n + bias));
    w.i16(2, start);
    w.i16(4, 0);
    for (qsizetype i = 0; i < n; ++i)
        putRecord152(w, 6 + i * 152, rows[size_t(i)]);
    w.text(152 * n + 159, 16, stamp);
    if (po210)
        for (qsizetype i = 0; i < n; ++i) {
            w.i16(152 * n + 175 + i * 6, int16_t(i + 1));
            w.f32(152 * n + 177 + i * 6, rows[size_t(i)].extra);
        }
    return b;
}

// Method 1, positioned: count (+1024 or not) at 0, start at 2, records from 4, stamp at 152N + 156.
inline QByteArray alpha4Positioned(const std::vector<Planchet> &rows, int bias, int16_t start, const QString &stamp)
{
    QByteArray b;
    ByteWriter w(b);
    const qsizetype n = qsizetype(rows.size());
    w.i16(0, int16_t(n + bias));
    w.i16(2, start);
    for (qsizetype i = 0; i < n; ++i)
        putRecord152(w, 4 + i * 152, rows[size_t(i)]);
    w.text(152 * n + 156, 16, stamp);
    return b;
}

// Method 1, sequential: count + 2048, start, stamp at 4, records of 159 bytes from 20: code 0,
// sample text 3 (10), description 13 (100), t 113, n 117, V 119, three Singles 123..131, N 135,
// five counts 139..155.
inline QByteArray alpha4Sequential(const std::vector<Planchet> &rows, int16_t start, const QString &stamp)
{
    QByteArray b;
    ByteWriter w(b);
    const qsizetype n = qsizetype(rows.size());
    w.i16(0, int16_t(n + 2048));
    w.i16(2, start);
    w.text(4, 16, stamp);
    for (qsizetype i = 0; i < n; ++i) {
        const Planchet &p = rows[size_t(i)];
        const qsizetype r = 20 + i * 159;
        w.text(r, 3, p.code);
        w.text(r + 3, 10, p.sample);
        w.text(r + 13, 100, p.desc);
        w.i32(r + 113, p.t);
        w.i16(r + 117, p.n);
        for (int k = 0; k < 5; ++k)
            w.f32(r + 119 + 4 * k, p.f[k]);
        for (int k = 0; k < 5; ++k)
            w.i32(r + 139 + 4 * k, p.cycles[k]);
    }
    return b;
}

// TREV: count, start, records of 147 bytes from 4: code 0, sample number 3, description 5,
// t 105, n 109, V 111, efficiency 115, N 119, the STA Single 123, five counts 127..143; stamp after.
inline QByteArray trevFile(const std::vector<Planchet> &rows, int16_t start, const QString &stamp)
{
    QByteArray b;
    ByteWriter w(b);
    const qsizetype n = qsizetype(rows.size());
    w.i16(0, int16_t(n));
    w.i16(2, start);
    for (qsizetype i = 0; i < n; ++i) {
        const Planchet &p = rows[size_t(i)];
        const qsizetype r = 4 + i * 147;
        w.text(r, 3, p.code);
        w.i16(r + 3, p.sampleNo);
        w.text(r + 5, 100, p.desc);
        w.i32(r + 105, p.t);
        w.i16(r + 109, p.n);
        w.f32(r + 111, p.f[0]);
        w.f32(r + 115, p.f[1]);
        w.f32(r + 119, p.f[4]);
        w.f32(r + 123, p.extra);
        for (int k = 0; k < 5; ++k)
            w.i32(r + 127 + 4 * k, p.cycles[k]);
    }
    w.text(4 + 147 * n, 16, stamp);
    return b;
}

// Newer .BET and .PBB: count (+1024) at 0, start at 2, records from 4, 155 unused bytes, stamp at
// 152N + 159; .BET then flag (Int16), length L (Int16) and L characters.
inline QByteArray beta152File(const std::vector<Planchet> &rows, int bias, int16_t start, const QString &stamp,
                              const QString *correction = nullptr)
{
    QByteArray b;
    ByteWriter w(b);
    const qsizetype n = qsizetype(rows.size());
    w.i16(0, int16_t(n + bias));
    w.i16(2, start);
    for (qsizetype i = 0; i < n; ++i)
        putRecord152(w, 4 + i * 152, rows[size_t(i)]);
    w.text(152 * n + 159, 16, stamp);
    if (correction) {
        w.i16(152 * n + 175, -1);
        w.i16(152 * n + 177, int16_t(correction->size()));
        w.text(152 * n + 179, correction->size(), *correction);
    }
    return b;
}

// .ABM: N at 0, start at 2, 2 unused bytes, then the 2N + 1 rows (alpha block, separator row,
// beta block) as 152-byte records from 6, 1 unused byte at 304N + 158, stamp at 304N + 159.
inline QByteArray abmFile(const std::vector<Planchet> &rows, int16_t start, const QString &stamp)
{
    QByteArray b;
    ByteWriter w(b);
    const qsizetype n = (qsizetype(rows.size()) - 1) / 2;
    w.i16(0, int16_t(n));
    w.i16(2, start);
    for (size_t j = 0; j < rows.size(); ++j)
        putRecord152(w, 6 + qsizetype(j) * 152, rows[j]);
    w.text(304 * n + 159, 16, stamp);
    return b;
}

// Older .BET: count at 0, start at 2, records of 150 bytes from 4 (t and n Int16 at 104 and 106,
// five Singles 108..124, counts 128..144, sample number 148), stamp at 150N + 151.
inline QByteArray betOlderFile(const std::vector<Planchet> &rows, int16_t start, const QString &stamp)
{
    QByteArray b;
    ByteWriter w(b);
    const qsizetype n = qsizetype(rows.size());
    w.i16(0, int16_t(n));
    w.i16(2, start);
    for (qsizetype i = 0; i < n; ++i) {
        const Planchet &p = rows[size_t(i)];
        const qsizetype r = 4 + i * 150;
        w.text(r, 3, p.code);
        w.text(r + 3, 100, p.desc);
        w.i16(r + 104, int16_t(p.t));
        w.i16(r + 106, p.n);
        for (int k = 0; k < 5; ++k)
            w.f32(r + 108 + 4 * k, p.f[k]);
        for (int k = 0; k < 5; ++k)
            w.i32(r + 128 + 4 * k, p.cycles[k]);
        w.i16(r + 148, p.sampleNo);
    }
    w.text(150 * n + 151, 16, stamp);
    return b;
}

} // namespace orva::test
