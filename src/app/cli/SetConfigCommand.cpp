// orva-cz set-config [--home DIR] Name=value...: changes AUTOMAT.CFG fields by the names show-config
// prints, with the rules of the configuration dialogs; all or nothing.
#include "Cli.h"
#include "ConfigEdit.h"
#include "ConfigFile.h"
#include "Protocol.h"
#include <cstdio>

namespace {

// The settings text as the port dialog would compose it from its lists; empty when one of the
// four parts is not on its list.
QString portSettingsFromLists(const QString &text)
{
    const QStringList parts = text.trimmed().split(u',');
    if (parts.size() != 4)
        return {};
    const QString parity = parts[1].trimmed();
    const QString speed = parts[0].trimmed(), data = parts[2].trimmed(), stop = parts[3].trimmed();
    if (parity.size() != 1 || orva::portdialog::parityIndexOf(parity[0]) < 0 || !orva::portdialog::speedItems().contains(speed)
        || !orva::portdialog::dataBitItems().contains(data) || !orva::portdialog::stopBitItems().contains(stop))
        return {};
    return orva::portdialog::composeSettings(speed, parity[0], data, stop);
}

int run(const QStringList &argsIn)
{
    QStringList args = argsIn;
    orva::AppContext ctx;
    ctx.home = orva::resolveHome(orva::takeHomeOption(args));
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: orva-cz set-config [--home DIR] Name=value...\n");
        return 2;
    }
    ctx.settings.load(ctx.path(QStringLiteral("ORVA-CZ.INI")));
    if (!orva::readConfigHeadless(ctx))
        return 2;

    orva::AutomatConfig cfg = ctx.state.cfg;
    QStringList errors, changed;
    for (const QString &arg : args) {
        const qsizetype eq = arg.indexOf(u'=');
        if (eq <= 0) {
            errors << QStringLiteral("not Name=value: ") + arg;
            continue;
        }
        const QString name = arg.left(eq);
        QString value = arg.mid(eq + 1);
        changed << name;
        if (name == QLatin1String("PortSettings")) {
            value = portSettingsFromLists(value);
            if (value.isEmpty()) {
                errors << QStringLiteral("PortSettings takes speed,parity,data bits,stop bits as the port dialog offers them");
                continue;
            }
        }
        const QString error = orva::setConfigField(cfg, name, value);
        if (!error.isEmpty())
            errors << error;
    }
    if (errors.isEmpty())
        if (const QString order = orva::configPairProblem(cfg, changed); !order.isEmpty())
            errors << order;
    if (!errors.isEmpty()) {
        for (const QString &e : errors)
            std::fprintf(stderr, "error: %s\n", e.toUtf8().constData());
        std::fprintf(stderr, "nothing written\n");
        return 2;
    }

    ctx.state.cfg = cfg;
    const orva::ConfigResult written = orva::writeConfig(ctx);
    if (!written.ok()) {
        std::fprintf(stderr, "error: %s\n", written.message.toUtf8().constData());
        return 1;
    }
    return 0;
}

orva::CliRegistrar reg("set-config", &run);

} // namespace
