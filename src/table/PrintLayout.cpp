#include "PrintLayout.h"
#include "MethodDescription.h"
#include "Numbers.h"
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace orva {

namespace {

constexpr double kGridTop = 500;        // twips between the caption line and the grid, unscaled
constexpr double kTextInset = 50;       // from the cell's left and top border
constexpr double kHeaderTextDrop = 180; // header texts sit lower in their taller row
constexpr double kTextSlack = 40;       // between the end of a text and the next rule
constexpr double kSmallestScale = 0.05;

// Column widths on paper, in the grid's twips: the method's own, or wide enough for the widest
// text the column prints.
std::vector<double> paperWidths(const SampleTable &table, double gridFontPoints, const TextTwips &textTwips)
{
    std::vector<double> widths(size_t(std::max(0, table.columnCount())), 0.0);
    for (int c = 0; c < table.columnCount(); ++c) {
        double w = table.columnWidth(c);
        if (w > 0 && textTwips) {
            const double points = gridFontPoints * kPrintScale;
            for (int r = 0; r < table.rowCount(); ++r) {
                const QString text = r == 0 ? printedHeader(c, table.text(0, c)) : table.text(r, c);
                if (!text.isEmpty())
                    w = std::max(w, (textTwips(text, points) + kTextInset + kTextSlack) / kPrintScale);
            }
        }
        widths[size_t(c)] = w;
    }
    return widths;
}

} // namespace

QString printedHeader(int column, const QString &screenHeader)
{
    switch (column) {
    case 0: return QStringLiteral("č.");
    case 1: return QStringLiteral("Kód");
    case 2: return QStringLiteral("č.v.");
    default: break;
    }
    if (screenHeader == EfficiencyHeader || screenHeader == QStringLiteral("Účinnosť [1/(s.Bq)]")
        || screenHeader == QStringLiteral("Účinnost [%]"))
        return QStringLiteral("u [1/(s.Bq)]");
    if (screenHeader == QStringLiteral("NMP\rKSN"))
        return QStringLiteral("NMP / KSN");
    return screenHeader;
}

PrintLayout layoutPrint(const SampleTable &table, const PrintMargins &margins, double gridFontPoints,
                        const PrintArea &area, const TextTwips &textTwips)
{
    const double leftOffset = margins.left * kTwipsPerMm;
    const double topOffset = margins.top * kTwipsPerMm;
    const std::vector<double> width = paperWidths(table, gridFontPoints, textTwips);
    double gridWidth = 0;
    for (double w : width)
        gridWidth += w;
    double scale = kPrintScale;
    if (area.width > 0 && gridWidth > 0 && gridWidth * kPrintScale + leftOffset > area.width)
        scale = std::max(kSmallestScale, (area.width - leftOffset) / gridWidth);
    const double shrink = scale / kPrintScale;   // of the text insets, 1 when the grid fits

    // Edges within the grid with its first row and column in view.
    std::vector<double> left(width.size(), 0.0);
    for (size_t c = 1; c < width.size(); ++c)
        left[c] = left[c - 1] + width[c - 1];
    auto top = [&table](int row) {
        return row == 0 ? 0.0 : double(table.rowHeight(0)) + double(row - 1) * SampleTable::kRowHeight;
    };

    PrintLayout out;
    out.captionAt = {leftOffset, topOffset};
    out.scale = scale;
    out.cellPoints = gridFontPoints * scale;
    out.cells.reserve(size_t(std::max(0, table.rowCount() * table.columnCount())));

    const double inset = kTextInset * shrink;
    int page = 0;
    int pageStartRow = 0;   // the row printed at the height of row kFollowingRowsFrom on this page
    for (int i = 0; i < table.rowCount(); ++i) {
        const double h = table.rowHeight(i) * scale;
        if (i == kRowsOnFirstPage) {
            page = 1;
            pageStartRow = i;
        }
        auto slotOf = [&] { return page == 0 ? i : i - pageStartRow + kFollowingRowsFrom; };
        auto yOf = [&] { return (top(slotOf()) + kGridTop) * scale + topOffset; };
        double y = yOf();
        // A row that would run off the paper goes on a further page rather than being lost.
        if (page > 0 && area.height > 0 && y + h > area.height && slotOf() > kFollowingRowsFrom) {
            ++page;
            pageStartRow = i;
            y = yOf();
        }
        for (int c = 0; c < table.columnCount(); ++c) {
            PrintedCell cell;
            cell.row = i;
            cell.column = c;
            cell.page = page;
            const double x = left[size_t(c)] * scale + leftOffset;
            const double w = width[size_t(c)] * scale;
            cell.rect = QRectF(x, y, w, h);
            if (w > 0) {
                const double drop = (i == 0 ? kHeaderTextDrop : kTextInset) * shrink;
                cell.textBox = QRectF(x + inset, y + drop, std::max(0.0, w - inset), std::max(0.0, h - drop));
                cell.text = i == 0 ? printedHeader(c, table.text(0, c)) : table.text(i, c);
            }
            out.cells.push_back(cell);
        }
    }
    out.pages = page + 1;
    return out;
}

QString printoutPathFor(const QString &home, const QString &resultFolder, const QString &resultPath,
                        const QDateTime &now)
{
    if (!resultPath.isEmpty()) {
        const QFileInfo result(resultPath);
        return result.dir().filePath(result.completeBaseName() + QStringLiteral(".pdf"));
    }
    return QDir(QDir(home).filePath(resultFolder)).filePath(formatDateTime(now, QStringLiteral("ddmmhhnn")) + QStringLiteral(".pdf"));
}

} // namespace orva
