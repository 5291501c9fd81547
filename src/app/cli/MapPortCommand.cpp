// orva-cz map-port [--home DIR] N DEVICE: which device "Com N" is on this computer (ORVA-CZ.INI).
#include "Cli.h"
#include "HeadlessSeams.h"
#include "LockFile.h"
#include "Settings.h"
#include <QDir>
#include <cstdio>

namespace {

int run(const QStringList &argsIn)
{
    QStringList args = argsIn;
    const QString home = orva::resolveHome(orva::takeHomeOption(args));
    bool ok = false;
    const int port = args.size() == 2 ? args[0].toInt(&ok) : 0;
    if (!ok || port < 1 || port > 16 || args[1].isEmpty()) {
        std::fprintf(stderr, "usage: orva-cz map-port [--home DIR] N DEVICE   (N = 1..16)\n");
        return 2;
    }
    QDir().mkpath(home);   // as saving the settings would
    orva::LockFile lock;
    if (!orva::lockProgramFolder(lock, home))
        return 2;
    orva::Settings settings;
    settings.load(QDir(home).filePath(QStringLiteral("ORVA-CZ.INI")));
    settings.setPortDevice(port, args[1]);
    if (const QString why = settings.save(); !why.isEmpty()) {
        orva::printStderr(QStringLiteral("orva-cz: ") + why);
        return 1;
    }
    return 0;
}

orva::CliRegistrar reg("map-port", &run);

} // namespace
