/*
 * Prints a method window's results on a paged device. printResultsTo turns the page to landscape
 * and begins a painter. It asks layoutOnDevice for the layout, which measures texts with
 * textTwipsOn and passes the page size in twips to layoutPrint. It then draws the caption and
 * hands the cells to PrintGrid. A refused start, page or end becomes the outcome's error.
 */
#include "PrintGrid.h"
#include <QPagedPaintDevice>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace orva {

namespace {

const QColor kLineColour(8, 0, 0);     // colour value 8
constexpr double kLineTwips = 5;       // a fine rule, about 0.1 mm
constexpr double kTwipsPerPoint = 20;

// Painter units are device pixels; fonts keep their point sizes on any resolution.
struct Twips {
    double x, y;   // device pixels per twip
    // 1440 twips per inch, so at 600 dpi one twip is about 0.417 pixels and a 1000-twip column
    // about 417 pixels.
    explicit Twips(const QPaintDevice &d) : x(d.logicalDpiX() / 1440.0), y(d.logicalDpiY() / 1440.0) {}
    QPointF operator()(const QPointF &p) const { return {p.x() * x, p.y() * y}; }
    QRectF operator()(const QRectF &r) const { return {r.x() * x, r.y() * y, r.width() * x, r.height() * y}; }
};

QFont fontOf(double points)
{
    QFont f;
    // A grid scaled down far still gets a usable font of at least 1 point.
    f.setPointSizeF(std::max(1.0, points));
    return f;
}

} // namespace

bool PrintGrid(QPainter &painter, QPagedPaintDevice &device, const PrintLayout &layout)
{
    const Twips px(device);
    painter.setPen(QPen(kLineColour, kLineTwips * px.x));
    painter.setBrush(Qt::NoBrush);
    painter.setFont(fontOf(layout.cellPoints));
    // One line of slack below the text box: a descender may reach the rule, it is not cut off.
    const double slack = layout.cellPoints * kTwipsPerPoint * px.y;
    int page = 0;
    for (const PrintedCell &cell : layout.cells) {
        // Cells come in page order, so a page is started for each page number reached; a refused
        // page stops drawing and reports false.
        while (page < cell.page) {
            if (!device.newPage())
                return false;
            ++page;
        }
        const QRectF r = px(cell.rect);
        // A hidden column's zero-width rectangle still leaves its vertical rule.
        if (r.width() > 0)
            painter.drawRect(r);
        else
            painter.drawLine(r.topLeft(), r.bottomLeft());
        // Hidden columns have no text and get no text drawn.
        if (cell.text.isEmpty() || cell.textBox.width() <= 0)
            continue;
        QRectF box = px(cell.textBox);
        box.setHeight(box.height() + slack);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, cell.text);
    }
    return true;
}

double textTwipsOn(const QPagedPaintDevice &device, const QString &text, double points)
{
    // The metrics only read the device's resolution.
    return QFontMetricsF(fontOf(points), const_cast<QPagedPaintDevice *>(&device)).horizontalAdvance(text)
           / Twips(device).x;
}

PrintLayout layoutOnDevice(const QPagedPaintDevice &device, const SampleTable &table, const PrintMargins &margins,
                           double gridFontPoints)
{
    const Twips px(device);
    const TextTwips textTwips = [&device](const QString &text, double points) { return textTwipsOn(device, text, points); };
    return layoutPrint(table, margins, gridFontPoints, PrintArea{device.width() / px.x, device.height() / px.y}, textTwips);
}

PrintOutcome printResultsTo(QPagedPaintDevice &device, const QString &caption, const SampleTable &table,
                            const PrintMargins &margins, double gridFontPoints)
{
    PrintOutcome out;
    device.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&device)) {
        out.error = QStringLiteral("Tiskárna nepřijala tiskovou úlohu.");
        return out;
    }
    const Twips px(device);
    const PrintLayout layout = layoutOnDevice(device, table, margins, gridFontPoints);
    // The caption keeps its 10 points unless the line would run off the paper.
    const double captionRoom = device.width() / px.x - layout.captionAt.x();
    const double captionWidth = textTwipsOn(device, caption, kCaptionPoints);
    // The size shrinks in proportion but not below 4 points: with 9000 twips of room for a
    // 12000-twip caption it gets 7.5 points; no room at all keeps 10.
    const double captionPoints =
        captionWidth > captionRoom && captionRoom > 0 ? std::max(4.0, kCaptionPoints * captionRoom / captionWidth) : kCaptionPoints;
    painter.setFont(fontOf(captionPoints));
    painter.setPen(Qt::black);
    const QPointF at = px(layout.captionAt);
    painter.drawText(QRectF(at, QSizeF(std::max(1.0, device.width() - at.x()), kCaptionPoints * 2 * kTwipsPerPoint * px.y)),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
    const bool complete = PrintGrid(painter, device, layout);
    // end() comes first so the painter is ended even when the grid stopped early.
    if (!painter.end() || !complete) {
        out.error = QStringLiteral("Tisk se nepodařilo dokončit.");
        return out;
    }
    out.printed = true;
    return out;
}

} // namespace orva
