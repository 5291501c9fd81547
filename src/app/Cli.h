#pragma once
// Headless commands: "orva-cz NAME ARGS...". Each lives in cli/ and registers itself.
#include "ConfigFile.h"
#include <QStringList>

namespace orva {

using CliFunction = int (*)(const QStringList &args);   // args after the command name

struct CliRegistrar {
    CliRegistrar(const char *name, CliFunction fn);
};

CliFunction findCliCommand(const QString &name);

// "--home DIR" taken out of args (the last one wins); empty when absent.
QString takeHomeOption(QStringList &args);
// The program folder: --home, else the executable's folder when writable, else the per-user data folder.
QString resolveHome(const QString &homeOption);

// AUTOMAT.CFG read as start-up reads it, asking nothing; what was odd about the bytes goes to
// stderr as "warning: ...", a file that cannot be used as "error: ...". False in that case.
bool readConfigHeadless(AppContext &ctx, ConfigResult *result = nullptr);

} // namespace orva
