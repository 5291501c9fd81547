#pragma once
// The plateau window's document: the 100 plateau points, the grid of texts, the chart (categories
// labelled with voltages, three series, titles), the marker bar with its labels and the caption.
// Knows nothing of widgets; the plateau window shows it and the measurement, the analysis and the
// files write it.
#include <QString>
#include <QVector>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace orva {

// One point of the plateau curve; a point with main voltage 0 is empty.
struct PlateauPoint {
    float mainHv = 0;       // [V]
    float mainCount = 0;
    float guardHv = 0;      // secondary (guard) voltage [V]
    float guardCount = 0;
};

constexpr int PlateauCapacity = 100;
using PlateauPoints = std::array<PlateauPoint, PlateauCapacity>;   // point n at [n - 1]

// Grid columns.
enum PlateauColumn { ColNumber = 0, ColMainHv, ColMainCount, ColGuardHv, ColGuardCount, ColSlope, PlateauColumns };

// Chart series.
enum PlateauSeries { SeriesCounts = 1, SeriesLine = 2, SeriesMarker = 3 };

struct PlateauMarkerBar {
    int minimum = 0;
    int maximum = 0;
    int value = 0;
    bool enabled = false;
    bool panelVisible = false;   // the labels above the bar
    QString left, right, middle;
};

class PlateauModel {
public:
    PlateauModel();

    PlateauPoint &point(int n) { return points_[size_t(n - 1)]; }   // n = 1..100
    const PlateauPoint &point(int n) const { return points_[size_t(n - 1)]; }
    const PlateauPoints &points() const { return points_; }
    void setPoints(const PlateauPoints &points) { points_ = points; }
    void clearPoints() { points_ = PlateauPoints{}; }

    // The plateau's own method code: CurrentMethod when it was scanned, the code stored in its
    // file when it was loaded; nothing for a view just reset. The analysis takes it.
    std::optional<int> method() const { return method_; }
    void setMethod(std::optional<int> method) { method_ = method; }

    // Grid: row 0 is the header row.
    void resizeTable(int rows);   // keeps the texts that still fit
    int rowCount() const { return rows_; }
    QString text(int row, int column) const;   // empty outside the grid
    void setText(int row, int column, const QString &text);
    int currentRow() const { return currentRow_; }
    int currentColumn() const { return currentColumn_; }
    void setCurrent(int row, int column);

    // Chart: categories 1..n, series 1..3; an empty value is not drawn.
    void resizeChart(int categories);
    int categoryCount() const { return int(labels_.size()); }
    QString label(int category) const;
    void setLabel(int category, const QString &label);
    std::optional<float> value(int series, int category) const;
    void setValue(int series, int category, std::optional<float> value);

    QString chartTitle() const { return chartTitle_; }
    void setChartTitle(const QString &t);
    QString yTitle() const { return yTitle_; }
    void setYTitle(const QString &t);
    QString footnote() const { return footnote_; }
    void setFootnote(const QString &t);
    bool logarithmic() const { return logarithmic_; }
    void setLogarithmic(bool log);

    const PlateauMarkerBar &marker() const { return marker_; }
    void setMarker(const PlateauMarkerBar &m);
    // Hides the label panel and disables the bar (a new plateau).
    void hideMarker();

    QString caption() const { return caption_; }
    void setCaption(const QString &c);
    // The plateau file the points were loaded from or saved to; empty for a plateau of its own.
    QString sourceFile() const { return sourceFile_; }
    void setSourceFile(const QString &path) { sourceFile_ = path; }
    // While a series measures its standard only "Stop" of the toolbar works.
    bool runLocked() const { return runLocked_; }
    void setRunLocked(bool locked);

    // Listeners (the window) learn of changes without the model knowing who listens.
    std::function<void(int row, int column)> cellChanged;   // row -1: the grid was resized
    std::function<void()> chartChanged;                     // values, labels, size
    std::function<void()> decorationChanged;                // titles, marker, caption, lock

private:
    void notifyChart();
    void notifyDecoration();

    PlateauPoints points_{};
    std::optional<int> method_;
    int rows_ = 0;
    QVector<QString> cells_;
    int currentRow_ = 1, currentColumn_ = 1;
    QVector<QString> labels_;
    std::array<QVector<std::optional<float>>, 3> series_;
    QString chartTitle_, yTitle_, footnote_;
    bool logarithmic_ = false;
    PlateauMarkerBar marker_;
    QString caption_;
    QString sourceFile_;
    bool runLocked_ = false;
};

// What the chart shows: the categories up to the last point measured or loaded (so that the
// points fill the axis), and which of them are points: a row with a count and a main voltage
// (a row with main voltage 0 is empty and gets no label).
struct PlateauChartRange {
    int categories = 0;
    std::vector<bool> isPoint;   // [category - 1]
};
PlateauChartRange plateauChartRange(const PlateauModel &model);

} // namespace orva
