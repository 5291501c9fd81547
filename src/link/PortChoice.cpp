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
    s.cfg.portNumber = int16_t(portNumber);
    s.cfg.portSettings = settings;
    ctx.port->close();
    ctx.port->setSettings(settings);
    ctx.port->setPortNumber(portNumber);   // the device used so far is let go when it changes
    if (portNumber > 0) {
        const LockOutcome claim = ctx.port->claimDevice();
        const QString device = ctx.settings.portDevice(portNumber);
        if (claim.refused()) {
            s.linkUp = false;
            ctx.dialogs->message(deviceRefusedText(portNumber, device, claim), QStringLiteral("ORVA"), MsgIcon::Error);
        } else {
            if (claim.result == LockResult::TakenOver)
                ctx.status->setStatusText(deviceTakenOverText(portNumber, device, claim.holder));
            ctx.port->open();
        }
    }
    writeConfig(ctx);
}

void choosePort(AppContext &ctx)
{
    const int port = ctx.state.cfg.portNumber;
    const QString settings = ctx.state.cfg.portSettings;
    ctx.services.showPortDialog();
    if (ctx.state.cfg.portNumber != port || ctx.state.cfg.portSettings != settings)
        LinkRefresh(ctx);
}

} // namespace orva
