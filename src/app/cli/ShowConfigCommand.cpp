// orva-cz show-config [--home DIR]: AUTOMAT.CFG as start-up reads it, one "Name=value" per line.
#include "Cli.h"
#include "HeadlessSeams.h"
#include "ConfigFile.h"
#include <cstdio>

namespace {

int run(const QStringList &argsIn)
{
    QStringList args = argsIn;
    orva::AppContext ctx;
    ctx.home = orva::resolveHome(orva::takeHomeOption(args));
    if (!args.isEmpty()) {
        std::fprintf(stderr, "usage: orva-cz show-config [--home DIR]\n");
        return 2;
    }
    orva::loadFolderSettings(ctx);

    const orva::ConfigResult res = orva::readConfig(ctx, orva::ConfigOptions{false});
    for (const QString &p : res.problems)
        orva::printStderr(QStringLiteral("warning: ") + p);
    if (!res.ok()) {
        orva::printStderr(QStringLiteral("error: ") + res.message);
        return 2;
    }
    for (const auto &[name, value] : orva::listConfigFields(ctx.state.cfg, res.settingsLength))
        std::printf("%s=%s\n", name.toUtf8().constData(), value.toUtf8().constData());
    return 0;
}

orva::CliRegistrar reg("show-config", &run);

} // namespace
