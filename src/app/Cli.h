#pragma once
// Headless commands: "orva-cz NAME ARGS...". Each lives in cli/ and registers itself.
#include <QStringList>
#include <memory>

namespace orva {

class AppContext;
class UserDialogs;

using CliFunction = int (*)(const QStringList &args);   // args after the command name

// What the command needs of the application object: Gui for drawing (fonts, offscreen), Widgets
// for drawing with widget-based parts (charts).
enum class CliApp { Core, Gui, Widgets };

struct CliRegistrar {
    CliRegistrar(const char *name, CliFunction fn, CliApp app = CliApp::Core);
};

CliFunction findCliCommand(const QString &name);
CliApp cliCommandApp(const QString &name);

// "--home DIR" taken out of args (the last one wins); empty when absent.
QString takeHomeOption(QStringList &args);
// The program folder: --home, else the executable's folder when writable, else the per-user data folder.
QString resolveHome(const QString &homeOption);

// ORVA-CZ.INI of ctx.home into ctx.settings; a file that cannot be read is reported on stderr
// as a warning and the defaults stay.
void loadFolderSettings(AppContext &ctx);

// "FILE --method N [--out OUT] [FLAG...]" after --home was taken out; false on anything else.
struct FileCommandArgs {
    QString file, out;
    int method = 0;
    QStringList flags;   // the allowed flags that were given
};
bool parseFileCommand(const QStringList &args, const QStringList &allowedFlags, FileCommandArgs &parsed);

// The context of a command that works on the program folder's tables: ORVA-CZ.INI read (its
// decimal separator in force), the given boxes, AUTOMAT.CFG read without questions (warnings on
// stderr). False, with the reason on stderr, when AUTOMAT.CFG cannot be used.
bool prepareFolderContext(AppContext &ctx, const QString &homeOption, std::unique_ptr<UserDialogs> dialogs);

} // namespace orva
