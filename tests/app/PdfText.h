#pragma once
// What a printed PDF says, page by page, through poppler's pdftotext.
#include <QMap>
#include <QRectF>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace orva::test {

inline QByteArray pdftotext(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    p.waitForFinished(20000);
    return p.readAllStandardOutput();
}

// The text of one page (from 1), in reading order.
inline QString pdfPageText(const QString &pdf, int page)
{
    const QString n = QString::number(page);
    return QString::fromUtf8(pdftotext({QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf, QStringLiteral("-")}));
}

// The top edge (points from the top of the page) of each word on one page.
inline QMap<QString, double> pdfWordTops(const QString &pdf, int page)
{
    const QString n = QString::number(page);
    const QString html = QString::fromUtf8(
        pdftotext({QStringLiteral("-bbox"), QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf, QStringLiteral("-")}));
    static const QRegularExpression word(QStringLiteral("<word xMin=\"[^\"]*\" yMin=\"([^\"]*)\"[^>]*>([^<]*)</word>"));
    QMap<QString, double> tops;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        tops.insert(m.captured(2), m.captured(1).toDouble());
    }
    return tops;
}

// The box (points from the page's top-left) of each word on one page; a word met twice keeps its last box.
inline QMap<QString, QRectF> pdfWordBoxes(const QString &pdf, int page)
{
    const QString n = QString::number(page);
    const QString html = QString::fromUtf8(
        pdftotext({QStringLiteral("-bbox"), QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf, QStringLiteral("-")}));
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([^\"]*)\" yMin=\"([^\"]*)\" xMax=\"([^\"]*)\" yMax=\"([^\"]*)\">([^<]*)</word>"));
    QMap<QString, QRectF> boxes;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        boxes.insert(m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                           QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())));
    }
    return boxes;
}

// The page's width in points.
inline double pdfPageWidth(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(20000);
    static const QRegularExpression size(QStringLiteral("Page size:\\s+([0-9.]+) x"));
    return size.match(QString::fromUtf8(p.readAllStandardOutput())).captured(1).toDouble();
}

inline int pdfPages(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(20000);
    static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    return pages.match(QString::fromUtf8(p.readAllStandardOutput())).captured(1).toInt();
}

} // namespace orva::test
