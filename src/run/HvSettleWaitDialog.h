#pragma once
// "Ustalování VN na proporcionálním detektoru": a modal ten-minute wait the operator may cut short.
// The wait that shows it moves the countdown on with the clock.
#include "HvSettle.h"
#include <QDialog>

class QLabel;

namespace orva {

class HvSettleWaitDialog : public QDialog {
    Q_OBJECT
public:
    explicit HvSettleWaitDialog(QWidget *parent = nullptr);
    const HvSettleCountdown &countdown() const { return countdown_; }
    QLabel *minutesLabel() const { return minutes_; }
    void tick();   // one countdown step; the last one accepts the dialog
    // Catches up with 'seconds' since the window appeared: one step per tick time passed.
    void showElapsed(double seconds);

private:
    HvSettleCountdown countdown_;
    long long ticks_ = 0;
    QLabel *minutes_ = nullptr;
    QLabel *picture_ = nullptr;
};

// Installs the dialog as the settle wait of the series run.
class AppContext;
void installHvSettleWaitDialog(AppContext &ctx, QWidget *parent);

} // namespace orva
