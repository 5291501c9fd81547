#pragma once
// The laboratory's history as the result files under the program folder keep it: background
// count rates of the POZ rows, efficiencies measured on standard rows, and the dispersion of the
// repeated cycles of every row, per method and detector. Files are only read, never written;
// a file that cannot be used is listed with the reason and the rest goes on.
#include "AutomatConfig.h"
#include "ControlChart.h"
#include "Dispersion.h"
#include <QDate>
#include <map>
#include <tuple>
#include <vector>

namespace orva::qa {

enum class SeriesKind { Background, Efficiency };

// The detector fitted when the series was measured, as the automaton reported it in the data
// blocks of the communication log beside the result file.
enum class Detector { Unknown = -1, None = 0, Scintillation = 1, Proportional = 2 };

struct SeriesKey {
    int method = 0;
    int block = 0;          // BETA-ALFA: 1 the alpha block, 2 the beta block; otherwise 0
    Detector detector = Detector::Unknown;
    SeriesKind kind = SeriesKind::Background;
    QString standard;       // the code of the standard rows of an efficiency series
    bool operator<(const SeriesKey &o) const
    {
        return std::tie(method, block, detector, kind, standard) < std::tie(o.method, o.block, o.detector, o.kind, o.standard);
    }
};
QString seriesTitle(const SeriesKey &key);
QString detectorName(Detector d);

struct DispersionRow {
    int method = 0;
    Detector detector = Detector::Unknown;
    QDateTime when;
    QString file;
    int row = 0;
    QString code;
    DispersionTest test;
};

struct Problem {
    QString file;
    QString reason;
};

struct History {
    std::map<SeriesKey, std::vector<ChartPoint>> series;   // points in time order
    std::vector<DispersionRow> dispersion;                 // in time order
    std::vector<Problem> problems;
    int filesRead = 0;
};

struct HistoryOptions {
    QString home;
    int method = 0;          // 0: every method
    QDate from, to;          // by the stamp of the file; an invalid date leaves that side open
};

// The last detector kind named in the data blocks of a communication log; Unknown when none.
Detector detectorFromLog(const QByteArray &log);

// Efficiencies are worked out by each method's own evaluation on a copy of the table with the
// configuration given (nothing asked, nothing stored); STA, STB and SPE rows against the activity
// of the standard their description names.
History readHistory(const HistoryOptions &options, const AutomatConfig &cfg);

} // namespace orva::qa
