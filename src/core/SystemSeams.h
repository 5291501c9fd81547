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
// wait goes without looking at the clock. 20 ms keeps an idle wait under 1 % of a core and a
// series within 2 % of the time it needs (bench/).
class QtEventPump : public EventPump {
public:
    explicit QtEventPump(int tickMs = 20) : tickMs_(tickMs) {}
    void poll() override;
    void pause(int milliseconds) override;

private:
    int tickMs_;
};

} // namespace orva
