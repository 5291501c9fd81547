#pragma once
// The plateau window: toolbar, chart (voltages on a category axis, the counts, the fitted plateau
// line and the working-point marker), the marker bar with its labels, and the grid. It shows a
// PlateauModel and runs the toolbar commands on it; closing it only minimises it.
#include "PlateauModel.h"
#include <QWidget>

class QAction;
class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QMdiArea;
class QMdiSubWindow;
class QPrinter;
class QScatterSeries;
class QScrollBar;
class QTableWidget;
class QToolBar;
class QAbstractAxis;

namespace orva {

class AppContext;

class PlateauWindow : public QWidget {
    Q_OBJECT
public:
    PlateauWindow(AppContext &ctx, PlateauModel &model, QWidget *parent = nullptr);
    ~PlateauWindow() override;

    // The toolbar commands by their keys: start, stop, novy, uloz, nacti, tisk, anal, nastav, mini.
    QAction *command(const QString &key) const;
    void run(const QString &key);
    // A series runs in a method window: only "mini" stays, so that nothing here sends commands,
    // changes the working point or stalls the run with a dialog.
    void setSeriesLocked(bool locked);
    // A command holds the line: a "Stop" pressed meanwhile is carried out when it has ended, as
    // the method windows' "Stop měření" is.
    void setCommandLocked(bool locked);

    // PrintPlateauChart: the chart landscape on the printer with the window caption above it.
    void printChart(QPrinter &printer);
    // "Tisk" to PDF: the plateau file's name with ".pdf" in its folder, else the program's
    // "ddmmhhnn" name in the program folder.
    QString proposedPdf() const;
    // "Tisk": the printer dialog (a PDF when the user picks a file), then printChart.
    void printWithDialog();

    // For tests and the screenshot.
    QChartView *chartView() const { return view_; }
    QTableWidget *table() const { return table_; }
    QScrollBar *markerBar() const { return bar_; }
    QLabel *markerLabel(int i) const { return labels_[i]; }   // 0 left, 1 middle, 2 right
    QString copySelection() const;                            // what Ctrl+C puts on the clipboard
    void refreshNow();                                        // applies pending model changes

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void buildToolbar();
    void buildChart();
    void scheduleRefresh();
    void refreshTable(int row, int column);
    void rebuildTable();
    void refreshChart();
    void refreshDecoration();
    void refreshCommands();
    bool commandAllowed(const QString &key) const;
    void setLogarithmic(bool log);
    void showChartMenu(const QPoint &pos);
    QWidget *frame();

    AppContext &ctx_;
    PlateauModel &model_;
    QToolBar *toolbar_ = nullptr;
    QChart *chart_ = nullptr;
    QChartView *view_ = nullptr;
    QLineSeries *counts_ = nullptr;
    QLineSeries *line_ = nullptr;
    QScatterSeries *marker_ = nullptr;
    QAbstractAxis *axisX_ = nullptr;
    QAbstractAxis *axisY_ = nullptr;
    QTableWidget *table_ = nullptr;
    QScrollBar *bar_ = nullptr;
    QWidget *panel_ = nullptr;
    QLabel *labels_[3] = {};
    bool chartDirty_ = false;
    bool decorationDirty_ = false;
    bool refreshQueued_ = false;
    bool syncingBar_ = false;
    bool seriesLocked_ = false;
    bool commandLocked_ = false;
    bool stopPending_ = false;   // "Stop" pressed while a command held the line
};

// Creates the window as a child window of 'area' (minimised until used) and fills the
// showPlateauWindow and minimizePlateauWindow slots of the context.
PlateauWindow *installPlateauWindow(AppContext &ctx, PlateauModel &model, QMdiArea *area);
// Shows the window normal and active (the main window's "0-Stanovení pracovního bodu").
void showPlateauWindow(PlateauWindow *window);

} // namespace orva
