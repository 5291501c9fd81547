// orva-cz show-config [--home DIR]: AUTOMAT.CFG as start-up reads it, one "Name=value" per line.
#include "Cli.h"
#include "HeadlessSeams.h"
#include "ConfigFile.h"
#include <cstdio>

namespace {

// Apart from --home there must be no arguments. The folder settings are loaded first, then
// readConfigHeadless fills ctx.state.cfg and res, and each field is printed as one line.
int run(const QStringList &argsIn)
{
    QStringList args = argsIn;
    orva::AppContext ctx;
    ctx.home = orva::resolveHome(orva::takeHomeOption(args));
    // Any argument left after --home has been taken is a usage error.
    if (!args.isEmpty())
        return orva::cliUsage("show-config");
    orva::loadFolderSettings(ctx);

    // res receives details of the read, among them the settings length found in the file, which
    // listConfigFields takes together with the configuration.
    orva::ConfigResult res;
    if (!orva::readConfigHeadless(ctx, &res))
        return 2;
    // Each name and value is encoded as UTF-8 for stdout, one "Name=value" line per pair.
    for (const auto &[name, value] : orva::listConfigFields(ctx.state.cfg, res.settingsLength))
        std::printf("%s=%s\n", name.toUtf8().constData(), value.toUtf8().constData());
    return 0;
}

// Registered as Core, so main runs this command under a QCoreApplication with no display.
orva::CliRegistrar reg("show-config", &run, orva::CliApp::Core, {
    .synopsis = "[--home DIR]",
    .summary = "print AUTOMAT.CFG as start-up reads it, one Name=value a line",
    .description =
        "Reads the program folder's AUTOMAT.CFG with every check and normalisation of start-up, asking "
        "nothing, and prints its fields in file order as Name=value lines: whole numbers in decimal, "
        "single-precision numbers in their shortest exact form with a point, WindowBackColor as a decimal RGB "
        "value, texts decoded from code page 1250 without their padding blanks (control characters as \\xNN). "
        "ServicePassword is always shown as *****. set-config takes the same names.\n\n"
        "Anything odd about the bytes (a short file, a settings length that is negative or runs past the end) "
        "is reported on stderr as \"warning: ...\".",
    .options = {
        {"--home DIR", "The program folder (see DESCRIPTION of orva-cz)."},
    },
    .exits = {
        {"0", "printed"},
        {"2", "a usage error, no AUTOMAT.CFG, or a planchet count (ChangerCapacity) that is neither 16 nor 32"},
    },
});

} // namespace
