#pragma once
// "Ukončení programu": the countdown after a power failure. Nobody can close it; it ends the
// program when the count runs out.
#include "PowerWatch.h"
#include <QTimer>
#include <QWidget>

class QLabel;

namespace orva {

class ShutdownCountdownWindow : public QWidget {
    Q_OBJECT
public:
    explicit ShutdownCountdownWindow(AppContext &ctx, QWidget *parent = nullptr);
    void start();   // centred, on top, the first second shown at once
    void tick();    // one second
    QString text() const;
    bool ended() const { return countdown_.ended(); }

protected:
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    ShutdownCountdown countdown_;
    QLabel *label_;
    QTimer timer_;
};

} // namespace orva
