#pragma once
// Where the printout of a method window puts its caption and every cell of its table: twips from
// the top-left of the printable area, landscape. Pure geometry, so it is checked without a printer.
#include "AppState.h"
#include "SampleTable.h"
#include <QRectF>
#include <QString>
#include <vector>

namespace orva {

constexpr double kTwipsPerMm = 56.7;
constexpr double kPrintScale = 0.82;     // every grid length and the font size
constexpr int kRowsOnFirstPage = 36;     // the header and 35 planchet rows
constexpr int kFollowingRowsFrom = 4;    // later pages start where row 4 of page 1 is
constexpr double kCaptionPoints = 10;

struct PrintedCell {
    int row = 0, column = 0;
    int page = 0;          // from 0
    QRectF rect;           // outline; a hidden column gives a zero-width rectangle
    QRectF textBox;        // the text starts at its top-left and is cut at its right edge
    QString text;          // empty for a hidden column
};

struct PrintLayout {
    QPointF captionAt;
    double cellPoints = 0;     // the grid's font size scaled
    int pages = 1;
    std::vector<PrintedCell> cells;   // row by row, left to right
};

// The header a column gets on paper: the planchet, code and sample-number columns and a few long
// titles are shortened; the screen keeps its own.
QString printedHeader(int column, const QString &screenHeader);

// pageHeight: twips of printable height; a row that would end below it starts a further page at
// the height of row 4 (0: no limit).
PrintLayout layoutPrint(const SampleTable &table, const PrintMargins &margins, double gridFontPoints,
                        double pageHeight = 0);

} // namespace orva
