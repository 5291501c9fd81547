#pragma once
// Production clock and event pump.
#include "Seams.h"
#include <memory>

class QTimer;

namespace orva {

class SystemClock : public Clock {
public:
    double monotonicSeconds() const override;
    double secondsSinceMidnight() const override;
    QDateTime now() const override;
};

// Sleeps in the event dispatcher: arriving serial bytes, user input and timers wake it at once,
// otherwise it wakes when the time asked for is up. Without an application object nothing could
// wake it, so it then looks again every few milliseconds.
class QtEventPump : public EventPump {
public:
    QtEventPump();
    ~QtEventPump() override;
    void runEvents(double maxSeconds) override;
    void sleep(double seconds) override;

private:
    std::unique_ptr<QTimer> wake_;
};

} // namespace orva
