#pragma once
// The grid of a method window as a model of text cells: row 0 holds the headers, column 0 the
// planchet labels. Knows nothing of widgets; the method window shows it.
#include <QColor>
#include <QString>
#include <QVector>
#include <functional>

namespace orva {

enum class CellAlign { Left, Center, Right };

struct CellRange {
    int firstRow = 1, lastRow = 1, firstCol = 1, lastCol = 1;
};

class SampleTable {
public:
    void resize(int rows, int columns);   // keeps the texts that still fit
    int rowCount() const { return rows_; }
    int columnCount() const { return cols_; }

    QString text(int row, int column) const;   // empty outside the grid
    void setText(int row, int column, const QString &text);
    void clearRow(int row, int fromColumn, int toColumn);

    // Twips; 0 hides the column.
    int columnWidth(int column) const;
    void setColumnWidth(int column, int twips);
    CellAlign alignment(int column) const;
    void setAlignment(int column, CellAlign align);
    int headerHeight() const { return headerHeight_; }
    void setHeaderHeight(int twips) { headerHeight_ = twips; }
    // Twips; row 0 is the header, every planchet row has the grid's fixed height.
    static constexpr int kRowHeight = 255;
    int rowHeight(int row) const { return row == 0 ? headerHeight_ : kRowHeight; }

    // Cell colours; an invalid colour means the window's default.
    QColor background(int row, int column) const;
    void setBackground(int row, int column, const QColor &c);
    QColor foreground(int row, int column) const;
    void setForeground(int row, int column, const QColor &c);

    int currentRow() const { return curRow_; }
    int currentColumn() const { return curCol_; }
    void setCurrent(int row, int column);
    CellRange selection() const { return sel_; }
    void setSelection(const CellRange &range);   // also makes its top-left cell current

    // First three characters of column 1, upper-cased, padded with blanks.
    QString code(int row) const;
    // Every "," becomes "."; the normalised text stays in the cell; no number gives 0.
    float readNumberCell(int row, int column);

    // Listeners (the window) learn of changes without the model knowing who listens.
    std::function<void(int row, int column)> cellChanged;
    std::function<void()> layoutChanged;

private:
    int index(int row, int column) const { return row * cols_ + column; }
    bool inside(int row, int column) const { return row >= 0 && column >= 0 && row < rows_ && column < cols_; }
    int rows_ = 0, cols_ = 0;
    QVector<QString> cells_;
    QVector<QColor> back_, fore_;
    QVector<int> widths_;
    QVector<CellAlign> aligns_;
    int headerHeight_ = 600;
    int curRow_ = 1, curCol_ = 1;
    CellRange sel_;
};

} // namespace orva
