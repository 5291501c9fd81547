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
    // Unless exactly two arguments remain, ok stays false and the check below returns the usage
    // error. Because of the short-circuit, args[1] is then never read.
    const int port = args.size() == 2 ? args[0].toInt(&ok) : 0;
    if (!ok || port < 1 || port > 16 || args[1].isEmpty())
        return orva::cliUsage("map-port");
    // The result of mkpath is not checked here. If the folder cannot be made, the lock or the save
    // that follows fails instead.
    QDir().mkpath(home);   // as saving the settings would
    orva::LockFile lock;
    if (!orva::lockProgramFolder(lock, home))
        return 2;
    orva::Settings settings;
    // The file is loaded before one entry is changed, so save writes back every other group and
    // key.
    settings.load(QDir(home).filePath(QStringLiteral("ORVA-CZ.INI")));
    settings.setPortDevice(port, args[1]);
    // An empty string from save means the file was written. Any other text is the reason and gives
    // exit 1.
    if (const QString why = settings.save(); !why.isEmpty()) {
        orva::printStderr(QStringLiteral("orva-cz: ") + why);
        return 1;
    }
    return 0;
}

orva::CliRegistrar reg("map-port", &run, orva::CliApp::Core, {
    .synopsis = "[--home DIR] N DEVICE",
    .summary = "name the device of \"Com N\" on this computer",
    .description =
        "Writes DEVICE as the device of \"Com N\" (N from 1 to 16) into the [ports] group of the program "
        "folder's ORVA-CZ.INI, e.g. /dev/ttyUSB0 for a USB adapter or the pseudo-terminal orva-sim prints. "
        "Without an entry \"Com N\" is /dev/ttyS(N-1), on Windows COMN. The rest of ORVA-CZ.INI is kept.",
    .options = {
        {"--home DIR", "The program folder."},
    },
    .exits = {
        {"0", "written"},
        {"1", "ORVA-CZ.INI cannot be written (or could not be read: it is then never overwritten)"},
        {"2", "a usage error or N outside 1 to 16"},
    },
});

} // namespace
