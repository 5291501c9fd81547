/*
 * Helpers shared by the binary result readers: counting how many whole fixed-size records a
 * possibly truncated file holds, deciding whether such a file is worth loading, composing the text
 * that says what is missing, and copying one 152-byte row record into table cells at fixed byte
 * offsets. prepareRows sizes and blanks the planchet rows before they are filled, and
 * readRecord152 relies on its caller having checked the record's bounds.
 */
#include "RecordFields.h"
#include "Numbers.h"
#include <QStringList>

namespace orva::records {

int wholeRecords(const ByteReader &r, qsizetype first, qsizetype recordSize, int announced)
{
    // No records when the header announces none, or when the file does not even reach the offset
    // of the first record.
    if (announced < 1 || !r.has(0, first))
        return 0;
    // Integer division drops a trailing partial record. Example: size 1000, first 240, recordSize
    // 152, announced 10: (1000 - 240) / 152 = 5, so 5 rows are read.
    return int(std::min<qsizetype>(announced, (r.size() - first) / recordSize));
}

// An announced count above kMostPlanchets marks the header as damaged, so even intact records are
// then not loaded.
bool worthLoading(int records, int announced) { return records > 0 && announced <= kMostPlanchets; }

QString missingParts(int records, int announced, bool stampMissing)
{
    QStringList parts;
    if (records < announced)
        parts << QStringLiteral("Soubor je neúplný: načteno %1 z %2 řádků.").arg(records).arg(announced);
    if (stampMissing)
        parts << QStringLiteral("Chybí datum a čas zápisu.");
    // The parts are joined with carriage returns, as the program's other messages are; with
    // nothing missing the result is empty.
    return parts.join(u'\r');
}

QString sampleNumberText(int value) { return value < 1 ? QString() : QString::number(value); }

QString wholeText(double value) { return formatNumber(value, QStringLiteral("#####0")); }

// Byte layout: 3-byte text at 0, 100-byte text at 3, 32-bit integer at 104, 16-bit integer at 108,
// four floats from 110, float N at 126, five 32-bit cycle counts from 130, and a 16-bit sample
// number at 150, ending at byte 152.
void readRecord152(const ByteReader &r, qsizetype base, SampleTable &table, int row, const Record152Columns &cols)
{
    table.setText(row, 1, r.text(base, 3));
    table.setText(row, 3, r.text(base + 3, 100));
    table.setText(row, 4, QString::number(r.i32(base + 104)));
    table.setText(row, 5, QString::number(r.i16(base + 108)));
    for (int k = 0; k < 4; ++k)
        table.setText(row, cols.floats[k], plainNumber(r.f32(base + 110 + 4 * k)));
    const float n = r.f32(base + 126);
    table.setText(row, cols.countN, cols.wholeN ? formatSingle(n, QStringLiteral("#####0")) : plainNumber(n));
    for (int k = 0; k < 5; ++k)
        table.setText(row, cols.firstCycle + k, wholeText(r.i32(base + 130 + 4 * k)));
    table.setText(row, 2, sampleNumberText(r.i16(base + 150)));
}

void prepareRows(SampleTable &table, int planchetRows, int minColumns, int lastCleared)
{
    // Row 0 is not a planchet row, so planchet k sits in row k; columns only grow, so a table that
    // already has more keeps them.
    table.resize(planchetRows + 1, std::max(table.columnCount(), minColumns));
    for (int r = 1; r <= planchetRows; ++r)
        table.clearRow(r, 1, lastCleared);
}

} // namespace orva::records
