#include "Cli.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>
#include <cstdio>

namespace orva {
namespace {
QMap<QString, CliFunction> &registry()
{
    static QMap<QString, CliFunction> r;
    return r;
}
} // namespace

CliRegistrar::CliRegistrar(const char *name, CliFunction fn) { registry()[QString::fromLatin1(name)] = fn; }

CliFunction findCliCommand(const QString &name) { return registry().value(name, nullptr); }

QString takeHomeOption(QStringList &args)
{
    QString home;
    for (int i = 0; i < args.size();) {
        if (args[i] == QLatin1String("--home") && i + 1 < args.size()) {
            home = args[i + 1];
            args.remove(i, 2);
        } else if (args[i].startsWith(QLatin1String("--home="))) {
            home = args[i].mid(7);
            args.remove(i);
        } else {
            ++i;
        }
    }
    return home;
}

QString resolveHome(const QString &homeOption)
{
    if (!homeOption.isEmpty())
        return QDir(homeOption).absolutePath();
    const QString exeDir = QCoreApplication::applicationDirPath();
    if (QFileInfo(exeDir).isWritable())
        return exeDir;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return data;
}

bool readConfigHeadless(AppContext &ctx, ConfigResult *result)
{
    const ConfigResult res = readConfig(ctx, ConfigOptions{false});
    for (const QString &p : res.problems)
        std::fprintf(stderr, "warning: %s\n", qPrintable(p));
    if (!res.ok())
        std::fprintf(stderr, "error: %s\n", res.message.toUtf8().constData());
    if (result)
        *result = res;
    return res.ok();
}

} // namespace orva
