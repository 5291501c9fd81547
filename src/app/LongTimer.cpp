/*
 * Runs a periodic timer whose interval can exceed QTimer's int range by chaining single-shot steps
 * of at most kMaxStep milliseconds, counting down remaining_ until a full interval has passed.
 */
#include "LongTimer.h"
#include <algorithm>

namespace orva {

namespace {
// QTimer takes an int; longer intervals run in steps.
constexpr qint64 kMaxStep = 0x7FFFFFFF;
}

LongTimer::LongTimer(QObject *parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::CoarseTimer);
    connect(&timer_, &QTimer::timeout, this, &LongTimer::tick);
}

void LongTimer::setInterval(qint64 milliseconds)
{
    interval_ = milliseconds;
    restart();
}

void LongTimer::setEnabled(bool enabled)
{
    enabled_ = enabled;
    restart();
}

void LongTimer::restart()
{
    timer_.stop();
    if (!enabled_ || interval_ <= 0)
        return;
    remaining_ = interval_;
    timer_.start(int(std::min(remaining_, kMaxStep)));
}

void LongTimer::tick()
{
    // E.g. 5,000,000,000 ms runs as steps of 2,147,483,647, 2,147,483,647 and 705,032,706 ms;
    // timeout comes only after the last.
    remaining_ -= std::min(remaining_, kMaxStep);
    if (remaining_ > 0) {
        timer_.start(int(std::min(remaining_, kMaxStep)));
        return;
    }
    // The next period starts before the signal, so a slot that calls setInterval or setEnabled
    // replaces it cleanly.
    remaining_ = interval_;
    timer_.start(int(std::min(remaining_, kMaxStep)));
    emit timeout();
}

} // namespace orva
