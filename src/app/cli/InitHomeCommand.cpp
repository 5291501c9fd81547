// orva-cz init-home DIR [--port N]: a program folder with the demonstration configuration
// (port 0, demonstration mode, unless --port names the "Com n" the automaton is on).
#include "Cli.h"
#include "DemoFolder.h"
#include "HeadlessSeams.h"
#include "DefaultConfig.h"
#include "DemoSeries.h"
#include "Files.h"
#include "LockFile.h"
#include "ResultText.h"
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

// The first series of the demonstration, ready in the window the program opens with. A result of
// that name already in the folder is the laboratory's own and stays as it is.
bool writeFirstSeries(const QString &dir, const orva::AutomatConfig &cfg, QString *error)
{
    // An empty path from demoFirstSeriesPath means there is no first series to write, and an
    // existing file is kept. Both cases count as success, so init-home still exits 0.
    const QString path = orva::demoFirstSeriesPath(dir, cfg);
    if (path.isEmpty() || QFileInfo::exists(path))
        return true;
    // The series sits in a subfolder of DIR, so its parent folders are made first. A failure names
    // that folder in the error.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("cannot create ") + QFileInfo(path).absolutePath();
        return false;
    }
    // The file is written through writeFileAtomically, so a failed write does not leave a
    // half-written series at the path.
    return orva::writeFileAtomically(path, orva::encodeResultText(orva::demoFirstSeries(cfg), cfg.currentMethod, 1,
                                                                  QStringLiteral("14.12.2026 08:00")),
                                     error);
}

int run(const QStringList &argsIn)
{
    QStringList args = argsIn;
    QString dir = orva::takeHomeOption(args);
    int port = 0;
    // The "--port" pair is taken out wherever it stands, so that only DIR can remain. For example,
    // "x --port 3" gives port 3 and leaves ["x"]. A "--port" with no value after it is not taken
    // here and stays in args.
    if (const int i = int(args.indexOf(QStringLiteral("--port"))); i >= 0 && i + 1 < args.size()) {
        bool ok = false;
        port = args[i + 1].toInt(&ok);
        // Port 0 is the demonstration mode and 1 to 16 name "Com n". A non-number, or anything
        // outside 0 to 16, exits with 2 before any folder is touched.
        if (!ok || port < 0 || port > 16) {
            std::fprintf(stderr, "orva-cz: --port takes 0 to 16\n");
            return 2;
        }
        args.remove(i, 2);
    }
    // The positional DIR is used only when --home gave none and exactly one argument is left. If
    // both are given, the leftover argument makes the usage error below.
    if (dir.isEmpty() && args.size() == 1)
        dir = args.takeFirst();
    if (dir.isEmpty() || !args.isEmpty())
        return orva::cliUsage("init-home");
    // The absolute form is used from here on, so the lock, the written files and the printed path
    // all name the same folder whatever the working directory.
    dir = QDir(dir).absolutePath();
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "orva-cz: cannot create %s\n", qPrintable(dir));
        return 1;
    }
    // The lock object lives until run returns, so it covers both the configuration write and the
    // first-series write.
    orva::LockFile lock;
    if (!orva::lockProgramFolder(lock, dir))
        return 2;
    // ConfigExists maps to exit 2, which keeps an existing AUTOMAT.CFG from being overwritten. Any
    // other outcome that is not Written maps to exit 1.
    const orva::DemoFolderResult r = orva::writeDemoFolder(dir, port);
    if (r.outcome != orva::DemoFolderOutcome::Written) {
        orva::printStderr(QStringLiteral("orva-cz: ") + r.message);
        return r.outcome == orva::DemoFolderOutcome::ConfigExists ? 2 : 1;
    }
    // The first series is encoded with defaultDemoConfig(), not with the port-specific
    // configuration just written.
    if (QString error; !writeFirstSeries(dir, orva::defaultDemoConfig(), &error)) {
        orva::printStderr(QStringLiteral("orva-cz: ") + error);
        return 1;
    }
    // The absolute folder path is printed to stdout only after every write has succeeded.
    std::printf("%s\n", qPrintable(dir));
    return 0;
}

// The registration is a namespace-scope object, so the command is registered during static
// initialisation, before main runs.
orva::CliRegistrar reg("init-home", &run, orva::CliApp::Core, {
    .synopsis = "DIR [--port N]",
    .summary = "make a program folder with the demonstration configuration",
    .description =
        "Creates DIR (and its parents) and writes AUTOMAT.CFG with the demonstration configuration: no serial "
        "port (port number 0, the demonstration mode), proportional detector, 32 positions and 16 planchets in a "
        "table, 1024 channels, port settings 9600,O,8,1, alpha windows 400 to 1000 and beta windows 10 to 250, and "
        "the constants of a laboratory that match the simulator's demonstration automaton. It also writes the "
        "first series CSN_B/PRVNI.CSN (a uranium standard, a water sample and a background), unless a file of "
        "that name is there. An "
        "ORVA-CZ.INI with its defaults is written unless DIR holds one; AUTOMAT.CFG gets the service password of "
        "that ORVA-CZ.INI, so the whole service menu opens in the demonstration. The folder's path is printed.\n\n"
        "An AUTOMAT.CFG already in DIR (in any letter case) is never overwritten.",
    .options = {
        {"--port N", "The automaton is on \"Com N\" (0 to 16; 0, the default, is the demonstration mode)."},
        {"--home DIR", "The same as DIR."},
    },
    .exits = {
        {"0", "the folder was written"},
        {"1", "DIR cannot be created or a file cannot be written"},
        {"2", "a usage error, a port number outside 0 to 16, or DIR already holds an AUTOMAT.CFG"},
    },
});

} // namespace
