#pragma once
// The control chart of one series drawn with Qt Charts: the values over time, the reference
// mean, the ±2σ warning and ±3σ action limits at each point, points with a signal in red.
#include "QcReport.h"
#include <QChartView>

namespace orva::qa {

// A new chart (the caller owns it) of the series.
QChart *makeControlChart(const SeriesReport &series);

class ControlChartView : public QChartView {
    Q_OBJECT
public:
    explicit ControlChartView(QWidget *parent = nullptr);
    void showSeries(const SeriesReport *series);   // nullptr: an empty chart
};

} // namespace orva::qa
