#include "CountStep.h"
#include "DataBlock.h"
#include "Link.h"
#include "Waits.h"

namespace orva {
namespace {

void menuAfterFailure(AppContext &ctx)
{
    ctx.services.applyMenuState(ctx.state.cfg.detector != 0 ? MenuMode::Ready : MenuMode::NoDetector);
}

} // namespace

bool DecodeMechanicsStatus(AppContext &ctx, uint8_t status)
{
    AppState &s = ctx.state;
    const QString faults = mechanicsFaultText(status);
    if (faults.isEmpty()) {
        ctx.status->setStatusText(QStringLiteral("Automat je připraven."));
        return false;
    }
    // A planchet missing on its own only marks the row; every other fault stops the run.
    if (mechanicsBits(status) != QLatin1String("01000000")) {
        ctx.dialogs->notice(QStringLiteral("Nastala chyba mechaniky :") + faults + QStringLiteral("\r\r")
                                + QStringLiteral(" Měření bylo přerušeno ! "),
                            QStringLiteral("Kritická chyba..."), MsgIcon::Error);
        if (s.runState == RunState::Measuring)
            StopMeasurement(ctx);
        s.runState = RunState::Stopped;
    }
    return true;
}

bool DetectDetector(AppContext &ctx)
{
    AppState &s = ctx.state;
    // A detection is a fresh start: a stop left by an earlier attempt would make the link test
    // give up at once, and the second attempt of the start-up could never succeed.
    s.runState = RunState::Idle;
    const int16_t saved = s.measureTime;
    s.measureTime = 1;
    AutomatCommandValue(ctx, CommandCode::MeasureTime, s.measureTime);
    if (s.runState != RunState::Stopped) {
        s.runState = RunState::Idle;
        AutomatCommand(ctx, CommandCode::Start);
    }
    if (s.runState != RunState::Stopped) {
        BusyWait(ctx, 0.25);
        s.runState = RunState::Idle;
        // Without a block it could decode the detection has found nothing.
        if (!ParseDataBlock(ctx, AutomatCommand(ctx, CommandCode::Transfer).answer))
            s.runState = RunState::Stopped;
    }
    s.measureTime = saved;   // on failure too, so that a second attempt keeps the caller's time
    if (s.runState != RunState::Stopped)
        return true;
    menuAfterFailure(ctx);
    return false;
}

CountOutcome ShortCountMeasurement(AppContext &ctx)
{
    AppState &s = ctx.state;
    CountSteps steps;
    steps.seconds = int16_t(s.requestedTime);   // cut to 16 bits
    steps.afterTime = 0;
    steps.start = CommandCode::StartQuiet;
    const CountOutcome out = CountOnce(ctx, steps);
    if (out.counted()) {
        s.measureTime = 0;
        return out;
    }
    menuAfterFailure(ctx);
    return out;
}

void StopMeasurement(AppContext &ctx)
{
    AppState &s = ctx.state;
    if (s.cfg.portNumber == 0) {
        s.runState = RunState::Stopped;
        ctx.services.applyMenuState(MenuMode::Ready);
        return;
    }
    SerialPort &port = *ctx.port;
    if (!port.isOpen())
        port.open();
    // A port that cannot be opened, or whose device went away, carries no stop: the link is down,
    // and waiting for an answer would only stall the end of the run.
    if (!port.isOpen() || deviceGone(ctx)) {
        if (port.isOpen())
            port.close();
        s.linkUp = false;
        ctx.status->showLinkIndicators(false, true);
        ctx.status->setStatusText(QStringLiteral("Nepřišla odpověď na příkaz STOP."));
        s.runState = RunState::Stopped;
        return;
    }
    s.linkUp = true;
    ctx.status->showLinkIndicators(true, false);
    ctx.status->setStatusText(QStringLiteral("Stop měření"));
    const QByteArray frame = buildFrame(CommandCode::Stop, 0, 0);
    if (port.isOpen())
        port.write(frame);
    logFrame(ctx, LogDirection::ToAutomat, frame, CommandCode::Stop);
    // The answer to the stop is waited for even though the run is stopping.
    WaitRules rules;
    rules.endsOnStop = false;
    waitUntil(ctx, 3, [&] { return port.isOpen() && port.bytesWaiting() > 0; }, rules);
    s.receiveBuffer = port.isOpen() ? port.readAll() : QByteArray();
    if (!s.receiveBuffer.isEmpty()) {
        ctx.status->setStatusText(QStringLiteral("Přišla odpověď - stav STOP."));
        ctx.status->setBusyCursor(false);
        s.runState = RunState::Stopped;
        menuAfterFailure(ctx);
    } else {
        ctx.status->setStatusText(QStringLiteral("Nepřišla odpověď na příkaz STOP."));
        s.runState = RunState::Stopped;
    }
}

} // namespace orva
