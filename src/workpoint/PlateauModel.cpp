/*
 * Keeps the plateau window's grid texts in a flat row-major vector, with a fixed number of
 * columns. It also keeps the chart labels and three value series, each indexed from 1, along with
 * the titles, the marker bar, the caption and the lock. Every change is reported through whichever
 * callback is set. A setter that writes past the end grows the grid or the chart first. A new
 * model starts with 101 rows and 100 categories.
 */
#include "PlateauModel.h"
#include <algorithm>

namespace orva {

PlateauModel::PlateauModel()
{
    resizeTable(PlateauCapacity + 1);
    resizeChart(PlateauCapacity);
}

// The grid always has at least the header row. Because every row has the same width, copying the
// first min(rows, rows_) × PlateauColumns cells keeps whole rows. The header text is put back only
// in empty cells of row 0, so a header changed through setText survives a resize. The notice uses
// row -1 and column -1.
void PlateauModel::resizeTable(int rows)
{
    rows = qMax(1, rows);
    if (rows == rows_)
        return;
    QVector<QString> cells(rows * PlateauColumns);
    for (int i = 0; i < qMin(rows, rows_) * PlateauColumns; ++i)
        cells[i] = cells_[i];
    cells_ = std::move(cells);
    rows_ = rows;
    static const char *const headers[PlateauColumns] = {"č.", "U[V]-Hl", "N[imp]", "U[V]-Ve", "N[imp]", "ACO"};
    for (int c = 0; c < PlateauColumns; ++c)
        if (cells_[c].isEmpty())
            cells_[c] = QString::fromUtf8(headers[c]);
    if (cellChanged)
        cellChanged(-1, -1);
}

QString PlateauModel::text(int row, int column) const
{
    if (row < 0 || row >= rows_ || column < 0 || column >= PlateauColumns)
        return {};
    // The cell index is row × 6 + column; for example, row 2, column 3 gives 15.
    return cells_[row * PlateauColumns + column];
}

void PlateauModel::setText(int row, int column, const QString &text)
{
    if (row < 0 || column < 0 || column >= PlateauColumns)
        return;
    // A row beyond the grid grows the grid rather than being dropped. A negative row or an
    // out-of-range column is ignored.
    if (row >= rows_)
        resizeTable(row + 1);
    QString &cell = cells_[row * PlateauColumns + column];
    // Writing the same text sends no notice.
    if (cell == text)
        return;
    cell = text;
    if (cellChanged)
        cellChanged(row, column);
}

// A notice is sent even when the position does not change.
void PlateauModel::setCurrent(int row, int column)
{
    currentRow_ = row;
    currentColumn_ = column;
    if (cellChanged)
        cellChanged(row, column);
}

// The labels and all three series always keep the same length, so categoryCount, which reads the
// label count, also bounds the series.
void PlateauModel::resizeChart(int categories)
{
    categories = qMax(0, categories);
    labels_.resize(categories);
    for (auto &s : series_)
        s.resize(categories);
    notifyChart();
}

QString PlateauModel::label(int category) const
{
    return category >= 1 && category <= labels_.size() ? labels_[category - 1] : QString();
}

// A category beyond the end grows every series as well as the labels.
void PlateauModel::setLabel(int category, const QString &label)
{
    if (category < 1)
        return;
    if (category > labels_.size())
        resizeChart(category);
    labels_[category - 1] = label;
    notifyChart();
}

// An index outside the series or the categories gives no value, the same answer as a cell that was
// never set.
std::optional<float> PlateauModel::value(int series, int category) const
{
    if (series < 1 || series > 3 || category < 1 || category > labels_.size())
        return std::nullopt;
    return series_[size_t(series - 1)][category - 1];
}

void PlateauModel::setValue(int series, int category, std::optional<float> value)
{
    if (series < 1 || series > 3 || category < 1)
        return;
    if (category > labels_.size())
        resizeChart(category);
    series_[size_t(series - 1)][category - 1] = value;
    notifyChart();
}

void PlateauModel::setChartTitle(const QString &t)
{
    chartTitle_ = t;
    notifyDecoration();
}

void PlateauModel::setYTitle(const QString &t)
{
    yTitle_ = t;
    notifyDecoration();
}

void PlateauModel::setFootnote(const QString &t)
{
    footnote_ = t;
    notifyDecoration();
}

void PlateauModel::setLogarithmic(bool log)
{
    logarithmic_ = log;
    notifyDecoration();
}

void PlateauModel::setMarker(const PlateauMarkerBar &m)
{
    marker_ = m;
    notifyDecoration();
}

void PlateauModel::hideMarker()
{
    marker_.panelVisible = false;
    marker_.enabled = false;
    notifyDecoration();
}

void PlateauModel::setCaption(const QString &c)
{
    caption_ = c;
    notifyDecoration();
}

void PlateauModel::setRunLocked(bool locked)
{
    runLocked_ = locked;
    notifyDecoration();
}

void PlateauModel::notifyChart()
{
    if (chartChanged)
        chartChanged();
}

void PlateauModel::notifyDecoration()
{
    if (decorationChanged)
        decorationChanged();
}

// A category counts as a point only when it lies within the 100 points, has a nonzero main voltage
// and has a count value. categories ends at the last such point. For example, points at 1 to 3 and
// at 5, with 4 empty, give categories 5 and isPoint {T,T,T,F,T}. Right after a reset the counts
// hold 0, but the points are cleared, so categories is 0.
PlateauChartRange plateauChartRange(const PlateauModel &model)
{
    PlateauChartRange r;
    const int n = model.categoryCount();
    r.isPoint.assign(size_t(std::max(0, n)), false);
    for (int i = 1; i <= n; ++i) {
        const bool point = i <= PlateauCapacity && model.point(i).mainHv != 0 && model.value(SeriesCounts, i).has_value();
        r.isPoint[size_t(i - 1)] = point;
        if (point)
            r.categories = i;
    }
    r.isPoint.resize(size_t(r.categories));
    return r;
}

} // namespace orva
