#pragma once
// Production clock and event pump.
#include "Seams.h"

namespace orva {

class SystemClock : public Clock {
public:
    double secondsSinceMidnight() const override;
    QDateTime now() const override;
};

class QtEventPump : public EventPump {
public:
    explicit QtEventPump(int tickMs = 10) : tickMs_(tickMs) {}
    void poll() override;
    void pause(int milliseconds) override;

private:
    int tickMs_;
};

} // namespace orva
