#pragma once
// Where the printout of a method window puts its caption and every cell of its table: twips from
// the top-left of the printable area, landscape. Pure geometry, so it is checked without a printer.
#include "AppState.h"
#include "SampleTable.h"
#include <QDateTime>
#include <QRectF>
#include <QString>
#include <functional>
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
    double scale = kPrintScale;   // of the grid's lengths and font: 0.82, less when it would not fit
    double cellPoints = 0;        // the grid's font size scaled
    int pages = 1;
    std::vector<PrintedCell> cells;   // row by row, left to right
};

// The header a column gets on paper: the planchet, code and sample-number columns and a few long
// titles are shortened; the screen keeps its own.
QString printedHeader(int column, const QString &screenHeader);

// The printable area of the paper in twips; 0 where there is no limit.
struct PrintArea {
    double width = 0;
    double height = 0;
};

// Twips a text takes at a point size in the printer's font.
using TextTwips = std::function<double(const QString &text, double points)>;

// The grid at 0.82 of its twips, moved by the margins, as long as it fits: a column whose text
// (a value or its printed header) is wider than the column is widened to hold it, and a grid wider
// than the paper is scaled down as a whole, font and all, until its last column ends at the
// printable width. No text is cut then.
// A row that would end below the printable height starts a further page at the height of row 4.
PrintLayout layoutPrint(const SampleTable &table, const PrintMargins &margins, double gridFontPoints,
                        const PrintArea &area = {}, const TextTwips &textTwips = {});

// The file a printout to PDF is proposed as: the result file's own name with ".pdf" in its
// folder; a table never saved gets the program's "ddmmhhnn" name in the method's result folder.
QString printoutPathFor(const QString &home, const QString &resultFolder, const QString &resultPath,
                        const QDateTime &now);

} // namespace orva
