#pragma once
// "Ustalování VN na proporcionálním detektoru": a modal ten-minute wait the operator may cut short.
#include "HvSettle.h"
#include <QDialog>

class QLabel;
class QTimer;

namespace orva {

class HvSettleWaitDialog : public QDialog {
    Q_OBJECT
public:
    explicit HvSettleWaitDialog(QWidget *parent = nullptr);
    const HvSettleCountdown &countdown() const { return countdown_; }
    QLabel *minutesLabel() const { return minutes_; }
    void tick();   // one timer step (public for tests)

private:
    HvSettleCountdown countdown_;
    QLabel *minutes_ = nullptr;
    QLabel *picture_ = nullptr;
    QTimer *timer_ = nullptr;
};

// Installs the dialog as the settle wait of the series run.
class AppContext;
void installHvSettleWaitDialog(AppContext &ctx, QWidget *parent);

} // namespace orva
