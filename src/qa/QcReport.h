#pragma once
// The quality-control report: every series of the history on its control chart against the
// reference period the user picked, the dispersion tests and the files that could not be used.
#include "QcHistory.h"

namespace orva::qa {

struct SeriesReport {
    SeriesKey key;
    std::vector<ChartPoint> points;
    ChartResult chart;
};

struct Report {
    HistoryOptions options;
    QDate referenceFrom, referenceTo;   // invalid: open on that side
    std::vector<SeriesReport> series;
    std::vector<DispersionRow> dispersion;
    std::vector<Problem> problems;
    int filesRead = 0;
    int alarms() const;                 // chart points with a rule, over all series
    int dispersionFlags() const;
};

Report buildReport(const History &history, const HistoryOptions &options, const QDate &referenceFrom,
                   const QDate &referenceTo);

// The report as CSV (UTF-8, comma-separated, "." decimals, CR LF): a "series" line per chart
// point, a "dispersion" line per tested row, an "unreadable" line per file that could not be used.
QByteArray reportCsv(const Report &report);
// A short text for the terminal: one line per series, the flags, the unreadable files.
QString reportSummary(const Report &report);

QString dispersionText(DispersionFlag flag);   // Czech

} // namespace orva::qa
