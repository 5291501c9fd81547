#include "ConfigFile.h"
#include "Link.h"

namespace orva {

LockOutcome configurePort(AppContext &ctx, int inputBufferSize)
{
    AppState &s = ctx.state;
    if (s.cfg.portSettings.isEmpty())
        s.cfg.portSettings = QStringLiteral("9600,O,8,1");
    if (s.cfg.portNumber < 1) {
        s.linkUp = false;
        return {};
    }
    ctx.port->setSettings(s.cfg.portSettings);
    ctx.port->setInputBufferSize(inputBufferSize);
    ctx.port->setPortNumber(s.cfg.portNumber);
    const LockOutcome claim = ctx.port->claimDevice();
    s.linkUp = !claim.refused();
    return claim;
}

void applyPortChoice(AppContext &ctx, int portNumber, const QString &settings)
{
    AppState &s = ctx.state;
    // The old device is let go first, whatever happens next.
    ctx.port->close();
    s.cfg.portNumber = int16_t(portNumber);
    s.cfg.portSettings = settings;
    ctx.port->setSettings(settings);
    ctx.port->setPortNumber(portNumber);   // the device used so far is let go when it changes
    LockOutcome claim;
    if (portNumber > 0) {
        claim = ctx.port->claimDevice();
        if (claim.refused()) {
            s.linkUp = false;
            ctx.status->showLinkIndicators(false, true);
            ctx.dialogs->message(deviceRefusedText(portNumber, ctx.settings.portDevice(portNumber), claim),
                                 QStringLiteral("ORVA"), MsgIcon::Error);
        }
    }
    writeConfig(ctx);
    if (claim.refused())
        return;
    // A stop or a missing answer on the old line must not keep the new one dead: the link test
    // runs on the new port (opening it), and the indicators and the status follow it.
    freshCommandStart(s);
    LinkRefresh(ctx);
    if (claim.result == LockResult::TakenOver)
        ctx.status->setStatusText(deviceTakenOverText(portNumber, ctx.settings.portDevice(portNumber), claim.holder));
}

void choosePort(AppContext &ctx)
{
    // The dialog's OK applies the choice and tests the link on the new port (applyPortChoice).
    ctx.services.showPortDialog();
}

} // namespace orva
