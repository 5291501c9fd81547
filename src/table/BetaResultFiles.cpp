/*
 * Reads three binary sample-table layouts into a SampleTable and writes the one with alpha and
 * beta rows back. Each reader checks that the header is present, works out the planchet count and
 * the offset of the 16-byte stamp, and counts how many whole records the bytes hold. A file too
 * short for its stamp still loads when worthLoading allows it; rows whose records are missing keep
 * only their row label, and missingParts reports the gap as a warning. The writer reverses the
 * alpha and beta layout cell by cell and returns a line for each cell it could not store.
 */
#include "BetaResultFiles.h"
#include "ByteRecord.h"
#include "Numbers.h"
#include "RecordFields.h"
#include <array>
#include <cmath>
#include <limits>

namespace orva {
namespace {

using records::Record152Columns;

QString shortFile(qsizetype need, qsizetype have)
{
    return QStringLiteral("Soubor je kratší, než udává jeho hlavička (%1 B místo %2 B).").arg(have).arg(need);
}

QString noPlanchets(int n) { return QStringLiteral("Soubor udává nepřípustný počet misek (%1).").arg(n); }

// Newer .BET and .PBB: records of 152 bytes from offset 4, stamp at 152N + 159.
TableRead readNewer152(const ByteReader &r, int n, SampleTable &table)
{
    TableRead out;
    // The stamp follows the records; for n = 6 it starts at 1071, and the whole file needs 1087
    // bytes.
    const qsizetype stampAt = 152 * qsizetype(n) + 159;
    const int records = records::wholeRecords(r, 4, 152, n);
    if (!r.has(0, stampAt + 16) && !records::worthLoading(records, n)) {
        out.error = shortFile(stampAt + 16, r.size());
        return out;
    }
    records::prepareRows(table, n, 20, 19);
    Record152Columns cols;
    // Columns 6 to 10 are written as plain number text.
    cols.wholeN = false;   // columns 6 to 10 as plain number text
    for (int i = 1; i <= n; ++i) {
        table.setText(i, 0, QString::number(i));
        if (i <= records)
            records::readRecord152(r, 4 + qsizetype(i - 1) * 152, table, i, cols);
    }
    const bool stamp = r.has(stampAt, 16);
    out.planchetCount = n;
    // A stored start planchet below 1 is read as 1.
    out.startPlanchet = std::max<int>(1, r.i16(2));
    out.stamp = stamp ? r.text(stampAt, 16) : QString();
    out.warning = records::missingParts(records, n, !stamp);
    return out;
}

} // namespace

TableRead readBetFile(const QByteArray &bytes, SampleTable &table)
{
    const ByteReader r(bytes);
    if (!r.has(0, 4))
        return TableRead::failed(shortFile(4, bytes.size()));
    const int first = r.i16(0);
    // A count above 1024 marks the newer 152-byte layout: 1030 means 6 planchets.
    if (first > 1024) {
        const int n = first - 1024;
        TableRead out = readNewer152(r, n, table);
        if (!out.ok())
            return out;
        // The mass-correction tail (flag, length, name) has no effect on the table; a file that
        // ends before it reads without a name, one whose length points past the end has lost it.
        const qsizetype tail = 152 * qsizetype(n) + 175;
        if (r.has(tail, 4)) {
            const int len = r.i16(tail + 2);
            // A negative length, or one that runs past the end, adds a warning line after a
            // carriage return instead of failing the whole read.
            if (len >= 0 && r.has(tail + 4, len)) {
                out.correctionFile = r.text(tail + 4, len);
            } else {
                if (!out.warning.isEmpty())
                    out.warning += u'\r';
                out.warning += QStringLiteral("Název souboru korekce je poškozený.");
            }
        }
        return out;
    }
    // Older version: records of 150 bytes, 16-bit time.
    const int n = first;
    // The older layout has no offset in its count, so 0 or a negative value is rejected outright.
    if (n < 1)
        return TableRead::failed(noPlanchets(n));
    const qsizetype stampAt = 150 * qsizetype(n) + 151;
    const int records = records::wholeRecords(r, 4, 150, n);
    if (!r.has(0, stampAt + 16) && !records::worthLoading(records, n))
        return TableRead::failed(shortFile(stampAt + 16, bytes.size()));
    records::prepareRows(table, n, 20, 19);
    for (int i = 1; i <= n; ++i) {
        const qsizetype b = 4 + qsizetype(i - 1) * 150;
        table.setText(i, 0, QString::number(i));
        // Rows past the last whole record keep only their number.
        if (i > records)
            continue;
        table.setText(i, 1, r.text(b, 3));
        table.setText(i, 3, r.text(b + 3, 100));
        table.setText(i, 4, QString::number(r.i16(b + 104)));
        table.setText(i, 5, QString::number(r.i16(b + 106)));
        for (int k = 0; k < 5; ++k)
            table.setText(i, 6 + k, plainNumber(r.f32(b + 108 + 4 * k)));
        for (int k = 0; k < 5; ++k)
            table.setText(i, 15 + k, records::wholeText(r.i32(b + 128 + 4 * k)));
        // The sample number sits at the end of the record but goes to column 2.
        table.setText(i, 2, records::sampleNumberText(r.i16(b + 148)));
    }
    const bool stamp = r.has(stampAt, 16);
    TableRead out;
    out.planchetCount = n;
    out.startPlanchet = std::max<int>(1, r.i16(2));
    out.stamp = stamp ? r.text(stampAt, 16) : QString();
    out.warning = records::missingParts(records, n, !stamp);
    return out;
}

TableRead readPbbFile(const QByteArray &bytes, SampleTable &table)
{
    const ByteReader r(bytes);
    if (!r.has(0, 4))
        return TableRead::failed(shortFile(4, bytes.size()));
    const int first = r.i16(0);
    // Both count forms are accepted, but the records are always read as 152-byte ones.
    const int n = first > 1024 ? first - 1024 : first;
    if (n < 1)
        return TableRead::failed(noPlanchets(n));
    return readNewer152(r, n, table);
}

TableRead readAbmFile(const QByteArray &bytes, SampleTable &table)
{
    const ByteReader r(bytes);
    if (!r.has(0, 6))
        return TableRead::failed(shortFile(6, bytes.size()));
    int n = r.i16(0);
    if (n < 1)
        n = 1;
    // There are n alpha rows, one unlabelled middle row and n beta rows: n = 3 gives 7 rows.
    const int rows = 2 * n + 1;
    const qsizetype stampAt = 304 * qsizetype(n) + 159;
    const int records = records::wholeRecords(r, 6, 152, rows);
    if (!r.has(0, stampAt + 16) && !records::worthLoading(records, n))
        return TableRead::failed(shortFile(stampAt + 16, bytes.size()));
    // At least 20 columns are kept; columns 1 to 18 of each data row are cleared, so old values do
    // not remain where records are missing.
    table.resize(rows + 1, std::max(table.columnCount(), 20));
    for (int j = 1; j <= rows; ++j)
        table.clearRow(j, 1, 18);
    const Record152Columns cols;   // V, m1, m2, efficiency plain; N "#####0"
    for (int j = 1; j <= rows; ++j) {
        QString label;
        if (j <= n)
            label = QString::number(j) + QStringLiteral(" alfa");
        else if (j >= n + 2)
            label = QString::number(j - n - 1) + QStringLiteral(" beta");
        table.setText(j, 0, label);
        if (j <= records)
            records::readRecord152(r, 6 + qsizetype(j - 1) * 152, table, j, cols);
    }
    const bool stamp = r.has(stampAt, 16);
    TableRead out;
    out.planchetCount = n;
    const int start = r.i16(2);
    // A start planchet outside 1 to 500 is replaced by 1.
    out.startPlanchet = start > 500 || start < 1 ? 1 : start;
    out.stamp = stamp ? r.text(stampAt, 16) : QString();
    out.warning = records::missingParts(records, rows, !stamp);
    return out;
}

QStringList writeAbmFields(QByteArray &bytes, const SampleTable &table, int startPlanchet, const QString &stamp)
{
    // The count is derived from the table's rows: 8 rows (header and 7) give n = 3; fewer than 3
    // rows still write one planchet.
    const int n = std::max(1, (table.rowCount() - 1) / 2);   // a file always holds one planchet
    const int rows = 2 * n + 1;
    QStringList unstored;
    auto lost = [&](int row, int col) {
        // A loss is labelled by the row's label, or by the row number when it is blank, and by the
        // column header with carriage returns turned into spaces.
        const QString label = table.text(row, 0).trimmed().isEmpty() ? QString::number(row) : table.text(row, 0).trimmed();
        unstored << label + QStringLiteral(", ") + QString(table.text(0, col)).replace(u'\r', u' ') + QStringLiteral(": ")
                        + table.text(row, col);
    };
    // A whole-number field: the cell rounded (a half to the even neighbour) when it fits, else 0.
    auto whole = [&](int row, int col, int64_t lo, int64_t hi) -> int64_t {
        const double v = leadingNumber(table.text(row, col));
        const int64_t w = roundHalfEven(v);
        // NaN, infinity or a value out of range stores 0 and records the cell as lost.
        if (!std::isfinite(v) || w < lo || w > hi) {
            lost(row, col);
            return 0;
        }
        return w;
    };
    constexpr int64_t i32lo = std::numeric_limits<int32_t>::min(), i32hi = std::numeric_limits<int32_t>::max();

    ByteWriter w(bytes);
    w.i16(0, int16_t(n));
    w.i16(2, int16_t(std::clamp(startPlanchet, -32768, 32767)));
    for (int j = 1; j <= rows; ++j) {
        // Each 152-byte record starts at offset 6, after the count, the start planchet and two
        // more header bytes.
        const qsizetype b = 6 + qsizetype(j - 1) * 152;
        w.text(b, 3, table.text(j, 1));
        w.text(b + 3, 100, table.text(j, 3));
        w.i32(b + 104, int32_t(whole(j, 4, i32lo, i32hi)));
        w.i16(b + 108, int16_t(whole(j, 5, -32768, 32767)));
        for (int k = 0; k < 5; ++k)
            w.f32(b + 110 + 4 * k, TextToNumber(table.text(j, 6 + k)));
        for (int k = 0; k < 5; ++k)
            w.i32(b + 130 + 4 * k, int32_t(whole(j, 15 + k, i32lo, i32hi)));
        // The sample number is a 16-bit whole number: a text that is not one (a letter, a leading
        // zero, a number beyond 32767) would not come back as it stands and is not stored.
        const QString sample = table.text(j, 2).trimmed();
        const int64_t number = roundHalfEven(leadingNumber(sample));
        // Only a canonical whole number fits: "007" parses to 7, but "7" differs from the text, so
        // it is reported and stored as 0.
        const bool fits = number >= -32768 && number <= 32767 && QString::number(number) == sample;
        // An empty sample stores 0 without being reported.
        if (!sample.isEmpty() && !fits)
            lost(j, 2);
        w.i16(b + 150, int16_t(fits ? number : 0));
    }
    // The stamp goes to the offset readAbmFile reads it from.
    w.text(304 * qsizetype(n) + 159, 16, stamp);
    return unstored;
}

} // namespace orva
