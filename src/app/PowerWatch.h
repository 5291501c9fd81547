#pragma once
// The power-failure watch: the long timer runs while the computer is on battery; when it fires,
// the run stops, the failure goes into the communication log and a countdown ends the program.
#include "AppContext.h"
#include "LongTimer.h"
#include <functional>

namespace orva {

// The light red of a row measured on battery.
inline constexpr int32_t BatteryRowColour = 255 | (155 << 8) | (155 << 16);

class PowerWatch {
public:
    PowerWatch(AppContext &ctx, LongTimer &timer);

    // Fills the power slots of ctx.services and connects the long timer's event.
    void install();

    // At every poll of a wait: only a change may touch the timer (setting it restarts it).
    void setLongTimerEnabled(bool on);
    // UpsTick: colours the current row of the current method window while on battery during a
    // run, and keeps the long timer running exactly while on battery.
    void upsTick();
    // PowerFailure: the long timer fired.
    void powerFailure();

    // What the windows do about it.
    std::function<void()> closeConfigurationDialog;
    std::function<void()> showCountdown;

private:
    AppContext &ctx_;
    LongTimer &timer_;
    bool failed_ = false;
};

// The line PowerFailure appends to the communication log (with its line end).
QString powerFailureLogLine(const QDateTime &when);

// ShutdownCountdown: one tick a second shows the seconds left; when the count falls below 0
// the measurement is stopped, the planchet put back, both voltages taken down to 10 V and the
// program ended (no question, no AUTOMAT.CFG written). The end waits while a command is still on
// the line.
class ShutdownCountdown {
public:
    explicit ShutdownCountdown(AppContext &ctx) : ctx_(ctx) {}
    // The text to show now; ends the program on the tick the count falls below 0.
    QString tick();
    bool ended() const { return ended_; }

private:
    void end();
    AppContext &ctx_;
    bool ended_ = false;
};

QString countdownText(int seconds);

} // namespace orva
