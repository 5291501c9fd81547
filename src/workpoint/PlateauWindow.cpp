/*
 * Shows a PlateauModel as a toolbar, a chart, a marker scroll bar with three labels, and a grid,
 * and runs the toolbar commands on it. The model reports changes through three callbacks that the
 * constructor installs and the destructor clears. Grid cells are updated at once. Chart and
 * decoration changes only set dirty flags and queue a single zero-delay refreshNow, which redraws
 * the decoration before the chart. Model locks and the window's own series and command locks
 * decide which commands are enabled and which run() accepts. installPlateauWindow places the
 * widget in an MDI sub-window and fills the context's show and minimise services.
 */
#include "PlateauWindow.h"
#include "AppContext.h"
#include "ConfigFile.h"
#include "Numbers.h"
#include "HvScanDialog.h"
#include "PlateauCommands.h"
#include "PlateauFile.h"
#include "PlateauRange.h"
#include "PlateauReset.h"
#include "Waits.h"
#include <QAction>
#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QScatterSeries>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>

namespace orva {

namespace {

// Window and column geometry is given in twips; the screen has 15 twips to a pixel at 96 dpi.
int twips(int t) { return t / 15; }

// The key becomes the action's object name, which command(), commandAllowed() and run() go by;
// caption and tip are read as UTF-8.
struct ToolCommand {
    const char *key;
    const char *caption;
    const char *tip;
};
// Toolbar buttons appear in this order.
const ToolCommand kCommands[] = {
    {"start", "Start", "start měření plata"},
    {"stop", "Stop", "stop měření plata"},
    {"novy", "Nový", "nulování grafu"},
    {"uloz", "Ul", "uložení dat do souboru"},
    {"nacti", "Načti", "načtení dat ze souboru"},
    {"tisk", "Tisk", "tisk grafu"},
    {"anal", "Analýza", "analýza naměřených dat"},
    {"nastav", "Nastav", "nastavení VN do automatu"},
    {"mini", "Zavřít", "zavření okna"},
};

// Twips per grid column; for example 720 twips gives 48 pixels through twips().
const int kColumnWidths[PlateauColumns] = {400, 720, 720, 720, 720, 1000};
// The widest texts of each column, so that a larger font than the twips were laid out for does
// not cut them.
const char *const kColumnSamples[PlateauColumns] = {"000", "00000", "0000000", "00000", "0000000", "-000,000000"};

} // namespace

PlateauWindow::PlateauWindow(AppContext &ctx, PlateauModel &model, QWidget *parent)
    : QWidget(parent), ctx_(ctx), model_(model)
{
    // Lets mouseMoveEvent arrive without a pressed button, so any movement clears the status text.
    setMouseTracking(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    toolbar_ = new QToolBar(this);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    outer->addWidget(toolbar_);
    buildToolbar();

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, twips(100), twips(200), 0);
    body->setSpacing(twips(100));
    outer->addLayout(body, 1);

    auto *left = new QVBoxLayout;
    left->setSpacing(0);
    body->addLayout(left, 1);
    buildChart();
    left->addWidget(view_, 1);
    panel_ = new QWidget(this);
    auto *panelLayout = new QHBoxLayout(panel_);
    panelLayout->setContentsMargins(twips(20), 0, twips(20), 0);
    for (int i = 0; i < 3; ++i) {
        labels_[i] = new QLabel(panel_);
        panelLayout->addWidget(labels_[i], 1);
    }
    labels_[0]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    labels_[1]->setAlignment(Qt::AlignCenter);
    labels_[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    left->addWidget(panel_);
    bar_ = new QScrollBar(Qt::Horizontal, this);
    bar_->setContentsMargins(twips(20), 0, twips(20), 0);
    left->addWidget(bar_);
    // syncingBar_ drops the valueChanged signals that refreshDecoration causes, and a row equal to
    // the current marker is skipped, so the model is never asked to move a marker already in
    // place.
    connect(bar_, &QScrollBar::valueChanged, this, [this](int row) {
        if (!syncingBar_ && row != ctx_.state.plateauMarker)
            movePlateauMarker(ctx_, model_, row);
    });

    table_ = new QTableWidget(this);
    table_->setColumnCount(PlateauColumns);
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    int tableWidth = 0;
    const QFontMetrics metrics = table_->fontMetrics();
    for (int c = 0; c < PlateauColumns; ++c) {
        // Each column gets the larger of its twips width and its sample text plus 12 pixels; for
        // example column 0 gets 400/15 = 26 pixels unless "000" needs more.
        const int width = qMax(twips(kColumnWidths[c]), metrics.horizontalAdvance(QLatin1String(kColumnSamples[c])) + 12);
        table_->setColumnWidth(c, width);
        tableWidth += width;
    }
    // The sum of the columns plus the vertical scroll bar and 4 pixels, so the grid's width never
    // depends on its contents.
    table_->setFixedWidth(tableWidth + table_->verticalScrollBar()->sizeHint().width() + 4);
    body->addWidget(table_);
    // WidgetShortcut: Ctrl+C copies only while the grid has focus.
    auto *copy = new QShortcut(QKeySequence::Copy, table_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(copy, &QShortcut::activated, this, [this] { QGuiApplication::clipboard()->setText(copySelection()); });

    // Each callback replaces whatever was set before, so only this window listens; a negative row
    // means the whole grid is rebuilt.
    model_.cellChanged = [this](int row, int column) {
        if (row < 0)
            rebuildTable();
        else
            refreshTable(row, column);
    };
    // Several chart changes in one pass of the event loop give one redraw.
    model_.chartChanged = [this] {
        chartDirty_ = true;
        scheduleRefresh();
    };
    model_.decorationChanged = [this] {
        decorationDirty_ = true;
        scheduleRefresh();
    };
    // The first fill is done at once rather than queued, with both parts forced dirty.
    rebuildTable();
    chartDirty_ = decorationDirty_ = true;
    refreshNow();
}

// Cleared so the model never calls into a destroyed window.
PlateauWindow::~PlateauWindow()
{
    model_.cellChanged = nullptr;
    model_.chartChanged = nullptr;
    model_.decorationChanged = nullptr;
}

void PlateauWindow::buildToolbar()
{
    // Each lambda captures its own copy of the key.
    for (const ToolCommand &c : kCommands) {
        QAction *a = toolbar_->addAction(QString::fromUtf8(c.caption));
        a->setObjectName(QString::fromLatin1(c.key));
        a->setToolTip(QString::fromUtf8(c.tip));
        const QString key = QString::fromLatin1(c.key);
        connect(a, &QAction::triggered, this, [this, key] { run(key); });
    }
}

void PlateauWindow::buildChart()
{
    // The three series are added in the order counts, line, marker, and all are attached to the
    // category axis. The value axis comes last from setLogarithmic(false), which finds axisY_
    // still null and so detaches nothing.
    chart_ = new QChart;
    chart_->legend()->hide();
    counts_ = new QLineSeries;
    counts_->setPointsVisible(true);
    counts_->setColor(QColor(0, 0, 160));
    line_ = new QLineSeries;
    line_->setColor(QColor(200, 0, 0));
    QPen pen = line_->pen();
    pen.setWidth(2);
    line_->setPen(pen);
    marker_ = new QScatterSeries;
    marker_->setMarkerSize(12);
    marker_->setColor(QColor(0, 150, 0));
    chart_->addSeries(counts_);
    chart_->addSeries(line_);
    chart_->addSeries(marker_);
    axisX_ = new QCategoryAxis;
    // Each voltage label sits under its point rather than between category boundaries.
    static_cast<QCategoryAxis *>(axisX_)->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    chart_->addAxis(axisX_, Qt::AlignBottom);
    for (QAbstractSeries *s : chart_->series())
        s->attachAxis(axisX_);
    view_ = new QChartView(chart_, this);
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view_, &QWidget::customContextMenuRequested, this, &PlateauWindow::showChartMenu);
    setLogarithmic(false);
}

QAction *PlateauWindow::command(const QString &key) const
{
    return toolbar_->findChild<QAction *>(key);
}

// Dispatches a toolbar key. An allowed command is followed by refreshNow and refreshCommands, so
// the view and the enabled buttons reflect its result at once. The only early returns are a
// refusal and a deferred stop.
void PlateauWindow::run(const QString &key)
{
    AppState &s = ctx_.state;
    // A shortcut or a click queued before the lock reaches here too.
    if (!commandAllowed(key)) {
        // Refused: a tone, and nothing else happens.
        ctx_.tone->play(500, 100);
        return;
    }
    if (key == QLatin1String("start")) {
        // The dialog runs modally, and only when plateauStartAllowed agrees.
        if (plateauStartAllowed(ctx_)) {
            HvScanDialog dialog(ctx_, model_, this);
            dialog.exec();
        }
    } else if (key == QLatin1String("stop")) {
        // Pressed while a command holds the line: carried out when it has ended, never lost.
        if (commandLocked_) {
            stopPending_ = true;
            ctx_.status->setStatusText(stopDeferredText());
            return;
        }
        plateauStop(ctx_);
    } else if (key == QLatin1String("novy")) {
        plateauNew(ctx_, model_);
    } else if (key == QLatin1String("uloz")) {
        savePlateauFromWindow(ctx_, model_);
    } else if (key == QLatin1String("nacti")) {
        // refreshTable scrolls only while the grid is visible, so hiding it keeps a load from
        // scrolling to each new row.
        table_->hide();
        loadPlateauFromWindow(ctx_, model_);
        table_->show();
    } else if (key == QLatin1String("tisk")) {
        printWithDialog();
    } else if (key == QLatin1String("anal")) {
        plateauAnalyse(ctx_, model_);
    } else if (key == QLatin1String("nastav")) {
        plateauSetWorkingPoint(ctx_, model_);
    } else if (key == QLatin1String("mini")) {
        // Clears plateauRunning as closing does, then minimises the frame.
        s.plateauRunning = false;
        frame()->showMinimized();
    }
    refreshNow();
    refreshCommands();
}

// The MDI sub-window when the widget is embedded, else the widget itself; showing, minimising and
// maximising go through it.
QWidget *PlateauWindow::frame()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        return sub;
    return this;
}

void PlateauWindow::closeEvent(QCloseEvent *event)
{
    // The window lives as long as the program; closing it only puts it away.
    event->ignore();
    ctx_.state.plateauRunning = false;
    // Deferred until the close event has been handled.
    QTimer::singleShot(0, this, [this] { frame()->showMinimized(); });
}

void PlateauWindow::changeEvent(QEvent *event)
{
    // Start depends on the password and the run state, which can change while the window is
    // inactive.
    if (event->type() == QEvent::ActivationChange)
        refreshCommands();
    QWidget::changeEvent(event);
}

void PlateauWindow::showEvent(QShowEvent *event)
{
    refreshCommands();
    QWidget::showEvent(event);
}

// Also removes the deferred-stop message once the user moves the mouse.
void PlateauWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (!ctx_.status->statusText().isEmpty())
        ctx_.status->setStatusText(QString());
    QWidget::mouseMoveEvent(event);
}

// refreshQueued_ allows at most one pending timer. refreshNow clears the flag first, so a change
// made during a refresh queues another.
void PlateauWindow::scheduleRefresh()
{
    if (refreshQueued_)
        return;
    refreshQueued_ = true;
    QTimer::singleShot(0, this, [this] { refreshNow(); });
}

void PlateauWindow::refreshNow()
{
    refreshQueued_ = false;
    if (decorationDirty_)
        refreshDecoration();   // may change the value axis, which the chart's values follow
    if (chartDirty_)
        refreshChart();
}

// Model row 0 holds the headers, and model rows 1.. become grid rows 0..; a model with 0 or 1 rows
// gives an empty grid.
void PlateauWindow::rebuildTable()
{
    table_->setRowCount(qMax(0, model_.rowCount() - 1));
    QStringList headers;
    for (int c = 0; c < PlateauColumns; ++c)
        headers << model_.text(0, c);
    table_->setHorizontalHeaderLabels(headers);
    for (int r = 1; r < model_.rowCount(); ++r)
        for (int c = 0; c < PlateauColumns; ++c)
            refreshTable(r, c);
}

void PlateauWindow::refreshTable(int row, int column)
{
    // Row 0 updates the header item, creating it if it is missing.
    if (row == 0) {
        if (QTableWidgetItem *h = table_->horizontalHeaderItem(column))
            h->setText(model_.text(0, column));
        else
            table_->setHorizontalHeaderItem(column, new QTableWidgetItem(model_.text(0, column)));
        return;
    }
    // A model row past the end grows the grid to the model's size before the column is checked.
    if (row - 1 >= table_->rowCount())
        table_->setRowCount(model_.rowCount() - 1);
    if (column < 0 || column >= PlateauColumns)
        return;
    QTableWidgetItem *item = table_->item(row - 1, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table_->setItem(row - 1, column, item);
    }
    item->setText(model_.text(row, column));
    // Follows the model's current cell only while the grid is shown.
    if (row == model_.currentRow() && column == model_.currentColumn() && table_->isVisible())
        table_->scrollToItem(item);
}

// plateauChartRange gives the category count n and which categories hold points. Model index i
// (1-based) is drawn at x = i − 1; for example, category 1 sits at 0.
void PlateauWindow::refreshChart()
{
    chartDirty_ = false;
    const PlateauChartRange range = plateauChartRange(model_);
    const int n = range.categories;
    const bool log = model_.logarithmic();
    QList<QPointF> counts, line, marker;
    double lo = 0, hi = 0;
    bool any = false;
    auto take = [&](QList<QPointF> &into, int series, int i) {
        const std::optional<float> v = model_.value(series, i);
        // The fitted line is drawn over the plateau only, not down to 0 on either side.
        if (!v || (log && *v <= 0) || (series == SeriesLine && *v <= 0))
            return;
        into.append(QPointF(i - 1, double(*v)));
        if (!any || *v < lo)
            lo = *v;
        if (!any || *v > hi)
            hi = *v;
        any = true;
    };
    for (int i = 1; i <= n; ++i) {
        if (!range.isPoint[size_t(i - 1)])
            continue;
        take(counts, SeriesCounts, i);
        take(line, SeriesLine, i);
        take(marker, SeriesMarker, i);
    }
    counts_->replace(counts);
    line_->replace(line);
    marker_->replace(marker);

    // Category labels: the voltages of the points, every k-th so that they stay readable; an
    // empty row gets none.
    auto *x = static_cast<QCategoryAxis *>(axisX_);
    // Every previous label is removed before the new ones are added.
    for (const QString &l : x->categoriesLabels())
        x->remove(l);
    const double width = qMax(200.0, chart_->plotArea().width());
    // Roughly 42 pixels per label; for example 256 categories over a 600-pixel plot give
    // ceil(17.92) = 18, so every 18th voltage is labelled.
    const int stride = qMax(1, int(std::ceil(n * 42.0 / width)));
    QSet<QString> used;
    for (int i = 1; i <= n; i += stride) {
        if (!range.isPoint[size_t(i - 1)])
            continue;
        QString label = model_.label(i).trimmed();
        while (used.contains(label))
            label += QChar(0x200B);   // the axis needs distinct texts
        used.insert(label);
        x->append(label, i - 1);
    }
    // Half a category of margin on each side; qMax keeps the range non-empty when n is 0.
    x->setRange(-0.5, qMax(0.5, n - 0.5));

    // Automatic value scale.
    if (log) {
        auto *y = static_cast<QLogValueAxis *>(axisY_);
        // Halves the lowest value and doubles the highest, with a floor of 0.1 and a top of at
        // least 10; for example lo 40 and hi 3000 give 20..6000, and no values give 1..10.
        const double top = any ? hi * 2 : 10;
        y->setRange(any ? qMax(lo / 2, 0.1) : 1, qMax(top, 10.0));
    } else {
        auto *y = static_cast<QValueAxis *>(axisY_);
        // Runs from 0, or lower if there are negative values, to 5% above the highest, with a top
        // of at least 10; for example hi 2000 gives 2100 before nice-number rounding.
        y->setRange(qMin(0.0, lo), qMax(any ? hi * 1.05 : 0.0, 10.0));
        y->applyNiceNumbers();
    }
}

void PlateauWindow::refreshDecoration()
{
    decorationDirty_ = false;
    chart_->setTitle(model_.chartTitle());
    axisY_->setTitleText(model_.yTitle());
    axisX_->setTitleText(model_.footnote());
    // The axis is replaced only when the model's flag differs from the current axis type.
    // setLogarithmic marks the chart dirty, so the refreshChart that follows in refreshNow redraws
    // it.
    if (model_.logarithmic() != (axisY_->type() == QAbstractAxis::AxisTypeLogValue))
        setLogarithmic(model_.logarithmic());
    const PlateauMarkerBar &m = model_.marker();
    // Guards the bar against its own valueChanged while setRange and setValue apply the model's
    // marker.
    syncingBar_ = true;
    bar_->setRange(m.minimum, m.maximum);
    bar_->setValue(m.value);
    bar_->setEnabled(m.enabled);
    syncingBar_ = false;
    panel_->setVisible(m.panelVisible);
    labels_[0]->setText(m.left);
    labels_[1]->setText(m.middle);
    labels_[2]->setText(m.right);
    setWindowTitle(model_.caption());
    refreshCommands();
}

// A model run lock allows only stop; otherwise the series lock allows only mini; otherwise
// everything is allowed.
bool PlateauWindow::commandAllowed(const QString &key) const
{
    // The plateau standard of a series measures here: its stop is the one command.
    if (model_.runLocked())
        return key == QLatin1String("stop");
    if (seriesLocked_)
        return key == QLatin1String("mini");
    return true;
}

void PlateauWindow::refreshCommands()
{
    for (QAction *a : toolbar_->actions())
        a->setEnabled(commandAllowed(a->objectName()));
    // Start also needs the service password and an idle run, but only when no lock already
    // disabled it.
    if (!model_.runLocked() && !seriesLocked_)
        command(QStringLiteral("start"))->setEnabled(isServicePasswordOk(ctx_) && ctx_.state.runState == RunState::Idle);
}

void PlateauWindow::setSeriesLocked(bool locked)
{
    seriesLocked_ = locked;
    refreshCommands();
}

void PlateauWindow::setCommandLocked(bool locked)
{
    commandLocked_ = locked;
    // The stop deferred while the command held the line runs once, on unlock.
    if (!locked && stopPending_) {
        stopPending_ = false;
        plateauStop(ctx_);
    }
}

// The chartDirty_ flag is set but not queued, because both callers, the constructor and
// refreshDecoration, are followed by a refreshNow or refreshChart.
void PlateauWindow::setLogarithmic(bool log)
{
    // Emptied first: a logarithmic axis cannot take the zeros the series may hold.
    counts_->clear();
    line_->clear();
    marker_->clear();
    if (axisY_) {
        for (QAbstractSeries *s : chart_->series())
            s->detachAxis(axisY_);
        chart_->removeAxis(axisY_);
        delete axisY_;
    }
    if (log) {
        auto *y = new QLogValueAxis;
        y->setBase(10);
        // The logarithmic axis uses %g labels, the linear one whole numbers.
        y->setLabelFormat(QStringLiteral("%g"));
        axisY_ = y;
    } else {
        auto *y = new QValueAxis;
        y->setLabelFormat(QStringLiteral("%.0f"));
        axisY_ = y;
    }
    axisY_->setTitleText(model_.yTitle());
    chart_->addAxis(axisY_, Qt::AlignLeft);
    for (QAbstractSeries *s : chart_->series())
        s->attachAxis(axisY_);
    chartDirty_ = true;
}

void PlateauWindow::showChartMenu(const QPoint &pos)
{
    QMenu menu(QStringLiteral("Graf"), this);
    // The axis entries change only the model; its decorationChanged callback then swaps the axis.
    menu.addAction(QStringLiteral("Tisk grafu"), this, [this] { printWithDialog(); })->setEnabled(commandAllowed(QStringLiteral("tisk")));
    menu.addAction(QStringLiteral("LOG Y-ová osa"), this, [this] { model_.setLogarithmic(true); });
    menu.addAction(QStringLiteral("LIN Y-ová osa"), this, [this] { model_.setLogarithmic(false); });
    menu.exec(view_->mapToGlobal(pos));
}

// Takes the union of the selected ranges: the topmost row, the bottommost row and the rightmost
// column. Grid rows map to model rows + 1, and copying starts at the current column, or 0 when
// there is none. For example, a selection of grid rows 2..4 gives model rows 3..5.
QString PlateauWindow::copySelection() const
{
    const QList<QTableWidgetSelectionRange> ranges = table_->selectedRanges();
    if (ranges.isEmpty())
        return {};
    int first = ranges.front().topRow(), last = ranges.front().bottomRow(), lastColumn = ranges.front().rightColumn();
    for (const auto &r : ranges) {
        first = qMin(first, r.topRow());
        last = qMax(last, r.bottomRow());
        lastColumn = qMax(lastColumn, r.rightColumn());
    }
    const int current = qMax(0, table_->currentColumn());
    return plateauCopyText(model_, first + 1, last + 1, current, lastColumn);
}

void PlateauWindow::printChart(QPrinter &printer)
{
    QWidget *f = frame();
    // Maximised without a toolbar, and refreshed after events run, because the label stride
    // depends on the plot width.
    f->showMaximized();
    toolbar_->hide();
    letEventsRun(ctx_);   // the new layout takes effect before the chart is grabbed
    refreshNow();

    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // The grabbed chart also goes to the clipboard.
    clipboard->setPixmap(view_->grab());

    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter p;
    if (p.begin(&printer)) {
        const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
        // For example at 600 dpi: 1000 × 600 / 1440 = 416 pixels.
        const int margin = 1000 * printer.resolution() / 1440;   // 1000 twips
        const QRect target(0, 0, page.width() - margin, page.height() - margin);
        view_->render(&p, target);
        QFont font = p.font();
        font.setPointSize(12);
        p.setFont(font);
        p.setPen(Qt::black);
        // The caption is drawn over the chart's top-left corner.
        p.drawText(QRect(0, 0, target.width(), target.height()), Qt::AlignLeft | Qt::AlignTop, windowTitle());
        p.end();
    }
    // Laid out again as before, the window normal.
    f->showMinimized();
    f->showNormal();
    toolbar_->show();
}

QString PlateauWindow::proposedPdf() const
{
    // With a source file, the PDF goes next to it: completeBaseName keeps everything before the
    // last dot, so "a.b.txt" gives "a.b.pdf".
    const QFileInfo source(model_.sourceFile());
    if (!model_.sourceFile().isEmpty())
        return source.dir().filePath(source.completeBaseName() + QStringLiteral(".pdf"));
    return ctx_.path(formatDateTime(ctx_.clock->now(), QStringLiteral("ddmmhhnn")) + QStringLiteral(".pdf"));
}

void PlateauWindow::printWithDialog()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    // A cancelled dialog prints nothing.
    if (!ctx_.dialogs->choosePrinter(printer, QStringLiteral("Tisk grafu"), proposedPdf()))
        return;
    printer.setDocName(windowTitle());
    printChart(printer);
}

PlateauWindow *installPlateauWindow(AppContext &ctx, PlateauModel &model, QMdiArea *area)
{
    auto *window = new PlateauWindow(ctx, model);
    QMdiSubWindow *sub = area->addSubWindow(window);
    // For example, 1920×1040 available gives 1536×693 at x 192 and y (1040 − 693) / 3 = 115.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        // Four fifths of the width and two thirds of the height, centred, a third of the free
        // height from the top.
        const QSize area = screen->availableGeometry().size();
        const QSize size(area.width() * 4 / 5, area.height() * 2 / 3);
        sub->setGeometry((area.width() - size.width()) / 2, (area.height() - size.height()) / 3, size.width(),
                         size.height());
    }
    // The range is applied and the view reset before the window is first hidden; the services
    // below show or minimise it later.
    applyPlateauRange(ctx.state, RangeUse::Resize);
    ResetPlateauView(ctx, model);
    model.setCaption(QStringLiteral("Nastavení pracovního bodu"));
    sub->hide();
    ctx.services.showPlateauWindow = [window, &model](const QString &caption) {
        model.setCaption(caption);
        showPlateauWindow(window);
    };
    ctx.services.minimizePlateauWindow = [window] {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
            sub->showMinimized();
    };
    return window;
}

void showPlateauWindow(PlateauWindow *window)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    QWidget *f = sub ? static_cast<QWidget *>(sub) : window;
    f->showNormal();
    if (sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    // Applies any queued model changes at once instead of waiting for the timer.
    window->refreshNow();
}

} // namespace orva
