#pragma once
// The start-up window: borderless, on top, centred.
#include "Version.h"
#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace orva {

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget *parent = nullptr);
    void showCentred();
    void setLowerText(const QString &text);
    // Start-up is over: the window goes at the next tick of its one-second timer.
    void setStartupDone() { done_ = true; }

private:
    QLabel *lower_;
    QTimer timer_;
    bool done_ = false;
};

} // namespace orva
