/*
 * A Qt widget that draws up to five spectra as points over channels 1..channels_, with the
 * integral window band, a grid, the cursor line and axis labels. It does not own the spectra:
 * setSpectra keeps only a pointer, and null draws empty spectra. Each setter stores its value and
 * asks for a repaint. Mouse and arrow keys emit cursorMoved or cursorStep without moving the
 * cursor; the owner picks the channel and returns it through setCursorChannel. The scale, maximum
 * and labels come from SpectrumDisplay's functions.
 */
#include "SpectrumPlotWidget.h"
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace orva {

namespace {

// Entries 8, 10, 11, 13, 14, 15 of the standard 16-colour palette.
const QColor DarkGrey(0x80, 0x80, 0x80);
// Colour k belongs to spectrum k+1.
const QColor Colours[SpectrumCount] = {QColor(0x00, 0xFF, 0x00), QColor(0x00, 0xFF, 0xFF), QColor(0xFF, 0x00, 0xFF),
                                       QColor(0xFF, 0xFF, 0x00), QColor(0xFF, 0xFF, 0xFF)};
const QColor CursorColour(0xFF, 0x60, 0x60);
// Partly transparent, so the grid and points over the band stay visible.
const QColor WindowFill(0x30, 0x50, 0xA0, 90);
const QColor WindowEdge(0x70, 0x90, 0xE0);
const QColor LabelColour(0xC0, 0xC0, 0xC0);

} // namespace

SpectrumPlotWidget::SpectrumPlotWidget(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // paintEvent fills the whole rectangle black first, so Qt need not erase it beforehand.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// k is clamped: -1 gives the first colour and 9 the last.
QColor SpectrumPlotWidget::spectrumColour(int k) { return Colours[std::clamp(k, 0, SpectrumCount - 1)]; }

void SpectrumPlotWidget::setSpectra(const Spectra *spectra)
{
    // Only the pointer is kept: the array must outlive its use here or be replaced first.
    spectra_ = spectra;
    update();
}

void SpectrumPlotWidget::setDrawn(const SpectrumFlags &drawn)
{
    drawn_ = drawn;
    update();
}

void SpectrumPlotWidget::setChannels(int channels)
{
    // At least 2, since xOf divides by channels_ - 1.
    channels_ = std::clamp(channels, 2, SpectrumChannels);
    update();
}

void SpectrumPlotWidget::setScale(SpectrumScale scale)
{
    scale_ = scale;
    update();
}

void SpectrumPlotWidget::setCursorChannel(int channel)
{
    cursor_ = channel;
    update();
}

void SpectrumPlotWidget::setIntegralWindow(IntegralBounds window)
{
    window_ = window;
    update();
}

QRect SpectrumPlotWidget::plotArea() const
{
    // Leaves one text line plus 6 pixels below the plot for the x labels.
    const int labels = fontMetrics().height() + 6;
    return rect().adjusted(12, 6, -12, -labels);
}

double SpectrumPlotWidget::xOf(double channel) const
{
    const QRect a = plotArea();
    // Channel 1 maps to the left edge and channels_ to left + width - 1: with width 1024 and 1024
    // channels, channel c lies at left + c - 1.
    return a.left() + (channel - 1) * (a.width() - 1) / double(channels_ - 1);
}

int SpectrumPlotWidget::channelAt(int x) const
{
    const QRect a = plotArea();
    // The inverse of xOf, rounded and held in 1..channels_; max(1, ...) keeps a very narrow widget
    // from dividing by zero.
    const double c = 1 + (x - a.left()) * double(channels_ - 1) / std::max(1, a.width() - 1);
    return std::clamp(int(std::lround(c)), 1, channels_);
}

void SpectrumPlotWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    const QRect a = plotArea();
    const Spectra empty{};
    const Spectra &s = spectra_ ? *spectra_ : empty;
    const int32_t maximum = plotMaximum(s, drawn_, channels_);
    const double top = axisTop(maximum, scale_);
    // Larger values go up: 0 lies at the bottom and top at bottom - (height - 1).
    const auto yOf = [&](double v) { return a.bottom() - (top > 0 ? v / top : 0) * (a.height() - 1); };

    // Integral window behind everything else (not over the whole range, which says nothing).
    const int lower = std::max(1, window_.lower), upper = std::min(channels_, window_.upper);
    // The band is drawn only when the range is non-empty and narrower than all channels.
    if (lower <= upper && (lower > 1 || upper < channels_)) {
        const QRectF band(QPointF(xOf(lower), a.top()), QPointF(xOf(upper), a.bottom()));
        p.fillRect(band, WindowFill);
        p.setPen(QPen(WindowEdge, 1, Qt::DashLine));
        p.drawLine(band.topLeft(), band.bottomLeft());
        p.drawLine(band.topRight(), band.bottomRight());
    }

    p.setPen(QPen(DarkGrey, 1));
    for (int k = 0; k <= 5; ++k) {
        const double y = yOf(top * k / 5);
        p.drawLine(QPointF(a.left(), y), QPointF(a.right(), y));
        // Five equal channel steps from channel 1: with 1024 channels the first line lies at
        // channel 205.6.
        const double x = xOf(1 + (channels_ - 1) * k / 5.0);
        p.drawLine(QPointF(x, a.top()), QPointF(x, a.bottom()));
    }

    p.setRenderHint(QPainter::Antialiasing, true);
    // Drawn from the last spectrum to the first, so spectrum 1 lies on top.
    for (int k = SpectrumCount - 1; k >= 0; --k) {
        if (!drawn_[size_t(k)])
            continue;
        const QColor c = Colours[k];
        QPen point(c, 2);
        QPen circle(c, 1);
        for (int ch = 1; ch <= channels_; ++ch) {
            const QPointF at(xOf(ch), yOf(axisValue(s[size_t(k)][size_t(ch - 1)], top, scale_)));
            p.setPen(point);
            p.drawPoint(at);
            p.setPen(circle);
            p.drawEllipse(at, 2.0, 2.0);
        }
    }
    p.setRenderHint(QPainter::Antialiasing, false);

    // Cursor line with its channel, kept inside the plot.
    const double cx = std::clamp(xOf(cursor_), double(a.left()), double(a.right()));
    p.setPen(QPen(CursorColour, 1));
    p.drawLine(QPointF(cx, a.top()), QPointF(cx, a.bottom()));
    const QString tag = QString::number(cursor_);
    const int tw = fontMetrics().horizontalAdvance(tag) + 8;
    // The tag moves to the cursor's left when it would cross the right edge.
    const int tx = cx + tw + 2 > a.right() ? int(cx) - tw - 2 : int(cx) + 3;
    p.drawText(QRect(tx, a.top() + 2, tw, fontMetrics().height()), Qt::AlignCenter, tag);

    // The corner label on its own black patch, so that the cursor never runs through it.
    const QString corner = cornerLabel(scale_, maximum);
    const QRect cornerBox(a.left() + 4, a.top() + 3, fontMetrics().horizontalAdvance(corner) + 6, fontMetrics().height() + 2);
    p.fillRect(cornerBox, Qt::black);
    p.setPen(LabelColour);
    p.drawText(cornerBox, Qt::AlignCenter, corner);
    const int labelTop = a.bottom() + 3;
    for (int k = 0; k <= 5; ++k) {
        const int value = xAxisLabel(channels_, k);
        const QString text = QString::number(value);
        const int w = fontMetrics().horizontalAdvance(text) + 4;
        // Label 0 is placed at channel 1, and x is clamped so that each label stays inside the
        // widget.
        const int x = std::clamp(int(xOf(std::max(1, value))) - w / 2, 0, width() - w);
        p.drawText(QRect(x, labelTop, w, fontMetrics().height()), Qt::AlignCenter, text);
    }
}

void SpectrumPlotWidget::mouseMoveEvent(QMouseEvent *event)
{
    // Widened by one pixel, since a QRect's right and bottom lie one pixel inside its width and
    // height.
    if (plotArea().adjusted(0, 0, 1, 1).contains(event->position().toPoint()))
        emit cursorMoved(channelAt(event->position().toPoint().x()));
}

void SpectrumPlotWidget::mousePressEvent(QMouseEvent *event)
{
    setFocus();
    // A click places the cursor as a move over the plot does.
    mouseMoveEvent(event);
}

void SpectrumPlotWidget::keyPressEvent(QKeyEvent *event)
{
    // Ctrl moves 100 channels; keys other than Left and Right go on to QWidget.
    const int step = event->modifiers() & Qt::ControlModifier ? 100 : 1;
    if (event->key() == Qt::Key_Left)
        emit cursorStep(-step);
    else if (event->key() == Qt::Key_Right)
        emit cursorStep(step);
    else
        QWidget::keyPressEvent(event);
}

} // namespace orva
