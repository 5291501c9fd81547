/*
 * Builds the Qt Charts picture of one SeriesReport and shows it in a view. makeControlChart turns
 * the report's points and the parallel per-point results of its evaluated chart into several
 * series: a value line, three marker classes, and mean, ±2σ and ±3σ lines that step with each
 * point's own σ. It also sets both axis ranges. ControlChartView only swaps charts: each
 * showSeries builds a new chart and deletes the one it replaces.
 */
#include "ControlChartView.h"
#include <QDateTimeAxis>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace orva::qa {

namespace {

// The lower line of each limit pair gets an empty name and its legend marker is hidden further
// down, so each pair appears once in the legend.
QLineSeries *limitLine(const QString &name, const QColor &colour, Qt::PenStyle style)
{
    auto *s = new QLineSeries;
    s->setName(name);
    QPen pen(colour);
    pen.setStyle(style);
    pen.setWidthF(1.2);
    s->setPen(pen);
    return s;
}

} // namespace

QChart *makeControlChart(const SeriesReport &series)
{
    auto *chart = new QChart;
    chart->setTitle(seriesTitle(series.key));
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto *values = new QLineSeries;
    values->setName(QStringLiteral("hodnota"));
    values->setPen(QPen(QColor(60, 60, 60), 1));
    auto *reference = new QScatterSeries;
    reference->setName(QStringLiteral("referenční období"));
    reference->setMarkerSize(7);
    reference->setColor(QColor(30, 90, 200));
    auto *others = new QScatterSeries;
    others->setName(QStringLiteral("ostatní body"));
    others->setMarkerSize(7);
    others->setColor(QColor(120, 120, 120));
    auto *alarms = new QScatterSeries;
    alarms->setName(QStringLiteral("signál pravidel"));
    alarms->setMarkerSize(11);
    alarms->setColor(QColor(220, 30, 30));
    QLineSeries *mean = limitLine(QStringLiteral("průměr"), QColor(30, 140, 30), Qt::SolidLine);
    QLineSeries *warnHigh = limitLine(QStringLiteral("±2σ"), QColor(230, 150, 0), Qt::DashLine);
    QLineSeries *warnLow = limitLine(QString(), QColor(230, 150, 0), Qt::DashLine);
    QLineSeries *actHigh = limitLine(QStringLiteral("±3σ"), QColor(200, 0, 0), Qt::DashDotLine);
    QLineSeries *actLow = limitLine(QString(), QColor(200, 0, 0), Qt::DashDotLine);

    // The y bounds cover the values and, when the chart is ok, the ±3σ lines. extend skips NaN and
    // infinite values, so lo stays INFINITY only when nothing finite was seen.
    double lo = INFINITY, hi = -INFINITY;
    auto extend = [&](double v) {
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    };
    for (size_t i = 0; i < series.points.size(); ++i) {
        const ChartPoint &p = series.points[i];
        const double x = double(p.when.toMSecsSinceEpoch());
        values->append(x, p.value);
        extend(p.value);
        // Expects series.chart.points to run parallel to series.points. A point with any rule goes
        // to the red markers, even inside the reference period.
        const PointResult &q = series.chart.points[i];
        (q.rules ? alarms : q.reference ? reference : others)->append(x, p.value);
        // Without an evaluated chart there is no mean or σ, so only the values and their markers
        // are drawn.
        if (!series.chart.ok)
            continue;
        const double m = series.chart.mean, s = q.sigma;
        mean->append(x, m);
        warnHigh->append(x, m + 2 * s);
        warnLow->append(x, m - 2 * s);
        actHigh->append(x, m + 3 * s);
        actLow->append(x, m - 3 * s);
        extend(m + 3 * s);
        extend(m - 3 * s);
    }
    for (QAbstractSeries *s : std::initializer_list<QAbstractSeries *>{actHigh, actLow, warnHigh, warnLow, mean, values,
                                                                        reference, others, alarms})
        chart->addSeries(s);
    for (QLineSeries *s : {warnLow, actLow})
        chart->legend()->markers(s).first()->setVisible(false);

    auto *x = new QDateTimeAxis;
    x->setFormat(QStringLiteral("dd.MM.yy"));
    x->setTitleText(QStringLiteral("datum uložení"));
    auto *y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%.4g"));
    if (std::isfinite(lo)) {
        // The padding is 8 % of the span. When all values are equal it is 10 % of their size
        // instead, or 1e-9 at zero, so the range never collapses. Example: values 0.1 to 0.3 give
        // a pad of 0.016 and a range of 0.084 to 0.316.
        const double pad = hi > lo ? 0.08 * (hi - lo) : std::max(std::fabs(hi) * 0.1, 1e-9);
        y->setRange(lo - pad, hi + pad);
    }
    if (!series.points.empty()) {
        const qint64 first = series.points.front().when.toMSecsSinceEpoch(),
                     last = series.points.back().when.toMSecsSinceEpoch();
        // The margin is a thirtieth of the span on each side, and at least 12 hours. Example: 60
        // days of points give a 2-day margin and 64 days shown, so min(64, 6) + 1 = 7 ticks.
        const qint64 margin = std::max<qint64>((last - first) / 30, 12LL * 3600 * 1000);
        x->setRange(QDateTime::fromMSecsSinceEpoch(first - margin), QDateTime::fromMSecsSinceEpoch(last + margin));
        // Every tick its own label: days apart from four days on, else with the time of day.
        const double days = double(last - first + 2 * margin) / (24.0 * 3600 * 1000);
        if (days >= 4) {
            x->setTickCount(std::min(int(days), 6) + 1);
        } else {
            x->setFormat(QStringLiteral("dd.MM. hh:mm"));
            x->setTickCount(5);
        }
    }
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // Every series, limits included, shares the one pair of axes. Attaching needs the series and
    // the axes already added to the chart.
    for (QAbstractSeries *s : chart->series()) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    return chart;
}

ControlChartView::ControlChartView(QWidget *parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    showSeries(nullptr);
}

void ControlChartView::showSeries(const SeriesReport *series)
{
    // setChart releases the view's ownership of the previous chart, so it is deleted here once the
    // new one is in place. In the constructor this disposes of the view's default chart.
    QChart *old = chart();
    setChart(series ? makeControlChart(*series) : new QChart);
    delete old;
}

} // namespace orva::qa
