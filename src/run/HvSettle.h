#pragma once
// The ten-minute settling of a proportional detector's high voltage: the countdown the wait window
// shows, and the wait itself.
#include <QString>

namespace orva {

class AppContext;

// One tick every 143 ms; seven ticks make a second of the countdown.
class HvSettleCountdown {
public:
    static constexpr int TickMs = 143;
    // From "1 s" to ten minutes, seven ticks a second.
    static constexpr double totalSeconds() { return (10 * 60 - 1) * 7 * TickMs / 1000.0; }
    void tick();
    int frame() const { return frame_; }       // animation picture shown last (0..6)
    int seconds() const { return seconds_; }
    bool finished() const { return finished_; }
    QString label() const { return label_; }

private:
    int frame_ = 0;
    int seconds_ = 1;
    bool finished_ = false;
    QString label_ = QStringLiteral("Zbývá ");
};

enum class SettleEnd {
    Settled,   // the wait ran out, or the operator cut it short ("Zrušit čekání")
    Stopped,   // a stop request ended it: the run ends
};

// Shows the modal wait window (a services slot); without a window the wait of the same length runs
// on the clock, letting events through and ending early on a stop request.
SettleEnd HvSettleWait(AppContext &ctx);

} // namespace orva
