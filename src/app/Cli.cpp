/*
 * Keeps the headless commands in a name-keyed registry. Static CliRegistrar objects fill the
 * registry, and lookups by name and the help listing read it. The rest are helpers a command calls
 * in turn: take --home out of the arguments, resolve the folder, lock it, load ORVA-CZ.INI, and
 * read AUTOMAT.CFG with the problems reported on stderr. prepareFolderContext chains these helpers
 * in that order.
 */
#include "Cli.h"
#include "AppContext.h"
#include "ConfigFile.h"
#include "HeadlessSeams.h"
#include "Link.h"
#include "LockFile.h"
#include "Numbers.h"
#include "SystemSeams.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>
#include <cstdio>

namespace orva {
namespace {
struct CliEntry {
    CliFunction fn = nullptr;
    CliApp app = CliApp::Core;
    help::Command help;
};

QMap<QString, CliEntry> &registry()
{
    // A function-local static exists before any registrar's constructor uses it, whatever order
    // the translation units are initialised in.
    static QMap<QString, CliEntry> r;
    return r;
}
} // namespace

CliRegistrar::CliRegistrar(const char *name, CliFunction fn, CliApp app, help::Command help)
{
    // A second registration under the same name replaces the first.
    registry()[QString::fromLatin1(name)] = {fn, app, std::move(help)};
}

// An unknown name yields a default CliEntry, so the result is nullptr here and CliApp::Core below.
CliFunction findCliCommand(const QString &name) { return registry().value(name).fn; }

CliApp cliCommandApp(const QString &name) { return registry().value(name).app; }

std::vector<help::NamedCommand> cliCommands()
{
    std::vector<help::NamedCommand> out;
    for (auto it = registry().cbegin(); it != registry().cend(); ++it)
        out.push_back({it.key(), it->help.empty() ? nullptr : &it->help});
    return out;
}

int cliUsage(const char *name)
{
    const QString command = QString::fromLatin1(name);
    const auto it = registry().constFind(command);
    if (it == registry().cend() || it->help.empty()) {
        printStderr(QStringLiteral("usage: orva-cz ") + command + QStringLiteral(" ..."));
        return 2;
    }
    QString text = help::usageText(QStringLiteral("orva-cz"), command, it->help);
    // Drops the last character of the usage text before the pointer to the full help is appended.
    text.chop(1);
    printStderr(text + QStringLiteral("\n\"orva-cz help %1\" says more.").arg(command));
    return 2;
}

QString takeHomeOption(QStringList &args)
{
    QString home;
    // i advances only when nothing was removed, so every occurrence is taken and the last one
    // wins. For example, "--home a --home=b" gives "b". A trailing "--home" with no value stays in
    // args.
    for (int i = 0; i < args.size();) {
        if (args[i] == QLatin1String("--home") && i + 1 < args.size()) {
            home = args[i + 1];
            args.remove(i, 2);
        } else if (args[i].startsWith(QLatin1String("--home="))) {
            // 7 is the length of "--home=".
            home = args[i].mid(7);
            args.remove(i);
        } else {
            ++i;
        }
    }
    return home;
}

HomeChoice resolveHomeChoice(const QString &homeOption)
{
    const HomeChoice choice = chooseHome(homeOption, QCoreApplication::applicationDirPath(),
                                         QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    if (const QString notice = homeNotice(choice); !notice.isEmpty())
        printStderr(notice);
    return choice;
}

QString resolveHome(const QString &homeOption) { return resolveHomeChoice(homeOption).path; }

bool readConfigHeadless(AppContext &ctx, ConfigResult *result)
{
    const ConfigResult res = readConfig(ctx, ConfigOptions{false});
    for (const QString &p : res.problems)
        printStderr(QStringLiteral("warning: ") + p);
    if (!res.ok())
        printStderr(QStringLiteral("error: ") + res.message);
    if (result)
        *result = res;
    return res.ok();
}

bool lockProgramFolder(LockFile &lock, const QString &home)
{
    const LockOutcome o = lock.acquire(folderLockPath(home));
    if (o.refused()) {
        printStderr(QStringLiteral("error: ") + folderRefusedLine(home, o));
        return false;
    }
    // A lock left by a program that no longer runs is taken with a note; only a refusal stops the
    // command.
    if (o.result == LockResult::TakenOver)
        printStderr(QStringLiteral("note: ") + takenOverLine(QStringLiteral("the program folder ") + home, o.holder));
    return true;
}

bool lockProgramFolder(AppContext &ctx)
{
    return lockProgramFolder(ctx.folderLock, ctx.home);
}

bool claimConfiguredPort(AppContext &ctx)
{
    const LockOutcome o = configurePort(ctx);
    const int port = ctx.state.cfg.portNumber;
    const QString device = ctx.settings.portDevice(port);
    if (o.refused()) {
        printStderr(QStringLiteral("error: ") + deviceRefusedLine(port, device, o));
        return false;
    }
    if (o.result == LockResult::TakenOver)
        printStderr(QStringLiteral("note: ")
                    + takenOverLine(QStringLiteral("the serial port Com %1 (%2)").arg(port).arg(device), o.holder));
    return true;
}

bool parseFileCommand(const QStringList &args, const QStringList &allowedFlags, FileCommandArgs &parsed)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--method") && i + 1 < args.size())
            parsed.method = args[++i].toInt();
        else if (a == QLatin1String("--out") && i + 1 < args.size())
            parsed.out = args[++i];
        else if (allowedFlags.contains(a))
            parsed.flags << a;
        else if (!a.startsWith(QLatin1String("--")) && parsed.file.isEmpty())
            parsed.file = a;
        else
            return false;
    }
    return true;
}

void loadFolderSettings(AppContext &ctx)
{
    const QString why = ctx.settings.load(ctx.path(QStringLiteral("ORVA-CZ.INI")));
    if (!why.isEmpty())
        printStderr(QStringLiteral("warning: ") + why);
    for (const QString &problem : ctx.settings.problems())
        printStderr(QStringLiteral("warning: ") + problem);
    setDecimalSeparator(ctx.settings.forcedSeparator());
}

bool prepareFolderContext(AppContext &ctx, const QString &homeOption, std::unique_ptr<UserDialogs> dialogs,
                          FolderAccess access)
{
    ctx.home = resolveHome(homeOption);
    // With write access the lock is taken before anything is read; read access never locks.
    if (access == FolderAccess::Write && !lockProgramFolder(ctx))
        return false;
    loadFolderSettings(ctx);
    ctx.dialogs = std::move(dialogs);
    ctx.status = std::make_unique<LastTextStatus>();
    ctx.hooks = std::make_unique<NoRunHooks>();
    // ORVA-CZ.INI and its decimal separator are already in force when AUTOMAT.CFG is read.
    return readConfigHeadless(ctx);
}

} // namespace orva
