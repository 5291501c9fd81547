/*
 * The production clock reads the steady clock for intervals and the local time for time of day.
 * The event pump waits inside Qt's dispatcher, bounded by a single-shot timer that is created once
 * and reused. Without an application or dispatcher, the pump sleeps in short steps instead.
 */
#include "SystemSeams.h"
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <chrono>
#include <cmath>

namespace orva {

double SystemClock::monotonicSeconds() const
{
    // The steady clock never goes back, so differences of this value stay valid even when the wall
    // clock is set.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double SystemClock::secondsSinceMidnight() const
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

QtEventPump::QtEventPump() = default;
QtEventPump::~QtEventPump() = default;

void QtEventPump::runEvents(double maxSeconds)
{
    if (!QCoreApplication::instance() || !QAbstractEventDispatcher::instance()) {
        // Capped at 5 ms so the caller looks again soon; a zero or negative maxSeconds sleeps not
        // at all.
        sleep(std::min(maxSeconds, 0.005));
        return;
    }
    // Written this way so NaN also lands here and only runs pending events.
    if (!(maxSeconds > 0)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    if (!wake_) {
        // Its only purpose is to wake the dispatcher; nothing is connected to it.
        wake_ = std::make_unique<QTimer>();
        wake_->setSingleShot(true);
        wake_->setTimerType(Qt::PreciseTimer);
    }
    // Capped at one hour and rounded up, so 0.0004 s becomes 1 ms rather than a zero timeout.
    const double ms = std::ceil(std::min(maxSeconds, 3600.0) * 1000);
    wake_->start(std::chrono::milliseconds(qint64(ms)));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // Stopped so a timer still armed after an earlier wake-up cannot fire later.
    wake_->stop();
}

void QtEventPump::sleep(double seconds)
{
    if (seconds > 0)
        QThread::usleep(static_cast<unsigned long>(std::llround(seconds * 1e6)));
}

} // namespace orva
