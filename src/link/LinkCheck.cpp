/*
 * Tests the instrument link, reports a lost device, keeps the communication log and checks mains
 * power. LinkCheck drives the probe through the port, waiting through waitUntil and writing its
 * progress and result into AppState and the status text. LinkRefresh wraps it with the link
 * indicators. When the port is open but its device went away, LinkCheck hands over to
 * reportLostDevice, which closes the port, marks the link down and tells the user.
 */
#include "Link.h"
#include "TextCodec.h"
#include "Waits.h"
#include <QFile>

namespace orva {

bool powerCheckWithTimer(AppContext &ctx)
{
    // The long timer runs only off mains, and the two panels always show opposite states.
    const bool mains = ctx.power->onMains();
    ctx.status->showPowerPanels(mains, !mains);
    ctx.services.setLongTimerEnabled(!mains);
    return mains;
}

void appendCommLog(AppContext &ctx, LogDirection dir, const QString &body)
{
    // The file is opened and appended to for each line and closed again when f goes out of scope;
    // the text goes out in CP1250, and a file that cannot be opened is skipped.
    QFile f(commLogPath(ctx.state.resultFilePath, ctx.home));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;   // the log never stops a command
    f.write(toCp1250(commLogLine(dir, body, ctx.clock->now())));
}

void logFrame(AppContext &ctx, LogDirection dir, const QByteArray &bytes, CommandCode code)
{
    // An empty answer from the automaton is logged as the missing answer with the command's
    // number; anything else, including an empty frame sent to it, is logged as its byte values.
    if (bytes.isEmpty() && dir == LogDirection::FromAutomat)
        appendCommLog(ctx, dir, QStringLiteral("Nepřišla odpověď na příkaz č.:") + QString::number(int(code)));
    else
        appendCommLog(ctx, dir, commLogBytes(bytes));
}

bool deviceGone(AppContext &ctx)
{
    return ctx.port->isOpen() && ctx.port->error() == PortError::DeviceGone;
}

void reportLostDevice(AppContext &ctx)
{
    // Read before close(), while the port still carries the error.
    const QString why = ctx.port->errorText();
    if (ctx.port->isOpen())
        ctx.port->close();
    ctx.state.linkUp = false;
    ctx.status->showLinkIndicators(false, true);
    ctx.status->setStatusText(QStringLiteral("Spojení s automatem přerušeno !"));
    ctx.dialogs->notice(QStringLiteral("Spojení s automatem ORVA bylo přerušeno: sériový port Com %1 přestal být dostupný")
                                .arg(ctx.port->portNumber())
                            + (why.isEmpty() ? QString() : QStringLiteral(" (") + why + u')') + QStringLiteral(".\r")
                            + QStringLiteral("Zkontrolujte kabel a zapojení automatu."),
                        QStringLiteral("ORVA"), MsgIcon::Error);
}

bool LinkCheck(AppContext &ctx)
{
    AppState &s = ctx.state;
    const RunState before = s.runState;
    s.lastFrame = QByteArray(1, char(LinkProbeByte));
    auto status = [&](const QString &t) { ctx.status->setStatusText(t); };
    status(QStringLiteral("Kontrola komunikace (1)"));
    // Four attempts (i = 0..3); a port closed by the attempt before is opened again here.
    for (int i = 0; i <= 3; ++i) {
        if (!ctx.port->isOpen())
            ctx.port->open();
        if (ctx.port->isOpen())
            ctx.port->write(s.lastFrame);
        const bool timedOut = waitUntil(ctx, 1, [&] {
            return ctx.port->isOpen() && (ctx.port->bytesWaiting() > 0 || deviceGone(ctx));
        }) == WaitEnd::TimedOut;
        // A stop requested during the wait ends the test and leaves LinkUp as it was.
        if (s.runState == RunState::Stopped)
            return false;
        // A vanished device ends the test at once, unless bytes still wait to be read.
        if (deviceGone(ctx) && ctx.port->bytesWaiting() == 0) {
            reportLostDevice(ctx);
            s.runState = RunState::Idle;
            return false;
        }
        s.receiveBuffer = ctx.port->isOpen() ? ctx.port->readAll() : QByteArray();
        // Only a single byte equal to the probe counts; extra bytes, or a byte that came after the
        // wait timed out, lead to the next attempt.
        if (!timedOut && s.receiveBuffer.size() == 1 && uint8_t(s.receiveBuffer[0]) == LinkProbeByte) {
            // A retry marked the run as measuring; a link that answers leaves it as it was.
            s.runState = before;
            s.linkUp = true;
            status(QStringLiteral("Přišla odpověď."));
            return true;
        }
        // Between attempts the status counts on (2, 3, 4) and the port is closed; after the fourth
        // attempt it is left as it is.
        if (i < 3) {
            status(QStringLiteral("Kontrola komunikace (") + QString::number(i + 2) + u')');
            s.runState = RunState::Measuring;
            if (ctx.port->isOpen())
                ctx.port->close();
        }
    }
    status(QStringLiteral("Nepřišla odpověď !"));
    s.linkUp = false;
    s.runState = RunState::Idle;
    return false;
}

void LinkRefresh(AppContext &ctx)
{
    AppState &s = ctx.state;
    // Port 0 is demonstration mode: no test is run and the link is shown as down.
    if (s.cfg.portNumber > 0) {
        const bool up = LinkCheck(ctx);
        s.linkUp = up;
        ctx.status->setStatusText(up ? QStringLiteral("Komunikace navázána !") : QStringLiteral("Komunikace nenavázána !"));
        ctx.status->showLinkIndicators(up, !up);
        return;
    }
    ctx.status->showLinkIndicators(false, true);
    s.linkUp = false;
}

} // namespace orva
