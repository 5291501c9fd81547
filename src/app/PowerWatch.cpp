#include "PowerWatch.h"
#include "HighVoltage.h"
#include "Link.h"
#include "Numbers.h"
#include "TextCodec.h"
#include "Waits.h"
#include <QFile>
#include <cstdlib>

namespace orva {

PowerWatch::PowerWatch(AppContext &ctx, LongTimer &timer) : ctx_(ctx), timer_(timer) {}

void PowerWatch::install()
{
    ctx_.services.setLongTimerEnabled = [this](bool on) { setLongTimerEnabled(on); };
    ctx_.services.upsTick = [this] { upsTick(); };
    QObject::connect(&timer_, &LongTimer::timeout, &timer_, [this] { powerFailure(); });
}

void PowerWatch::setLongTimerEnabled(bool on)
{
    if (failed_)
        return;
    if (timer_.isEnabled() != on)
        timer_.setEnabled(on);
}

void PowerWatch::upsTick()
{
    const bool mains = ctx_.power->onMains();
    // Only the row a series measures is coloured; a service count outside a series has none.
    if (!mains && ctx_.state.seriesRunning && ctx_.state.runState != RunState::Idle && timer_.isEnabled())
        if (const int window = windowOfCode(ctx_.state.cfg.currentMethod))
            ctx_.hooks->colourCurrentRow(window, BatteryRowColour);
    setLongTimerEnabled(!mains);
}

QString powerFailureLogLine(const QDateTime &when)
{
    return QStringLiteral("VÝPADEK NAPÁJENÍ ! ") + formatDateTime(when, QStringLiteral("mm-dd-yyyy")) + u' '
           + formatDateTime(when, QStringLiteral("hh:nn:ss")) + QStringLiteral(" \r\r\n");
}

void PowerWatch::powerFailure()
{
    // Once fired, the countdown runs to its end even if mains power returns; the timer stays off.
    if (failed_)
        return;
    failed_ = true;
    timer_.setEnabled(false);
    ctx_.state.runState = RunState::Stopped;
    QFile log(commLogPath(ctx_.state.resultFilePath, ctx_.home));
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write(toCp1250(powerFailureLogLine(ctx_.clock->now())));
    if (closeConfigurationDialog)
        closeConfigurationDialog();
    if (showCountdown)
        showCountdown();
}

QString countdownText(int seconds)
{
    const int n = std::abs(seconds);
    const QString unit = n == 1 ? QStringLiteral("sekundu") : n >= 2 && n <= 4 ? QStringLiteral("sekundy") : QStringLiteral("sekund");
    return QStringLiteral("Systém bude vypnut za ") + formatNumber(seconds, QStringLiteral("#0")) + u' ' + unit + u'.';
}

QString ShutdownCountdown::tick()
{
    AppState &s = ctx_.state;
    const QString text = countdownText(qMax<int>(s.countdownSeconds, 0));
    if (ended_)
        return text;
    if (s.countdownSeconds >= 0)
        --s.countdownSeconds;
    // A command still on the line (a run returning its planchet) finishes first.
    if (s.countdownSeconds < 0 && s.commandsRunning == 0)
        end();
    return text;
}

void ShutdownCountdown::end()
{
    ended_ = true;
    AppState &s = ctx_.state;
    if (s.runState == RunState::Measuring)
        StopMeasurement(ctx_);
    // The failure left RunState at 2, which would refuse the link test of the return.
    s.runState = RunState::Idle;
    AutomatCommand(ctx_, CommandCode::MovePlanchet, 0, 0);
    BusyWait(ctx_, 1);
    // The detector is not left at its working voltage on a supply that is running down.
    s.runState = RunState::Idle;
    voltagesDown(ctx_);
    ctx_.services.exitProgram();
}

} // namespace orva
