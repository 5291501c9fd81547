#pragma once
// Production clock and event pump.
#include "Seams.h"

namespace orva {

class SystemClock : public Clock {
public:
    double secondsSinceMidnight() const override;
    QDateTime now() const override;
};

// Arriving serial bytes and user input wake the loop at once; the tick only bounds how long a
// wait goes without looking at the clock. 50 ms keeps an idle wait well under 1 % of a core.
class QtEventPump : public EventPump {
public:
    explicit QtEventPump(int tickMs = 50) : tickMs_(tickMs) {}
    void poll() override;
    void pause(int milliseconds) override;

private:
    int tickMs_;
};

} // namespace orva
