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

int usage()
{
    std::fprintf(stderr, "usage: orva-cz spectrum-export FILE [--home DIR] [--out OUT]\n");
    return 2;
}

int run(const QStringList &argsIn)
{
    QStringList args = argsIn;
    const QString homeOption = orva::takeHomeOption(args);
    orva::FileCommandArgs parsed;
    if (!orva::parseFileCommand(args, {}, parsed) || parsed.file.isEmpty() || parsed.method != 0)
        return usage();
    orva::AppContext ctx;
    // Without --out the text file goes into the program folder.
    if (!orva::prepareFolderContext(ctx, homeOption, std::make_unique<orva::StderrDialogs>(),
                                    parsed.out.isEmpty() ? orva::FolderAccess::Write : orva::FolderAccess::Read))
        return 2;
    const QString file = parsed.file;
    QString out = parsed.out;

    const orva::SpectrumLoad load = orva::loadSpectrumFile(file, orva::SpectrumNameRule::Spk);
    if (!load.record) {
        std::fprintf(stderr, "%s\n", load.message.toUtf8().constData());
        return 2;
    }
    const int channels = orva::shownChannels(ctx.state.cfg.adcChannels);
    orva::SpectrumRecord shown = *load.record;
    shown.spectra = orva::PrepareDisplay(load.record->spectra, ctx.state.cfg.adcChannels);
    if (out.isEmpty())
        out = ctx.path(orva::spectrumExportName(QFileInfo(file).completeBaseName()));
    QString error;
    if (!orva::writeSpectrumExport(out, shown, channels, &error)) {
        std::fprintf(stderr, "error: %s: %s\n", qPrintable(out), error.toUtf8().constData());
        return 1;
    }
    std::printf("%s\n", QFileInfo(out).absoluteFilePath().toUtf8().constData());
    return 0;
}

orva::CliRegistrar reg("spectrum-export", &run);

} // namespace
