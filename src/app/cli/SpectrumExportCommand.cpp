// orva-cz spectrum-export FILE [--home DIR] [--out OUT]: a spectrum file read as "Načti" reads it,
// written as the text file of "Export" (the channels by the folder's AUTOMAT.CFG).
#include "Cli.h"
#include "ConfigFile.h"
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
    QString out;
    const int at = int(args.indexOf(QStringLiteral("--out")));
    if (at >= 0) {
        if (at + 1 >= args.size())
            return usage();
        out = args[at + 1];
        args.remove(at, 2);
    }
    if (args.size() != 1 || args[0].startsWith(QLatin1String("--")))
        return usage();
    const QString file = args[0];

    orva::AppContext ctx;
    ctx.home = orva::resolveHome(homeOption);
    ctx.settings.load(ctx.path(QStringLiteral("ORVA-CZ.INI")));
    const orva::ConfigResult res = orva::readConfig(ctx, orva::ConfigOptions{false});
    for (const QString &p : res.problems)
        std::fprintf(stderr, "warning: %s\n", qPrintable(p));
    if (!res.ok()) {
        std::fprintf(stderr, "error: %s\n", res.message.toUtf8().constData());
        return 2;
    }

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
