/*
 * Stores the grid as three flat row-major vectors (texts, backgrounds, foregrounds), indexed by
 * row * columns + column, plus one width and one alignment per column. Every accessor checks
 * bounds: reads outside the grid give empty values, and writes outside it are ignored. Text and
 * colour setters report through cellChanged and resize reports through layoutChanged, so a
 * listener follows every change without polling.
 */
#include "SampleTable.h"
#include "Numbers.h"

namespace orva {

void SampleTable::resize(int rows, int columns)
{
    rows = std::max(0, rows);
    columns = std::max(0, columns);
    // New vectors use the new column count as their stride, and only the overlap is copied. The
    // old flat index would misplace cells once the width changes.
    QVector<QString> cells(rows * columns);
    QVector<QColor> back(rows * columns), fore(rows * columns);
    for (int r = 0; r < std::min(rows, rows_); ++r)
        for (int c = 0; c < std::min(columns, cols_); ++c) {
            cells[r * columns + c] = cells_[index(r, c)];
            back[r * columns + c] = back_[index(r, c)];
            fore[r * columns + c] = fore_[index(r, c)];
        }
    cells_ = std::move(cells);
    back_ = std::move(back);
    fore_ = std::move(fore);
    // Kept columns keep their width and alignment. Added columns get width 0 (hidden) and
    // CellAlign::Left, the value-initialised defaults.
    widths_.resize(columns);
    aligns_.resize(columns);
    rows_ = rows;
    cols_ = columns;
    // Runs only after rows_ and cols_ are updated, so a listener reads the new shape.
    if (layoutChanged)
        layoutChanged();
}

QString SampleTable::text(int row, int column) const
{
    return inside(row, column) ? cells_[index(row, column)] : QString();
}

void SampleTable::setText(int row, int column, const QString &text)
{
    if (!inside(row, column))
        return;
    cells_[index(row, column)] = text;
    if (cellChanged)
        cellChanged(row, column);
}

void SampleTable::clearRow(int row, int fromColumn, int toColumn)
{
    // The range is clamped to existing columns. Each cell goes through setText, so each one fires
    // cellChanged.
    for (int c = std::max(0, fromColumn); c <= std::min(toColumn, cols_ - 1); ++c)
        setText(row, c, QString());
}

int SampleTable::columnWidth(int column) const { return column >= 0 && column < cols_ ? widths_[column] : 0; }

void SampleTable::setColumnWidth(int column, int twips)
{
    if (column >= 0 && column < cols_)
        widths_[column] = twips;
}

CellAlign SampleTable::alignment(int column) const
{
    return column >= 0 && column < cols_ ? aligns_[column] : CellAlign::Left;
}

void SampleTable::setAlignment(int column, CellAlign align)
{
    if (column >= 0 && column < cols_)
        aligns_[column] = align;
}

QColor SampleTable::background(int row, int column) const
{
    return inside(row, column) ? back_[index(row, column)] : QColor();
}

void SampleTable::setBackground(int row, int column, const QColor &c)
{
    if (inside(row, column)) {
        back_[index(row, column)] = c;
        if (cellChanged)
            cellChanged(row, column);
    }
}

QColor SampleTable::foreground(int row, int column) const
{
    return inside(row, column) ? fore_[index(row, column)] : QColor();
}

void SampleTable::setForeground(int row, int column, const QColor &c)
{
    if (inside(row, column)) {
        fore_[index(row, column)] = c;
        if (cellChanged)
            cellChanged(row, column);
    }
}

void SampleTable::setCurrent(int row, int column)
{
    // No bounds check here; the selection collapses to this single cell.
    curRow_ = row;
    curCol_ = column;
    sel_ = {row, row, column, column};
}

void SampleTable::setSelection(const CellRange &range)
{
    sel_ = range;
    curRow_ = range.firstRow;
    curCol_ = range.firstCol;
}

QString SampleTable::code(int row) const
{
    // For example, "abcd" gives "ABC", "x" gives "X  ", and a row outside the grid gives three
    // blanks.
    return text(row, 1).left(3).toUpper().leftJustified(3, u' ');
}

float SampleTable::readNumberCell(int row, int column)
{
    const QString normalised = NormalizeDecimal(text(row, column));
    // The cell is written back only when normalising changed it, so an unchanged cell fires no
    // cellChanged.
    if (normalised != text(row, column))
        setText(row, column, normalised);
    return TextToNumber(normalised);
}

} // namespace orva
