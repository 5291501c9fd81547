/*
 * Walks the result files of the selected methods, reads each into a table, and turns its rows into
 * chart points and dispersion tests gathered in one History. readHistory owns the loop over
 * folders and the final sort by time. FileReader holds the current file's name, stamp, method and
 * detector, which read sets before readBlock, addEfficiency and dispersion use them. Series are
 * keyed by method, block, detector, kind and standard code. A file that cannot be used is recorded
 * as a Problem and the walk goes on.
 */
#include "QcHistory.h"
#include "AppState.h"
#include "EvaluationCommon.h"
#include "Files.h"
#include "MethodRegistry.h"
#include "QuietEvaluation.h"
#include "ResultFiles.h"
#include "RowNote.h"
#include "RunDescription.h"
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace orva::qa {

namespace {

bool isStandardOfWorkingPoint(const QString &code)
{
    return code == QLatin1String("STA") || code == QLatin1String("STB") || code == QLatin1String("SPE");
}

struct Block {
    int id = 0;
    int first = 1, last = 0;
};

std::vector<Block> blocksOf(int method, const SampleTable &t)
{
    // A BETA-ALFA table holds two blocks of n rows. Example: 22 rows give n = 10, with alpha rows
    // 1–10, beta rows 12–21, and row 11 in neither block. Other methods have a single block 0 from
    // row 1 to the last row.
    if (method == MethodBetaAlfa) {
        const int n = (t.rowCount() - 1) / 2;
        return {{1, 1, n}, {2, n + 2, 2 * n + 1}};
    }
    return {{0, 1, t.rowCount() - 1}};
}

// The counts of a row as the run wrote them; nothing for a row not measured. A run stopped within
// the row's first cycle leaves one cycle of 0 counts, and a cycle ended from the PC counted for less
// than the row's time: neither was measured as the row says.
std::optional<eval::RowCounts> measured(const SampleTable &t, int row, const RunDescription &run)
{
    if (t.text(row, run.totalColumn).trimmed().isEmpty())
        return std::nullopt;
    eval::RowCounts c = eval::readCounts(t, row, run.totalColumn);
    if (c.n < 1)
        return std::nullopt;
    const QString note = t.text(row, run.noteColumn);
    if (note.contains(u"měření přerušeno z PC"))
        return std::nullopt;
    // A stop counts as being in the first cycle only when there is one cycle and zero counts. A
    // stopped row that has counts is kept.
    if (note.contains(u"měření přerušeno t[s]=") && c.n == 1 && c.N == 0)
        return std::nullopt;
    return c;
}

class FileReader {
public:
    FileReader(History &h, const AutomatConfig &cfg, const HistoryOptions &o) : h_(h), cfg_(cfg), o_(o) {}

    void read(const MethodDescription &d, const QString &path)
    {
        const QString name = QDir(o_.home).relativeFilePath(path);
        QByteArray bytes;
        QString error;
        // Read and parse failures go to the problems list. A file outside the date range, or of a
        // method without a run description, is skipped silently and not counted in filesRead.
        if (!readWholeFile(path, kMaxResultFileBytes, bytes, &error))
            return problem(name, error);
        SampleTable table;
        table.resize(1, int(d.columns.size()));
        const TableRead read = readResultBytes(d.methodId, bytes, table);
        if (!read.ok())
            return problem(name, read.error);
        const QDateTime when = QDateTime::fromString(read.stamp.left(16), QStringLiteral("dd.MM.yyyy hh:mm"));
        if (!when.isValid())
            return problem(name, QStringLiteral("chybí platné datum uložení („%1“)").arg(read.stamp.trimmed()));
        if ((o_.from.isValid() && when.date() < o_.from) || (o_.to.isValid() && when.date() > o_.to))
            return;
        const RunDescription *run = runDescriptionFor(d.methodId);
        if (!run)
            return;
        ++h_.filesRead;
        file_ = name;
        when_ = when;
        method_ = d.methodId;
        // The detector is reset for each file, so a file without a usable log stays Unknown
        // instead of inheriting the previous file's detector.
        detector_ = Detector::Unknown;
        QByteArray log;
        const QString logPath = commLogPath(path, o_.home);
        // A series' log is far smaller than the largest result file; a larger one is not read.
        if (QFileInfo::exists(logPath) && readWholeFile(logPath, kMaxResultFileBytes, log))
            detector_ = detectorFromLog(log);

        const std::vector<Block> blocks = blocksOf(d.methodId, table);
        for (const Block &b : blocks)
            readBlock(table, b, *run);
        // Efficiencies as the method itself measures them on its standard rows.
        const EvaluationRecord record = evaluateQuietly(d.evaluate, table, cfg_);
        for (const StandardEfficiency &e : record.standards) {
            // Standards whose row was not measured, or that have no background time, are left out,
            // because their background rate Nb/Tb needs Tb > 0.
            if (!measured(table, e.row, *run) || !(e.backgroundTime > 0))
                continue;
            // A standard row that lies outside every block is filed under block 0.
            const auto b = std::find_if(blocks.begin(), blocks.end(), [&](const Block &x) { return e.row >= x.first && e.row <= x.last; });
            addEfficiency(b == blocks.end() ? 0 : b->id, table.code(e.row), e.row, e.efficiency, e.time, e.activity,
                          e.backgroundCounts, e.backgroundTime);
        }
    }

private:
    void problem(const QString &file, const QString &reason) { h_.problems.push_back({file, reason}); }

    SeriesKey key(int block, SeriesKind kind, const QString &standard = {}) const
    {
        return SeriesKey{method_, block, detector_, kind, standard};
    }

    void addEfficiency(int block, const QString &code, int row, double eps, double T, double activity, double Nb, double Tb)
    {
        ChartPoint p;
        p.when = when_;
        p.value = eps;
        p.time = T;
        p.scale = activity;
        // Example: Nb = 400 counts in Tb = 2000 s give a rate of 0.2 1/s and a variance of 1e-4
        // 1/s².
        p.backgroundRate = Nb / Tb;
        p.backgroundVariance = Nb / (Tb * Tb);
        p.file = file_;
        p.row = row;
        p.code = code;
        h_.series[key(block, SeriesKind::Efficiency, code)].push_back(p);
    }

    void readBlock(const SampleTable &t, const Block &b, const RunDescription &run)
    {
        // The first pass pools every measured POZ row of the block, so each standard in the block
        // is corrected by the same background rate.
        double Nb = 0, Tb = 0;
        for (int r = b.first; r <= b.last; ++r)
            if (t.code(r) == QLatin1String("POZ"))
                if (const auto c = measured(t, r, run)) {
                    Nb += c->N;
                    Tb += c->T();
                }
        for (int r = b.first; r <= b.last; ++r) {
            const QString code = t.code(r);
            // Rows with no code, or with a code starting with '?', are left out of everything,
            // including the dispersion test.
            if (code.trimmed().isEmpty() || code.startsWith(u'?'))
                continue;
            const auto c = measured(t, r, run);
            if (!c)
                continue;
            if (code == QLatin1String("POZ")) {
                ChartPoint p;
                p.when = when_;
                p.value = c->N / c->T();
                p.time = c->T();
                p.file = file_;
                p.row = r;
                p.code = code;
                h_.series[key(b.id, SeriesKind::Background)].push_back(p);
            } else if (isStandardOfWorkingPoint(code) && Tb > 0) {
                // The standard's activity is kept in kBq.
                const QString name = rowDescription(t.text(r, 3)).trimmed();
                // The activity comes from the first configured standard whose name matches the
                // row's description, ignoring case. Example: 2.5 kBq becomes 2500 Bq, and 50000
                // counts in 1000 s against 0.2 1/s give (50 − 0.2) / 2500 = 0.01992.
                for (const StandardRecord &s : cfg_.standards)
                    if (s.activity > 0 && !name.isEmpty() && s.name.trimmed().compare(name, Qt::CaseInsensitive) == 0) {
                        const double activity = double(s.activity) * 1000;
                        addEfficiency(b.id, code, r, (c->N / c->T() - Nb / Tb) / activity, c->T(), activity, Nb, Tb);
                        break;
                    }
            }
            // Every measured coded row with at least two cycles is tested, on at most its first
            // five cycles.
            if (c->n >= 2)
                dispersion(t, r, code, std::min(c->n, 5), c->N, run);
        }
    }

    void dispersion(const SampleTable &t, int row, const QString &code, int cycles, double total, const RunDescription &run)
    {
        std::vector<double> counts;
        double sum = 0;
        for (int k = 1; k <= cycles; ++k) {
            const QString text = t.text(row, run.countColumnBase + k).trimmed();
            bool ok = false;
            const double v = QString(text).replace(u',', u'.').toDouble(&ok);
            if (!ok)
                return;   // a cycle without its count: nothing to test
            counts.push_back(v);
            sum += v;
        }
        // Cycles chosen in "Výsledky měření" other than the first ones: which ones is not known.
        if (std::fabs(sum - total) > 0.5 + 1e-6 * total)
            return;
        // The cycle sum must match the total within 0.5 + 1e-6 of the total; a total of 100000
        // allows 0.6. Rows that poissonDispersion rejects (too few cycles, mean below five) are
        // not listed.
        if (const auto test = poissonDispersion(counts))
            h_.dispersion.push_back({method_, detector_, when_, file_, row, code, *test});
    }

    History &h_;
    const AutomatConfig &cfg_;
    const HistoryOptions &o_;
    QString file_;
    QDateTime when_;
    int method_ = 0;
    Detector detector_ = Detector::Unknown;
};

} // namespace

QString detectorName(Detector d)
{
    switch (d) {
    case Detector::Scintillation: return QStringLiteral("scintilační detektor");
    case Detector::Proportional: return QStringLiteral("proporcionální detektor");
    case Detector::None: return QStringLiteral("bez detektoru");
    case Detector::Unknown: break;
    }
    return QStringLiteral("detektor neznámý");
}

QString seriesTitle(const SeriesKey &key)
{
    const MethodDescription *d = methodDescription(key.method);
    QString title = d ? d->caption : QStringLiteral("metoda %1").arg(key.method);
    if (key.block == 1)
        title += QStringLiteral(" (alfa)");
    else if (key.block == 2)
        title += QStringLiteral(" (beta)");
    title += QStringLiteral(" – ") + detectorName(key.detector) + QStringLiteral(" – ");
    title += key.kind == SeriesKind::Background ? QStringLiteral("pozadí [1/s]")
                                                : QStringLiteral("účinnost %1 [1/(s.Bq)]").arg(key.standard);
    return title;
}

Detector detectorFromLog(const QByteArray &log)
{
    Detector found = Detector::Unknown;
    const QByteArray prefix("AUTOMAT -> PC :");
    // Every matching line is checked, and a later valid one overwrites the earlier, so the last
    // detector named wins.
    for (QByteArray line : log.split('\n')) {
        if (!line.startsWith(prefix))
            continue;
        line = line.mid(prefix.size());
        // Only the data block is long enough to be logged shortened; its second byte is the detector.
        const int cut = line.indexOf(" ... ");
        if (cut < 0)
            continue;
        const QList<QByteArray> numbers = line.left(cut).simplified().split(' ');
        bool ok = false;
        // The second number before the cut is 1 or 2 for the two detector kinds. Both 0 and 3 give
        // None, and any other value skips the line.
        const int d = numbers.size() >= 2 ? numbers[1].toInt(&ok) : -1;
        if (!ok || d < 0 || d > 3)
            continue;
        found = d == 1 ? Detector::Scintillation : d == 2 ? Detector::Proportional : Detector::None;
    }
    return found;
}

History readHistory(const HistoryOptions &options, const AutomatConfig &cfg)
{
    History h;
    FileReader reader(h, cfg, options);
    for (const MethodDescription &d : allMethodDescriptions()) {
        // method 0 takes every method. A method without a result folder or an extension has no
        // files to read.
        if ((options.method && d.methodId != options.method) || d.resultFolder.isEmpty() || d.extension.isEmpty())
            continue;
        const QDir dir(QDir(options.home).filePath(d.resultFolder));
        const QString suffix = d.extension.mid(1);
        // Files are read in name order. The stable sorts below keep that order among points with
        // equal times.
        for (const QFileInfo &fi : dir.entryInfoList(QDir::Files, QDir::Name))
            if (fi.suffix().compare(suffix, Qt::CaseInsensitive) == 0)
                reader.read(d, fi.absoluteFilePath());
    }
    for (auto &[key, points] : h.series)
        std::stable_sort(points.begin(), points.end(), [](const ChartPoint &a, const ChartPoint &b) { return a.when < b.when; });
    std::stable_sort(h.dispersion.begin(), h.dispersion.end(),
                     [](const DispersionRow &a, const DispersionRow &b) { return a.when < b.when; });
    return h;
}

} // namespace orva::qa
