/*
 * Writes the quality-control report as a landscape A4 PDF. A title page carries the period,
 * limits, rules and summary, then each series gets a page with its chart and signalling points,
 * and a last page lists flagged dispersion tests and unreadable files. TextFlow holds the one
 * vertical position that all text shares, and drawChart reuses makeControlChart. Everything is
 * drawn into a scratch file first, and its bytes are then written to the target path.
 */
#include "QcPdf.h"
#include "ControlChartView.h"
#include "Files.h"
#include <QGraphicsScene>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <memory>

namespace orva::qa {

namespace {

QString dateText(const QDate &d)
{
    // An invalid date stands for an open end of the period.
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("bez omezení");
}

QString when(const QDateTime &t)
{
    return t.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
}

// Lines of text down the page; a new page when the next line does not fit.
class TextFlow {
public:
    TextFlow(QPainter &p, QPdfWriter &w) : p_(p), w_(w) { top(); }
    void line(const QString &text, bool bold = false)
    {
        QFont f = p_.font();
        f.setBold(bold);
        p_.setFont(f);
        const QRect page = p_.viewport();
        // The height is measured with the same width and wrapping used for drawing. A line that
        // would pass the page bottom starts a new page.
        const QRect box = p_.boundingRect(QRect(0, y_, page.width(), page.height()), Qt::TextWordWrap, text);
        if (y_ + box.height() > page.height()) {
            w_.newPage();
            top();
        }
        p_.drawText(QRect(0, y_, page.width(), box.height()), Qt::TextWordWrap, text);
        y_ += box.height();
    }
    // Adds half a line of the current font.
    void gap() { y_ += p_.fontMetrics().height() / 2; }
    int y() const { return y_; }
    void moveTo(int y) { y_ = y; }
    void top() { y_ = 0; }

private:
    QPainter &p_;
    QPdfWriter &w_;
    int y_ = 0;
};

void drawChart(QPainter &painter, const SeriesReport &s, const QRect &target)
{
    std::unique_ptr<QChart> chart(makeControlChart(s));
    QGraphicsScene scene;
    scene.addItem(chart.get());
    // Laid out at screen size and scaled onto the page, so that fonts keep their proportions.
    const QSizeF size(1000, 1000.0 * target.height() / target.width());
    chart->resize(size);
    scene.setSceneRect(QRectF(QPointF(0, 0), size));
    scene.render(&painter, target, scene.sceneRect());
    // The scene is destroyed before the unique_ptr and would delete its items. Removing the chart
    // first leaves deleting it to the unique_ptr alone.
    scene.removeItem(chart.get());
}

} // namespace

bool writeReportPdf(const QString &path, const Report &report, QString *error)
{
    // error may be null. Every failure returns false, with its reason in *error when error is
    // given.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        if (error)
            *error = scratch.errorString();
        return false;
    }
    const QString drawn = scratch.filePath(QStringLiteral("qc.pdf"));
    {
        QPdfWriter writer(drawn);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(12, 12, 12, 12)));
        writer.setResolution(300);
        writer.setTitle(QStringLiteral("Kontrola kvality"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            if (error)
                *error = QStringLiteral("PDF nelze vytvořit.");
            return false;
        }
        QFont font = painter.font();
        font.setPointSizeF(9);
        painter.setFont(font);
        TextFlow text(painter, writer);
        text.line(QStringLiteral("Kontrola kvality – pozadí a účinnost"), true);
        text.line(QStringLiteral("Období: %1 – %2; referenční období: %3 – %4")
                      .arg(dateText(report.options.from), dateText(report.options.to), dateText(report.referenceFrom),
                           dateText(report.referenceTo)));
        text.line(QStringLiteral("Meze: průměr referenčního období ± 2σ (varovná) a ± 3σ (akční), σ z Poissonova "
                                 "rozdělení impulzů každého bodu. Pravidla: bod mimo 3σ; 2 ze 3 po sobě mimo 2σ na "
                                 "jedné straně; 7 po sobě na jedné straně; CUSUM (k = 0,5σ, h = 5σ)."));
        text.gap();
        for (const QString &l : reportSummary(report).split(u'\n', Qt::SkipEmptyParts))
            text.line(l);

        for (const SeriesReport &s : report.series) {
            writer.newPage();
            const QRect page = painter.viewport();
            // The chart fills the top two thirds of the page, and text starts one line below it.
            const QRect chartArea(0, 0, page.width(), page.height() * 2 / 3);
            drawChart(painter, s, chartArea);
            text.moveTo(chartArea.bottom() + painter.fontMetrics().height());
            // A chart that could not be evaluated is followed only by its reason.
            if (!s.chart.ok) {
                text.line(s.chart.why);
                continue;
            }
            text.line(QStringLiteral("Průměr %1 z %2 bodů referenčního období; signálů: %3")
                          .arg(QString::number(s.chart.mean, 'g', 5)).arg(s.chart.referencePoints).arg(s.chart.alarms()));
            for (size_t i = 0; i < s.points.size(); ++i)
                if (s.chart.points[i].rules)
                    text.line(QStringLiteral("%1  %2 řádek %3  hodnota %4  z = %5  %6")
                                  .arg(when(s.points[i].when), s.points[i].file).arg(s.points[i].row)
                                  .arg(QString::number(s.points[i].value, 'g', 5),
                                       QString::number(s.chart.points[i].z, 'f', 2), ruleNames(s.chart.points[i].rules)));
        }
        // This page appears only when there are dispersion tests or problems. It lists only the
        // flagged rows but counts every tested one.
        if (!report.dispersion.empty() || !report.problems.empty()) {
            writer.newPage();
            text.top();
            text.line(QStringLiteral("Rozptyl opakovaných měření (χ² impulzů cyklů proti jejich průměru)"), true);
            int flagged = 0;
            for (const DispersionRow &d : report.dispersion)
                if (d.test.flag != DispersionFlag::None) {
                    ++flagged;
                    text.line(QStringLiteral("%1  %2 řádek %3 (%4): χ² = %5, %6 st. v., p = %7 – %8")
                                  .arg(when(d.when), d.file).arg(d.row).arg(d.code, QString::number(d.test.chiSquare, 'g', 4))
                                  .arg(d.test.degrees).arg(QString::number(d.test.pUpper, 'g', 3), dispersionText(d.test.flag)));
                }
            text.line(QStringLiteral("Testováno řádků: %1, označeno: %2").arg(report.dispersion.size()).arg(flagged));
            text.gap();
            text.line(QStringLiteral("Nečitelné soubory"), true);
            if (report.problems.empty())
                text.line(QStringLiteral("žádné"));
            for (const Problem &p : report.problems)
                text.line(p.file + QStringLiteral(": ") + p.reason);
        }
        painter.end();
    }
    QByteArray bytes;
    QString why;
    // The scratch file is read back up to kMaxScratchOutputBytes and written to the target. A
    // failure in either step reports its reason.
    if (!readWholeFile(drawn, kMaxScratchOutputBytes, bytes, &why) || !writeFileAtomically(path, bytes, &why)) {
        if (error)
            *error = why;
        return false;
    }
    return true;
}

} // namespace orva::qa
