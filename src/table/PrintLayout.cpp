#include "PrintLayout.h"
#include "MethodDescription.h"

namespace orva {

namespace {

constexpr double kGridTop = 500;        // twips between the caption line and the grid, unscaled
constexpr double kTextInset = 50;       // from the cell's left and top border
constexpr double kHeaderTextDrop = 180; // header texts sit lower in their taller row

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
                        double pageHeight)
{
    const double leftOffset = margins.left * kTwipsPerMm;
    const double topOffset = margins.top * kTwipsPerMm;
    // Edges within the grid with its first row and column in view.
    std::vector<double> left(size_t(std::max(0, table.columnCount())), 0.0);
    for (int c = 1; c < table.columnCount(); ++c)
        left[size_t(c)] = left[size_t(c - 1)] + table.columnWidth(c - 1);
    auto top = [&table](int row) {
        return row == 0 ? 0.0 : double(table.rowHeight(0)) + double(row - 1) * SampleTable::kRowHeight;
    };

    PrintLayout out;
    out.captionAt = {leftOffset, topOffset};
    out.cellPoints = gridFontPoints * kPrintScale;
    out.cells.reserve(size_t(std::max(0, table.rowCount() * table.columnCount())));

    int page = 0;
    int pageStartRow = 0;   // the row printed at the height of row kFollowingRowsFrom on this page
    for (int i = 0; i < table.rowCount(); ++i) {
        const double h = table.rowHeight(i) * kPrintScale;
        if (i == kRowsOnFirstPage) {
            page = 1;
            pageStartRow = i;
        }
        auto slotOf = [&] { return page == 0 ? i : i - pageStartRow + kFollowingRowsFrom; };
        auto yOf = [&] { return (top(slotOf()) + kGridTop) * kPrintScale + topOffset; };
        double y = yOf();
        // A row that would run off the paper goes on a further page rather than being lost.
        if (page > 0 && pageHeight > 0 && y + h > pageHeight && slotOf() > kFollowingRowsFrom) {
            ++page;
            pageStartRow = i;
            y = yOf();
        }
        for (int c = 0; c < table.columnCount(); ++c) {
            PrintedCell cell;
            cell.row = i;
            cell.column = c;
            cell.page = page;
            const double x = left[size_t(c)] * kPrintScale + leftOffset;
            const double w = table.columnWidth(c) * kPrintScale;
            cell.rect = QRectF(x, y, w, h);
            if (w > 0) {
                const double drop = i == 0 ? kHeaderTextDrop : kTextInset;
                cell.textBox = QRectF(x + kTextInset, y + drop, std::max(0.0, w - kTextInset), std::max(0.0, h - drop));
                cell.text = i == 0 ? printedHeader(c, table.text(0, c)) : table.text(i, c);
            }
            out.cells.push_back(cell);
        }
    }
    out.pages = page + 1;
    return out;
}

} // namespace orva
