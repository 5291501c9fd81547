#pragma once
// Headless commands: "orva-cz NAME ARGS...". Each lives in cli/ and registers itself with its help
// text, from which "orva-cz help NAME", its usage line and the manual page are made.
#include "CommandHelp.h"
#include "ConfigFile.h"
#include "HomeFolder.h"
#include <QStringList>
#include <memory>

namespace orva {

class AppContext;
class LockFile;
class UserDialogs;

using CliFunction = int (*)(const QStringList &args);   // args after the command name

// What the command needs of the application object: Gui for drawing (fonts, offscreen), Widgets
// for drawing with widget-based parts (charts).
enum class CliApp { Core, Gui, Widgets };

struct CliRegistrar {
    CliRegistrar(const char *name, CliFunction fn, CliApp app = CliApp::Core, help::Command help = {});
};

CliFunction findCliCommand(const QString &name);
CliApp cliCommandApp(const QString &name);
// Every registered command, by name; help is null for one registered without it.
std::vector<help::NamedCommand> cliCommands();
// Its usage on stderr; returns the exit status of a usage error, 2.
int cliUsage(const char *name);

// "--home DIR" taken out of args (the last one wins); empty when absent.
QString takeHomeOption(QStringList &args);
// The program folder (chooseHome with this executable's folder and the per-user data folder).
// The first use of the per-user folder is said once on stderr.
HomeChoice resolveHomeChoice(const QString &homeOption);
QString resolveHome(const QString &homeOption);

// ORVA-CZ.INI of ctx.home into ctx.settings; a file that cannot be read is reported on stderr
// as a warning and the defaults stay.
void loadFolderSettings(AppContext &ctx);
// AUTOMAT.CFG read as start-up reads it, asking nothing; what was odd about the bytes goes to
// stderr as "warning: ...", a file that cannot be used as "error: ...". False in that case.
bool readConfigHeadless(AppContext &ctx, ConfigResult *result = nullptr);

// One program per folder and per automaton. A command that writes into the program folder or
// talks to the automaton takes the folder's lock before it does (the lock lives in 'lock', or in
// ctx.folderLock); one that opens the port claims its device too. Another program holding either
// gives "error: ..." on stderr and false (the command exits with 2 then); a lock left by a program
// that no longer runs is taken over with "note: ..." on stderr.
bool lockProgramFolder(LockFile &lock, const QString &home);
bool lockProgramFolder(AppContext &ctx);
// configurePort with the device claimed (nothing to claim with port number 0).
bool claimConfiguredPort(AppContext &ctx);

// "FILE --method N [--out OUT] [FLAG...]" after --home was taken out; false on anything else.
struct FileCommandArgs {
    QString file, out;
    int method = 0;
    QStringList flags;   // the allowed flags that were given
};
bool parseFileCommand(const QStringList &args, const QStringList &allowedFlags, FileCommandArgs &parsed);

// Whether a command writes into the program folder (and takes its lock first) or only reads it.
enum class FolderAccess { Read, Write };

// The context of a command that works on the program folder's tables: the folder locked for
// FolderAccess::Write, ORVA-CZ.INI read (its decimal separator in force), the given boxes,
// AUTOMAT.CFG read without questions (warnings on stderr). False, with the reason on stderr, when
// the folder is another program's or AUTOMAT.CFG cannot be used.
bool prepareFolderContext(AppContext &ctx, const QString &homeOption, std::unique_ptr<UserDialogs> dialogs,
                          FolderAccess access = FolderAccess::Read);

} // namespace orva
