#pragma once
// The tab-separated result file of a table: four header lines (planchet count, column count,
// start planchet, stamp) and one line per planchet row, CP1250, CR LF.
#include "SampleTable.h"
#include "TableRead.h"
#include <QByteArray>
#include <optional>

namespace orva {

// Upper bounds of what a result file may announce. The largest window has a few dozen columns
// and at most 2 * 32 + 2 rows; these bounds only keep a damaged file from allocating a huge grid.
constexpr int kMaxResultColumns = 256;
constexpr long kMaxResultCells = 1000000;

// The file as SaveTable writes it for the window of methodId. Line 1 is PlanchetCount, which is
// what decodeResultText reads back: the rows less the header, and for BETA-ALFA (method 8, 2N + 2
// rows) the N planchets. Every row below the header follows. Tabs, carriage returns and line feeds
// inside a cell would break the line structure: each becomes "_".
QByteArray encodeResultText(const SampleTable &table, int methodId, int startPlanchet, const QString &stamp);

// The planchet count of line 1 when the bytes start like a result file (a positive whole number
// alone on the first line, blanks around it allowed); nullopt otherwise (a legacy binary file).
std::optional<long> resultTextCount(const QByteArray &bytes);

// Reads a result file into the table. methodId 8 (BETA-ALFA) keeps two rows per planchet and a
// separating row: 2N + 2 rows. The table takes the file's column count; each row is emptied
// first, so no cell of the previous table survives. A file with fewer row lines than it
// announces loads those it has and says so in the warning.
TableRead decodeResultText(const QByteArray &bytes, SampleTable &table, int methodId);

} // namespace orva
