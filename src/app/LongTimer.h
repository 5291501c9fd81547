#pragma once
// A periodic timer with an interval of a 32-bit number of milliseconds. Setting the interval or
// the enabled state stops it and, when enabled with a positive interval, starts it from zero.
#include <QObject>
#include <QTimer>

namespace orva {

class LongTimer : public QObject {
    Q_OBJECT
public:
    explicit LongTimer(QObject *parent = nullptr);
    qint64 interval() const { return interval_; }
    bool isEnabled() const { return enabled_; }
    void setInterval(qint64 milliseconds);
    void setEnabled(bool enabled);

signals:
    void timeout();

private:
    void restart();
    void tick();
    QTimer timer_;
    qint64 interval_ = 0;
    qint64 remaining_ = 0;
    bool enabled_ = false;
};

} // namespace orva
