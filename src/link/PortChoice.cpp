#include "ConfigFile.h"
#include "Link.h"

namespace orva {

void configurePort(AppContext &ctx, int inputBufferSize)
{
    AppState &s = ctx.state;
    if (s.cfg.portSettings.isEmpty())
        s.cfg.portSettings = QStringLiteral("9600,O,8,1");
    if (s.cfg.portNumber < 1) {
        s.linkUp = false;
        return;
    }
    ctx.port->setSettings(s.cfg.portSettings);
    ctx.port->setInputBufferSize(inputBufferSize);
    ctx.port->setPortNumber(s.cfg.portNumber);
    s.linkUp = true;
}

void applyPortChoice(AppContext &ctx, int portNumber, const QString &settings)
{
    AppState &s = ctx.state;
    // The old device is let go first, whatever happens next.
    ctx.port->close();
    s.cfg.portNumber = int16_t(portNumber);
    s.cfg.portSettings = settings;
    ctx.port->setSettings(settings);
    ctx.port->setPortNumber(portNumber);
    writeConfig(ctx);
    // A stop or a missing answer on the old line must not keep the new one dead: the link test
    // runs on the new port, and the indicators and the status follow it.
    freshCommandStart(s);
    LinkRefresh(ctx);
}

} // namespace orva
