#pragma once
// The plot of the spectrum window: black background, up to five spectra as points with small
// circles, the grid, the corner label, the x labels, the integral window and the cursor line.
#include "SpectrumDisplay.h"
#include <QWidget>

namespace orva {

class SpectrumPlotWidget : public QWidget {
    Q_OBJECT
public:
    explicit SpectrumPlotWidget(QWidget *parent = nullptr);

    // Colours of "sp 1" .. "sp 5": light green, light cyan, light magenta, yellow, white.
    static QColor spectrumColour(int k);

    // The spectra stay owned by the caller.
    void setSpectra(const Spectra *spectra);
    void setDrawn(const SpectrumFlags &drawn);
    void setChannels(int channels);
    void setScale(SpectrumScale scale);
    void setCursorChannel(int channel);
    void setIntegralWindow(IntegralBounds window);

    // The channel under an x position of the widget (1 .. channels).
    int channelAt(int x) const;
    // Where the spectra are drawn, inside the widget.
    QRect plotArea() const;
    QSize sizeHint() const override { return {760, 400}; }
    QSize minimumSizeHint() const override { return {320, 180}; }

signals:
    void cursorMoved(int channel);   // the mouse is over a channel
    void cursorStep(int step);       // arrow keys: ±1, with Ctrl ±100

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    double xOf(double channel) const;
    const Spectra *spectra_ = nullptr;
    SpectrumFlags drawn_{true, false, false, false, false};
    int channels_ = SpectrumChannels;
    SpectrumScale scale_ = SpectrumScale::Linear;
    int cursor_ = 1;
    IntegralBounds window_;
};

} // namespace orva
