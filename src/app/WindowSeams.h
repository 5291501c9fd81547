#pragma once
// The main window behind the StatusSink and RunHooks seams.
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
    QPointer<MainWindow> w_;
    int busy_ = 0;
};

// Forwards to the window of the current method (a plateau code counts as its method), through
// the slots markCurrentRow(int), lockButtons(bool), setCurrentCell(int,int,QString) and
// colourCurrentRow(int) that a method window offers.
class MethodWindowHooks : public RunHooks {
public:
    MethodWindowHooks(MainWindow *w, AppContext &ctx) : w_(w), ctx_(ctx) {}
    void markCurrentRow(int row) override;
    void lockButtons(bool locked) override;
    void setCurrentCell(int row, int column, const QString &text) override;
    void colourCurrentRow(int methodId, int32_t rgb) override;

private:
    QWidget *current() const;
    QPointer<MainWindow> w_;
    AppContext &ctx_;
};

} // namespace orva
