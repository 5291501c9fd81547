#pragma once
// Pieces shared by the readers of the binary result files: the 152-byte row record that several
// of them share, the preparation of the table's rows, and the stamp.
#include "ByteRecord.h"
#include "SampleTable.h"

namespace orva::records {

// Where the fields of a 152-byte row record go in the table; the record itself is the same in
// the legacy alpha files, the .BET/.PBB files and the .ABM file.
struct Record152Columns {
    int floats[4] = {6, 7, 8, 9};   // the four Singles after n
    int countN = 10;                // the Single N
    int firstCycle = 15;            // five Longs: counts of cycles 1 to 5
    bool wholeN = true;             // N formatted "#####0" (else plain number text)
};

// Reads the record at 'base' (the caller has checked that base + 152 bytes exist).
void readRecord152(const ByteReader &r, qsizetype base, SampleTable &table, int row, const Record152Columns &cols);

// Sets rows to planchetRows + 1, grows the columns to at least minColumns and empties
// columns 1..lastCleared of every planchet row.
void prepareRows(SampleTable &table, int planchetRows, int minColumns, int lastCleared);

// A file that ends before what its header announces: the whole records it holds are loaded
// into a table of the announced size, unless there is none or the announced count is more
// than any table holds (then the header itself is damaged).
constexpr int kMostPlanchets = 1024;
int wholeRecords(const ByteReader &r, qsizetype first, qsizetype recordSize, int announced);
bool worthLoading(int records, int announced);
// What such a read says: the rows it read of those announced, and whether the stamp is missing;
// empty when nothing is missing.
QString missingParts(int records, int announced, bool stampMissing);

QString sampleNumberText(int value);   // empty below 1
QString wholeText(double value);       // "#####0"

} // namespace orva::records
