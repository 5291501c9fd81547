// orva-cz init-home DIR [--port N]: a program folder with the demonstration configuration
// (port 0, demonstration mode, unless --port names the "Com n" the automaton is on).
#include "Cli.h"
#include "ConfigFile.h"
#include "DefaultConfig.h"
#include "Files.h"
#include "HeadlessSeams.h"
#include "DemoSeries.h"
#include "ResultText.h"
#include "Settings.h"
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

// The first series of the demonstration, ready in the window the program opens with.
bool writeFirstSeries(const QString &dir, const orva::AutomatConfig &cfg, QString *error)
{
    const QString path = orva::demoFirstSeriesPath(dir, cfg);
    if (path.isEmpty())
        return true;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("cannot create ") + QFileInfo(path).absolutePath();
        return false;
    }
    return orva::writeFileAtomically(path, orva::encodeResultText(orva::demoFirstSeries(cfg), cfg.currentMethod, 1,
                                                                  QStringLiteral("14.12.2026 08:00")),
                                     error);
}

int run(const QStringList &argsIn)
{
    QStringList args = argsIn;
    QString dir = orva::takeHomeOption(args);
    int port = 0;
    if (const int i = int(args.indexOf(QStringLiteral("--port"))); i >= 0 && i + 1 < args.size()) {
        bool ok = false;
        port = args[i + 1].toInt(&ok);
        if (!ok || port < 0 || port > 16) {
            std::fprintf(stderr, "orva-cz: --port takes 0 to 16\n");
            return 2;
        }
        args.remove(i, 2);
    }
    if (dir.isEmpty() && args.size() == 1)
        dir = args.takeFirst();
    if (dir.isEmpty() || !args.isEmpty()) {
        std::fprintf(stderr, "usage: orva-cz init-home DIR [--port N]\n");
        return 2;
    }
    dir = QDir(dir).absolutePath();
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "orva-cz: cannot create %s\n", qPrintable(dir));
        return 1;
    }
    const QString existing = orva::findConfigFile(dir);
    if (!existing.isEmpty()) {
        std::fprintf(stderr, "orva-cz: %s already exists; not overwritten\n", qPrintable(existing));
        return 2;
    }
    // The service password of this folder's ORVA-CZ.INI (its default when there is none), so that
    // the whole service menu and the configuration dialogs open in the demonstration.
    const QString iniPath = QDir(dir).filePath(QStringLiteral("ORVA-CZ.INI"));
    orva::Settings settings;
    settings.load(iniPath);
    const QString cfgPath = QDir(dir).filePath(QLatin1String(orva::ConfigFileName));
    QString error;
    orva::AutomatConfig cfg = orva::defaultDemoConfig();
    cfg.portNumber = int16_t(port);
    if (settings.servicePassword().size() <= 5)
        cfg.servicePassword = settings.servicePassword().leftJustified(5, u' ');
    if (!orva::writeFileAtomically(cfgPath, orva::serializeConfig({}, cfg), &error)) {
        orva::printStderr(QStringLiteral("orva-cz: cannot write %1: %2").arg(cfgPath, error));
        return 1;
    }
    if (!writeFirstSeries(dir, cfg, &error)) {
        orva::printStderr(QStringLiteral("orva-cz: ") + error);
        return 1;
    }
    // ORVA-CZ.INI with its defaults, unless one is already there.
    if (!QFileInfo::exists(iniPath)) {
        if (const QString why = settings.save(); !why.isEmpty()) {
            orva::printStderr(QStringLiteral("orva-cz: ") + why);
            return 1;
        }
    }
    std::printf("%s\n", qPrintable(dir));
    return 0;
}

orva::CliRegistrar reg("init-home", &run);

} // namespace
