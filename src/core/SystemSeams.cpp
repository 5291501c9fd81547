#include "SystemSeams.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTime>
#include <QTimer>

namespace orva {

double SystemClock::secondsSinceMidnight() const
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

void QtEventPump::poll()
{
    if (!QCoreApplication::instance()) {
        QThread::msleep(tickMs_);
        return;
    }
    // Run what is pending, then sleep until the next event or one tick: a wait loop built on
    // poll() never spins a core.
    QEventLoop loop;
    QTimer::singleShot(tickMs_, &loop, &QEventLoop::quit);
    loop.processEvents(QEventLoop::AllEvents);
    loop.processEvents(QEventLoop::WaitForMoreEvents);
}

void QtEventPump::pause(int milliseconds)
{
    if (milliseconds > 0)
        QThread::msleep(milliseconds);
}

} // namespace orva
