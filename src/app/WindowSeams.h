/*
 * Declares StatusBarSink, the StatusSink implementation that writes to a MainWindow.
 */
#pragma once
// The main window behind the StatusSink seam.
#include "MainWindow.h"
#include "Seams.h"
#include <QPointer>

namespace orva {

class StatusBarSink : public StatusSink {
public:
    explicit StatusBarSink(MainWindow *w) : w_(w) {}
    void setStatusText(const QString &text) override;
    QString statusText() const override;
    void showLinkIndicators(bool linkUpVisible, bool noLinkVisible) override;
    void setProgressRange(int minimum, int maximum) override;
    void setProgressValue(int value) override;
    void setProgressVisible(bool visible) override;
    void showPowerPanels(bool mainsVisible, bool batteryVisible) override;
    void setCaption(const QString &caption) override;
    void setBusyCursor(bool busy) override;

private:
    // Becomes null when the window is destroyed, which is what lets every method test it before
    // use.
    QPointer<MainWindow> w_;
    // Counts the override cursors this sink has pushed and not yet restored; it never goes below
    // zero.
    int busy_ = 0;
};

} // namespace orva
