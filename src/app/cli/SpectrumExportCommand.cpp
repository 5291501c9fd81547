// orva-cz spectrum-export FILE [--home DIR] [--out OUT]: a spectrum file read as "Načti" reads it,
// written as the text file of "Export" (the channels by the folder's AUTOMAT.CFG).
#include "Cli.h"
#include "AppContext.h"
#include "HeadlessSeams.h"
#include "SpectrumDisplay.h"
#include "SpectrumFile.h"
#include <QFileInfo>
#include <cstdio>

namespace {

// Returns the exit code that cliUsage gives for this command.
int usage() { return orva::cliUsage("spectrum-export"); }

int run(const QStringList &argsIn)
{
    QStringList args = argsIn;
    // --home is taken out first, so parseFileCommand sees only FILE and --out.
    const QString homeOption = orva::takeHomeOption(args);
    orva::FileCommandArgs parsed;
    // A missing FILE or a nonzero method is a usage error.
    if (!orva::parseFileCommand(args, {}, parsed) || parsed.file.isEmpty() || parsed.method != 0)
        return usage();
    // Without --out the context asks for write access to the program folder, because the text file
    // is written there. With --out, read access is enough. Messages that would open dialogs go to
    // stderr.
    orva::AppContext ctx;
    // Without --out the text file goes into the program folder.
    if (!orva::prepareFolderContext(ctx, homeOption, std::make_unique<orva::StderrDialogs>(),
                                    parsed.out.isEmpty() ? orva::FolderAccess::Write : orva::FolderAccess::Read))
        return 2;
    const QString file = parsed.file;
    QString out = parsed.out;

    // SpectrumNameRule::Spk applies the rule that the name ends in SPK. On failure the loader's
    // message is printed and the exit code is 2.
    const orva::SpectrumLoad load = orva::loadSpectrumFile(file, orva::SpectrumNameRule::Spk);
    if (!load.record) {
        std::fprintf(stderr, "%s\n", load.message.toUtf8().constData());
        return 2;
    }
    // The channel count and the display preparation both follow adcChannels from the folder's
    // AUTOMAT.CFG. The prepared spectra go into a copy, so the loaded record is left as read.
    const int channels = orva::shownChannels(ctx.state.cfg.adcChannels);
    orva::SpectrumRecord shown = *load.record;
    shown.spectra = orva::PrepareDisplay(load.record->spectra, ctx.state.cfg.adcChannels);
    // The default name is built from completeBaseName, which drops only the last extension:
    // "SERIE_03.SPK" gives "SERIE_03", and spectrumExportName turns that into the export name.
    if (out.isEmpty())
        out = ctx.path(orva::spectrumExportName(QFileInfo(file).completeBaseName()));
    QString error;
    // A write failure prints the output path with the error and exits with 1.
    if (!orva::writeSpectrumExport(out, shown, channels, &error)) {
        std::fprintf(stderr, "error: %s: %s\n", qPrintable(out), error.toUtf8().constData());
        return 1;
    }
    // The absolute path is printed, so a relative --out is shown resolved against the current
    // directory.
    std::printf("%s\n", QFileInfo(out).absoluteFilePath().toUtf8().constData());
    return 0;
}

// Registered as Core, so main runs it under a QCoreApplication.
orva::CliRegistrar reg("spectrum-export", &run, orva::CliApp::Core, {
    .synopsis = "FILE [--home DIR] [--out OUT]",
    .summary = "write a spectrum file as the text file of the spectrum window's \"Export\"",
    .description =
        "Reads the spectrum file FILE as the spectrum window's \"Načti\" does (the name must end in SPK, in any "
        "case) and writes the text file of \"Export\": its own path, the counting time, the two high voltages, "
        "the three counts, then per channel the channel and the five spectra, tab-separated, CR LF. The number "
        "of channels comes from the folder's AUTOMAT.CFG. The written path is printed.",
    .options = {
        {"--out OUT", "The file written (replaced whole). Default: in the program folder, FILE's name without its extension, each \".\" made \"_\", with \".DAT\" (SERIE_03.SPK gives SERIE_03.DAT)."},
        {"--home DIR", "The program folder."},
    },
    .exits = {
        {"0", "written"},
        {"1", "the output cannot be written"},
        {"2", "a usage error, a missing or misnamed FILE, a FILE shorter than 20498 bytes, or no usable AUTOMAT.CFG"},
    },
});

} // namespace
