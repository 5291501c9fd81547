/*
 * Turns a read History into a Report and renders it. buildReport copies the dispersion rows,
 * unreadable files and file count, and evaluates each series' chart against the reference dates.
 * reportCsv and reportSummary then walk the series, the dispersion rows and the problems in that
 * order, pairing each point with the chart result at the same index. The helpers in the anonymous
 * namespace format single cells.
 */
#include "QcReport.h"
#include "MethodRegistry.h"
#include <QStringList>
#include <cmath>

namespace orva::qa {

namespace {

// Quotes a field only when it holds a comma, quote, CR or LF, and doubles inner quotes: a"b,c
// becomes "a""b,c". Other text passes unchanged.
QString csvText(QString s)
{
    if (s.contains(u',') || s.contains(u'"') || s.contains(u'\n') || s.contains(u'\r'))
        return u'"' + s.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    return s;
}

// Non-finite values (NaN, infinity) give an empty cell. Finite ones use up to 10 significant
// digits with "." as decimal point, e.g. 0.1234567891234 becomes 0.1234567891.
QString num(double v)
{
    return std::isfinite(v) ? QString::number(v, 'g', 10) : QString();
}

QString when(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd hh:mm"));
}

// Falls back to the bare number when the registry has no description for the id.
QString methodCaption(int id)
{
    const MethodDescription *d = methodDescription(id);
    return d ? d->caption : QString::number(id);
}

} // namespace

int Report::alarms() const
{
    int n = 0;
    for (const SeriesReport &s : series)
        n += s.chart.alarms();
    return n;
}

int Report::dispersionFlags() const
{
    int n = 0;
    for (const DispersionRow &d : dispersion)
        n += d.test.flag != DispersionFlag::None;
    return n;
}

QString dispersionText(DispersionFlag flag)
{
    switch (flag) {
    case DispersionFlag::Over: return QStringLiteral("rozptyl větší, než dává Poissonovo rozdělení");
    case DispersionFlag::Under: return QStringLiteral("rozptyl menší, než dává Poissonovo rozdělení");
    case DispersionFlag::None: break;
    }
    return QString();
}

Report buildReport(const History &history, const HistoryOptions &options, const QDate &referenceFrom,
                   const QDate &referenceTo)
{
    Report r;
    r.options = options;
    r.referenceFrom = referenceFrom;
    r.referenceTo = referenceTo;
    r.dispersion = history.dispersion;
    r.problems = history.problems;
    r.filesRead = history.filesRead;
    // An invalid date leaves a null QDateTime, the open side. Valid dates widen to whole days, so
    // a reference ending 31 March takes in points up to that day's end.
    const QDateTime from = referenceFrom.isValid() ? referenceFrom.startOfDay() : QDateTime();
    const QDateTime to = referenceTo.isValid() ? referenceTo.endOfDay() : QDateTime();
    for (const auto &[key, points] : history.series)
        r.series.push_back({key, points, evaluateChart(points, from, to)});
    return r;
}

QByteArray reportCsv(const Report &report)
{
    QStringList lines;
    lines << QStringLiteral("record,method,block,detector,kind,standard,time,file,row,code,value,sigma,mean,"
                            "lower3,lower2,upper2,upper3,z,reference,rules");
    for (const SeriesReport &s : report.series) {
        const SeriesKey &k = s.key;
        // Reads the chart result with the same i, so evaluateChart must give one PointResult for
        // each point.
        for (size_t i = 0; i < s.points.size(); ++i) {
            const ChartPoint &p = s.points[i];
            const PointResult &q = s.chart.points[i];
            const double m = s.chart.mean, sd = q.sigma;
            QStringList f{QStringLiteral("series"), csvText(methodCaption(k.method)), QString::number(k.block),
                          csvText(detectorName(k.detector)),
                          k.kind == SeriesKind::Background ? QStringLiteral("background") : QStringLiteral("efficiency"),
                          k.standard, when(p.when), csvText(p.file), QString::number(p.row), p.code, num(p.value)};
            // Without a usable chart the seven statistic columns stay empty and the reason goes
            // into the rules column, which keeps the row at the header's 20 fields.
            if (s.chart.ok)
                f << num(sd) << num(m) << num(m - 3 * sd) << num(m - 2 * sd) << num(m + 2 * sd) << num(m + 3 * sd)
                  << num(q.z) << (q.reference ? QStringLiteral("1") : QStringLiteral("0")) << csvText(ruleNames(q.rules));
            else
                f << QString() << QString() << QString() << QString() << QString() << QString() << QString()
                  << (q.reference ? QStringLiteral("1") : QStringLiteral("0")) << csvText(s.chart.why);
            lines << f.join(u',');
        }
    }
    // Each section brings its own header line. Data rows carry their record kind as the first
    // field.
    lines << QStringLiteral("record,method,detector,time,file,row,code,cycles,mean,chi2,df,p,flag");
    for (const DispersionRow &d : report.dispersion)
        lines << QStringList{QStringLiteral("dispersion"), csvText(methodCaption(d.method)), csvText(detectorName(d.detector)),
                             when(d.when), csvText(d.file), QString::number(d.row), d.code,
                             QString::number(d.test.cycles), num(d.test.mean), num(d.test.chiSquare),
                             QString::number(d.test.degrees), num(d.test.pUpper), csvText(dispersionText(d.test.flag))}
                     .join(u',');
    lines << QStringLiteral("record,file,reason");
    for (const Problem &p : report.problems)
        lines << QStringList{QStringLiteral("unreadable"), csvText(p.file), csvText(p.reason)}.join(u',');
    // Every line ends in CR LF, the last one included.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

QString reportSummary(const Report &report)
{
    QStringList out;
    out << QStringLiteral("Souborů: %1, nečitelných: %2").arg(report.filesRead).arg(report.problems.size());
    for (const SeriesReport &s : report.series) {
        QString line = seriesTitle(s.key) + QStringLiteral(": %1 bodů").arg(s.points.size());
        if (s.chart.ok)
            line += QStringLiteral(", průměr %1 (z %2 bodů referenčního období), signálů %3")
                        .arg(num(s.chart.mean)).arg(s.chart.referencePoints).arg(s.chart.alarms());
        else
            line += QStringLiteral(", ") + s.chart.why;
        out << line;
        // Only points that broke at least one rule are listed, indented under their series line.
        for (size_t i = 0; i < s.points.size(); ++i)
            if (s.chart.points[i].rules)
                out << QStringLiteral("  %1 %2 řádek %3: %4 (z = %5): %6")
                           .arg(when(s.points[i].when), s.points[i].file).arg(s.points[i].row)
                           .arg(num(s.points[i].value), QString::number(s.chart.points[i].z, 'f', 2),
                                ruleNames(s.chart.points[i].rules));
    }
    // Unflagged dispersion rows are left out of the text, while the CSV lists each tested row.
    for (const DispersionRow &d : report.dispersion)
        if (d.test.flag != DispersionFlag::None)
            out << QStringLiteral("Rozptyl opakování: %1 %2 řádek %3 (%4): χ² = %5, %6 st. v., p = %7: %8")
                       .arg(when(d.when), d.file).arg(d.row).arg(d.code, num(d.test.chiSquare)).arg(d.test.degrees)
                       .arg(num(d.test.pUpper), dispersionText(d.test.flag));
    for (const Problem &p : report.problems)
        out << QStringLiteral("Nečitelný soubor %1: %2").arg(p.file, p.reason);
    return out.join(u'\n') + u'\n';
}

} // namespace orva::qa
