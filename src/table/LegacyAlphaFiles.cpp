/*
 * Reads four binary layouts of alpha results into a SampleTable, one planchet per row with its
 * number in column 0, and returns a TableRead holding the count, the start planchet, the stamp and
 * any error or warning. Each reader first checks the fixed header, then takes the count from the
 * first int16 and works out where the records and the 16-byte stamp lie. It refuses the file only
 * when it is shorter than that layout and records::worthLoading also declines the whole records
 * found. Otherwise it sizes the table with records::prepareRows before writing any cell, and
 * reports missing records or stamp as a warning. The captions for the window after a read are
 * built here too.
 */
#include "LegacyAlphaFiles.h"
#include "ByteRecord.h"
#include "Numbers.h"
#include "RecordFields.h"
#include <algorithm>

namespace orva {
namespace {

using records::Record152Columns;

QString shortFile(qsizetype need, qsizetype have)
{
    return QStringLiteral("Soubor je kratší, než udává jeho hlavička (%1 B místo %2 B).").arg(have).arg(need);
}

// A start planchet outside 1..500 is taken as 1: 0 gives 1, 600 gives 1, 12 stays 12.
int startRule(int value) { return value > 500 || value < 1 ? 1 : value; }

// Methods 3 and 9: positioned records of 152 bytes from offset 6, the count plus 1024 in
// method 3 files; Po-210 files end with a (planchet, activity) pair per planchet.
TableRead readPositioned5(const QByteArray &bytes, SampleTable &table, bool po210)
{
    // Only the error is set on this early return, so prepareRows has not yet touched the table.
    TableRead out;
    const ByteReader r(bytes);
    if (!r.has(0, 6)) {
        out.error = shortFile(6, bytes.size());
        return out;
    }
    int n = r.i16(0);
    // A count above 1024 carries the method 3 flag: 1040 gives 16 planchets.
    if (n > 1024)
        n -= 1024;
    if (n < 1)
        n = 1;
    // With n = 16 the stamp starts at 152 · 16 + 159 = 2591 and the file needs 2607 bytes, or 2703
    // with the 6 · 16 bytes of Po-210 pairs.
    const qsizetype stampAt = 152 * qsizetype(n) + 159;
    const qsizetype need = stampAt + 16 + (po210 ? 6 * qsizetype(n) : 0);
    const int records = records::wholeRecords(r, 6, 152, n);
    // Both tests must fail for an error: a short file still loads when worthLoading accepts its
    // whole records.
    if (!r.has(0, need) && !records::worthLoading(records, n)) {
        out.error = shortFile(need, bytes.size());
        return out;
    }
    const bool stamp = r.has(stampAt, 16);
    // Pairs follow the stamp at 6 bytes each and are counted only when the stamp is there, clamped
    // to 0..n. A file with 40 bytes after the stamp yields 6 pairs.
    const int pairs = po210 && stamp ? int(std::clamp<qsizetype>((r.size() - stampAt - 16) / 6, 0, n)) : 0;
    records::prepareRows(table, n, 20, 18);
    const Record152Columns cols;   // V, m1, m2, efficiency; N "#####0"; cycles from column 15
    for (int i = 1; i <= n; ++i) {
        table.setText(i, 0, QString::number(i));
        if (i <= records)
            records::readRecord152(r, 6 + qsizetype(i - 1) * 152, table, i, cols);
        if (i <= pairs)
            table.setText(i, 11, plainNumber(r.f32(stampAt + 16 + qsizetype(i - 1) * 6 + 2)));
    }
    out.planchetCount = n;
    out.startPlanchet = startRule(r.i16(2));
    out.stamp = stamp ? r.text(stampAt, 16) : QString();
    out.warning = records::missingParts(records, n, !stamp);
    // The Po-210 shortfall joins any earlier warning on a new line separated by a carriage return.
    if (po210 && pairs < n) {
        if (!out.warning.isEmpty())
            out.warning += u'\r';
        out.warning += QStringLiteral("Chybí aktivity Po-210: načteno %1 z %2.").arg(pairs).arg(n);
    }
    return out;
}

} // namespace

TableRead readLegacyAlpha5(const QByteArray &bytes, SampleTable &table) { return readPositioned5(bytes, table, false); }

TableRead readLegacyPo210(const QByteArray &bytes, SampleTable &table) { return readPositioned5(bytes, table, true); }

TableRead readLegacyAlpha4(const QByteArray &bytes, SampleTable &table)
{
    TableRead out;
    const ByteReader r(bytes);
    if (!r.has(0, 4)) {
        out.error = shortFile(4, bytes.size());
        return out;
    }
    const int first = r.i16(0);
    // A first value above 2048 marks the sequential layout. Values from 1025 to 2048 lose 1024 and
    // are read as positioned.
    if (first > 2048) {
        // Sequential layout: count + 2048, start, stamp, then records of 159 bytes.
        const int n = first - 2048;
        // 2058 gives 10 records from offset 20, so 1610 bytes are needed.
        const qsizetype need = 20 + 159 * qsizetype(n);
        const int records = records::wholeRecords(r, 20, 159, n);
        if (!r.has(0, need) && !records::worthLoading(records, n)) {
            out.error = shortFile(need, bytes.size());
            return out;
        }
        records::prepareRows(table, n, 21, 21);
        const QString fixed3 = QStringLiteral("##0.000");
        for (int i = 1; i <= n; ++i) {
            const qsizetype b = 20 + qsizetype(i - 1) * 159;
            table.setText(i, 0, QString::number(i));
            // Rows past the whole records keep only their number.
            if (i > records)
                continue;
            // Record fields: code 3 bytes, then texts of 10 and 100, then int32, int16 and five
            // floats. Column 7 is left unwritten.
            table.setText(i, 1, r.text(b, 3));
            table.setText(i, 2, r.text(b + 3, 10));
            table.setText(i, 3, r.text(b + 13, 100));
            table.setText(i, 4, QString::number(r.i32(b + 113)));
            table.setText(i, 5, QString::number(r.i16(b + 117)));
            table.setText(i, 6, formatSingle(r.f32(b + 119), fixed3));
            for (int k = 0; k < 3; ++k)
                table.setText(i, 8 + k, formatSingle(r.f32(b + 123 + 4 * k), fixed3));
            table.setText(i, 11, plainNumber(r.f32(b + 135)));
            for (int k = 0; k < 5; ++k)
                table.setText(i, 16 + k, QString::number(r.i32(b + 139 + 4 * k)));
        }
        out.planchetCount = n;
        out.startPlanchet = startRule(r.i16(2));
        out.stamp = r.text(4, 16);
        // The stamp sits in the header at offset 4, so missingParts is never told it is missing.
        out.warning = records::missingParts(records, n, false);
        return out;
    }
    // Positioned layout: records of 152 bytes from offset 4, stamp after a gap.
    int n = first > 1024 ? first - 1024 : first;
    if (n < 1)
        n = 1;
    const qsizetype stampAt = 152 * qsizetype(n) + 156;
    const int records = records::wholeRecords(r, 4, 152, n);
    // With n = 16 the stamp lies at 2588 and the file needs 2604 bytes.
    if (!r.has(0, stampAt + 16) && !records::worthLoading(records, n)) {
        out.error = shortFile(stampAt + 16, bytes.size());
        return out;
    }
    records::prepareRows(table, n, 21, 21);
    Record152Columns cols;
    // Method 1 moves the four floats and N one column right of method 3's defaults, with the
    // cycles from column 16.
    cols.floats[0] = 6;
    cols.floats[1] = 8;
    cols.floats[2] = 9;
    cols.floats[3] = 10;
    cols.countN = 11;
    cols.wholeN = false;
    cols.firstCycle = 16;
    for (int i = 1; i <= n; ++i) {
        table.setText(i, 0, QString::number(i));
        if (i <= records)
            records::readRecord152(r, 4 + qsizetype(i - 1) * 152, table, i, cols);
    }
    const bool stamp = r.has(stampAt, 16);
    out.planchetCount = n;
    out.startPlanchet = startRule(r.i16(2));
    out.stamp = stamp ? r.text(stampAt, 16) : QString();
    out.warning = records::missingParts(records, n, !stamp);
    return out;
}

TableRead readLegacyTrev(const QByteArray &bytes, SampleTable &table)
{
    TableRead out;
    const ByteReader r(bytes);
    if (!r.has(0, 4)) {
        out.error = shortFile(4, bytes.size());
        return out;
    }
    int n = r.i16(0);
    if (n < 1)
        n = 1;
    // Records of 147 bytes follow the 4-byte header directly; 16 planchets put the stamp at 2356.
    const qsizetype stampAt = 4 + 147 * qsizetype(n);
    const int records = records::wholeRecords(r, 4, 147, n);
    if (!r.has(0, stampAt + 16) && !records::worthLoading(records, n)) {
        out.error = shortFile(stampAt + 16, bytes.size());
        return out;
    }
    records::prepareRows(table, n, 18, 17);
    for (int i = 1; i <= n; ++i) {
        const qsizetype b = 4 + qsizetype(i - 1) * 147;
        table.setText(i, 0, QString::number(i));
        if (i > records)
            continue;
        const QString code = r.text(b, 3);
        table.setText(i, 1, code);
        table.setText(i, 2, QString::number(r.i16(b + 3)));
        table.setText(i, 3, r.text(b + 5, 100));
        table.setText(i, 4, records::wholeText(r.i32(b + 105)));
        table.setText(i, 5, QString::number(r.i16(b + 109)));
        table.setText(i, 6, formatSingle(r.f32(b + 111), QStringLiteral("####0.00")));
        table.setText(i, 7, formatSingle(r.f32(b + 115), QStringLiteral("###0.00")));
        table.setText(i, 8, formatSingle(r.f32(b + 119), QStringLiteral("#####0")));
        // Column 9 is written only on rows whose code reads "STA" in any case.
        if (code.toUpper() == QLatin1String("STA"))
            table.setText(i, 9, formatSingle(r.f32(b + 123), QStringLiteral("0.0000E+00")));
        for (int k = 0; k < 5; ++k)
            table.setText(i, 13 + k, records::wholeText(r.i32(b + 127 + 4 * k)));
    }
    const bool stamp = r.has(stampAt, 16);
    out.planchetCount = n;
    out.startPlanchet = startRule(r.i16(2));
    out.stamp = stamp ? r.text(stampAt, 16) : QString();
    out.warning = records::missingParts(records, n, !stamp);
    return out;
}

QString legacyCaption(int methodId, const QString &path, const QString &stamp)
{
    QString title;
    switch (methodId) {
    // Method 1 returns its own form at once: the title in brackets, then the stamp, with no path.
    case 1:
        title = QStringLiteral("Metoda ALFA - ČSN 75 7611 (odstavec č.4)");
        return QStringLiteral(" [") + title + QStringLiteral("]  Měřeno: ") + stamp;
    case 3: title = QStringLiteral("Metoda ALFA ČSN 75 7611 (odstavec č.5) "); break;
    case 9: title = QStringLiteral("Metoda ALFA - ČSN 75 7626 (Po210) "); break;
    case 6: title = QStringLiteral("Metoda ALFA - ZORTA TREV "); break;
    // Any other method gets an empty caption.
    default: return QString();
    }
    return title + path + QStringLiteral("  Zápis: ") + stamp;
}

QString legacyFailureCaption(int methodId)
{
    switch (methodId) {
    case 3: return QStringLiteral("Metoda ALFA ČSN 75 7611 (odstavec č.5) ");
    case 9: return QStringLiteral("Metoda ALFA - ČSN 75 7626 (Po210) ");
    // Method 6's title here is shorter than the one legacyCaption gives it.
    case 6: return QStringLiteral("Metoda ALFA - TREV  ");
    default: return QString();
    }
}

} // namespace orva
