// orva-cz decode-block FILE [--channels 256|1024] [--method N] [--home DIR]: a raw data block
// decoded as after command 7 with RunState 2 (SPEKTRUM.TXT is written in 1024-channel mode).
#include "Cli.h"
#include "HeadlessSeams.h"
#include "ConfigFile.h"
#include "DataBlock.h"
#include "Files.h"
#include "LockFile.h"
#include "Protocol.h"
#include <QFileInfo>
#include <cstdio>

namespace {

// A 1024-channel block is 16396 bytes; a 256-channel capture may carry stray bytes before its
// block. A larger file is no block at all and is refused unread.
constexpr qint64 kMaxBlockFileBytes = 1 << 20;

int usage() { return orva::cliUsage("decode-block"); }

std::optional<int> takeInt(QStringList &args, const QString &name, bool &bad)
{
    const int i = int(args.indexOf(name));
    if (i < 0)
        return std::nullopt;
    bool ok = false;
    const int v = i + 1 < args.size() ? args[i + 1].toInt(&ok) : 0;
    if (!ok)
        bad = true;
    args.remove(i, std::min<qsizetype>(2, args.size() - i));
    return v;
}

int run(const QStringList &argsIn)
{
    QStringList args = argsIn;
    const QString homeOption = orva::takeHomeOption(args);
    bool bad = false;
    const std::optional<int> channels = takeInt(args, QStringLiteral("--channels"), bad);
    const std::optional<int> method = takeInt(args, QStringLiteral("--method"), bad);
    if (bad || args.size() != 1 || (channels && *channels != 256 && *channels != 1024))
        return usage();

    QByteArray block;
    QString error;
    if (!orva::readWholeFile(args[0], kMaxBlockFileBytes, block, &error)) {
        orva::printStderr(QStringLiteral("error: ") + args[0] + QStringLiteral(": ") + error);
        return 2;
    }

    orva::AppContext ctx;
    ctx.home = orva::resolveHome(homeOption);
    orva::loadFolderSettings(ctx);
    if (!orva::findConfigFile(ctx.home).isEmpty()) {
        const orva::ConfigResult res = orva::readConfig(ctx, orva::ConfigOptions{false});
        if (!res.ok())
            orva::printStderr(QStringLiteral("warning: ") + res.message);
    } else if (!channels) {
        // No configuration: the length says which mode the block is from.
        ctx.state.cfg.adcChannels = block.size() == orva::Block1024Length ? 4096 : 256;
    }
    orva::AppState &s = ctx.state;
    if (channels)
        s.cfg.adcChannels = int16_t(*channels == 256 ? 256 : 4096);
    if (method)
        s.cfg.currentMethod = int16_t(*method);
    s.cfg.portNumber = 1;   // a real block: no demonstration numbers
    s.runState = orva::RunState::Stopped;

    const bool mode1024 = s.channels1024();
    // SPEKTRUM.TXT, written in 1024-channel mode, is the program folder's (a folder that is not
    // there gets no file and has no program to share it with).
    orva::LockFile lock;
    if (mode1024 && QFileInfo(ctx.home).isDir() && !orva::lockProgramFolder(lock, ctx.home))
        return 2;
    QByteArray bytes = block;
    if (!mode1024 && bytes.size() > orva::Block256Length) {
        std::fprintf(stderr, "note: %lld bytes before the block are skipped\n",
                     static_cast<long long>(bytes.size() - orva::Block256Length));
        bytes = bytes.right(orva::Block256Length);
    }
    QString why;
    if (!orva::decodeBlock(bytes, mode1024, &why)) {
        orva::printStderr(QStringLiteral("error: wrong length: ") + why);
        return 2;
    }
    const orva::CountSet c = orva::ParseDataBlock(ctx, block).value_or(orva::CountSet{});

    std::printf("Detector=%d\nImpAco=%d\nImpVedl=%d\nImpHlav=%d\nMeasureTime=%d\n", int(s.cfg.detector),
                int(c.impAco), int(c.impVedl), int(c.impHlav), int(s.measureTime));
    const int shown = mode1024 ? 1024 : 256;
    for (int ch = 0; ch < shown; ++ch)
        std::printf("%d\n", int(s.spectrum[ch]));
    return 0;
}

orva::CliRegistrar reg("decode-block", &run, orva::CliApp::Core, {
    .synopsis = "FILE [--channels 256|1024] [--method N] [--home DIR]",
    .summary = "decode a raw data block as the program does after command 7",
    .description =
        "Decodes the data block in FILE as the program does after command 7 and prints Detector, ImpAco (summed "
        "over the discriminator window of the method, windows from the folder's AUTOMAT.CFG), ImpVedl, ImpHlav "
        "and MeasureTime as Name=value lines, then the counts of the spectrum's channels, one a line (256 or "
        "1024).\n\n"
        "A 256-channel block is 1036 bytes (a longer file keeps its last 1036 bytes), a 1024-channel block "
        "16396 bytes; without --channels and without AUTOMAT.CFG the length decides. Any other length is "
        "refused with the reason. In 1024-channel mode SPEKTRUM.TXT is written in the program folder, as the "
        "program does.",
    .options = {
        {"--channels 256|1024", "The mode of the block; default the folder's AUTOMAT.CFG."},
        {"--method N", "The method whose discriminator window ImpAco sums; default CurrentMethod of AUTOMAT.CFG."},
        {"--home DIR", "The program folder."},
    },
    .exits = {
        {"0", "decoded"},
        {"2", "a usage error, a FILE that cannot be read, or a block of the wrong length"},
    },
});

} // namespace
