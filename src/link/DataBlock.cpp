#include "DataBlock.h"
#include "Files.h"
#include "Link.h"
#include "Numbers.h"
#include "Protocol.h"
#include <QRandomGenerator>
#include <cmath>
#include <limits>

namespace orva {
namespace {

constexpr int Raw1024 = 4096;

// Layout shared by both modes: byte 2 the detector, then the channels, ImpVedl, ImpHlav, time.
struct Layout {
    int channels;
    qsizetype length;
};

Layout layoutFor(bool channels1024)
{
    return channels1024 ? Layout{Raw1024, Block1024Length} : Layout{256, Block256Length};
}

// The spectrum built from raw channels in 1024-channel mode: four raw channels make one. True
// when a channel's sum was held at the largest count.
bool fillSpectrumFromRaw(AppState &s, const QVector<int32_t> &raw)
{
    s.spectrum.fill(0, 1024);
    s.rawChannels.fill(0, Raw1024);
    bool saturated = false;
    float sum = 0;
    for (int k = 0; k < Raw1024; ++k) {
        s.rawChannels[k] = raw[k];
        sum += float(raw[k]);
        if (k % 4 == 3) {
            const CountSum c = countOfSum(sum);
            s.spectrum[k / 4] = c.count;
            saturated |= c.saturated;
            sum = 0;
        }
    }
    return saturated;
}

// Raw channels of the demonstration spectrum (a falling slope scaled by time and voltage).
QVector<int32_t> demoRaw(const AppState &s, const RandomSource &random)
{
    QVector<int32_t> raw(Raw1024);
    for (int k = 1; k <= Raw1024; ++k) {
        const double r = random();
        const double scale = std::floor(r * s.measureTime * s.cfg.mainHv / 500.0) + 1;
        raw[k - 1] = int32_t(roundHalfEven((16384.0 - (4.0 * k - 3)) * scale / 100000.0));
    }
    return raw;
}

// A failed write leaves the previous file whole; the counts in memory are what matters, so the
// run goes on and the reason is returned for the status text.
QString writeSpectrumFile(AppContext &ctx, const CountSet &c, const QVector<int32_t> &raw)
{
    const AppState &s = ctx.state;
    QString error;
    writeFileAtomically(ctx.path(QStringLiteral("SPEKTRUM.TXT")),
                        spectrumFileText(s.measureTime, c.impHlav, c.impVedl, s.cfg.mainHv, s.cfg.guardHv, raw), &error);
    return error;
}

// The 1024-channel spectrum from the given raw channels (zeros, or the demonstration shape);
// returns why SPEKTRUM.TXT could not be written (empty when written). 'saturated' is set when a
// channel's sum was held at the largest count.
QString buildSpectrum1024(AppContext &ctx, const CountSet &c, QVector<int32_t> raw, const RandomSource &random,
                          bool *saturated = nullptr)
{
    if (ctx.state.cfg.portNumber == 0)
        raw = demoRaw(ctx.state, random);
    const bool held = fillSpectrumFromRaw(ctx.state, raw);
    if (saturated)
        *saturated = held;
    return writeSpectrumFile(ctx, c, raw);
}

// The counts stay on the status bar; a file that could not be written is added after them.
void showCounts(AppContext &ctx, bool demo, const CountSet &c, const QString &fileError)
{
    QString text = countsStatusText(demo, c, ctx.state.measureTime);
    if (!fileError.isEmpty())
        text += QStringLiteral("   ") + fileError;
    ctx.status->setStatusText(text);
}

CountSet fabricate(AppContext &ctx, const RandomSource &random)
{
    AppState &s = ctx.state;
    const int limit = s.channels1024() ? 15 : 11;
    const double dice = std::floor(6 * random() + 1);
    if (s.cfg.currentMethod < limit) {
        s.demoCount = int32_t(dice * s.measureTime);
    } else {
        const double lo = s.plateauMin, hi = s.plateauMax;
        const double third = (hi - lo) / 3;
        const bool middle = s.mainHvSet >= lo + third && s.mainHvSet <= lo + 2 * third;
        const double add = middle ? dice * s.measureTime / 5 : dice * s.measureTime;
        s.demoCount = int32_t(s.demoCount + roundHalfEven(add));
    }
    const QString code = s.currentSampleCode.left(3).toUpper();
    if (code == QLatin1String("KCL") || code == QLatin1String("URA"))
        s.demoCount *= 100;
    CountSet c;
    c.impAco = s.demoCount;
    c.impVedl = int32_t(std::floor(10 * random() + 1));
    c.impHlav = c.impAco - c.impVedl;
    c.time = s.measureTime;
    const QString fileError = buildSpectrum1024(ctx, c, QVector<int32_t>(Raw1024, 0), random);
    showCounts(ctx, true, c, fileError);
    return c;
}

} // namespace

int32_t blockCount(const QByteArray &bytes, qsizetype offset)
{
    // Through the hexadecimal text, as the automaton's counts always were: above 2^31-1 reads 0.
    QString hex;
    for (int i = 0; i < 4; ++i)
        hex += QStringLiteral("%1").arg(uint8_t(bytes[offset + i]), 2, 16, QChar(u'0')).toUpper();
    return int32_t(HexToNumber(hex));
}

std::optional<DecodedBlock> decodeBlock(const QByteArray &bytes, bool channels1024, QString *why)
{
    const Layout l = layoutFor(channels1024);
    if (bytes.size() != l.length) {
        if (why)
            *why = QStringLiteral("a %1-channel block has %2 bytes, this one has %3")
                       .arg(channels1024 ? 1024 : 256).arg(l.length).arg(bytes.size());
        return std::nullopt;
    }
    DecodedBlock b;
    b.detector = uint8_t(bytes[1]);
    b.channels.resize(l.channels);
    for (int k = 0; k < l.channels; ++k)
        b.channels[k] = blockCount(bytes, 2 + 4 * k);
    const qsizetype tail = 2 + 4 * qsizetype(l.channels);
    b.impVedl = blockCount(bytes, tail);
    b.impHlav = blockCount(bytes, tail + 4);
    b.timeQuarters = uint8_t(bytes[tail + 8]) * 256 + uint8_t(bytes[tail + 9]);
    return b;
}

ChannelRange discriminatorWindow(int m, const AutomatConfig &cfg, bool channels1024)
{
    if (const std::optional<WindowIndex> i = discriminatorOfCode(m))
        return ChannelRange{cfg.windows[*i].lower, cfg.windows[*i].upper};
    return ChannelRange{1, channels1024 ? 1024 : 256};
}

CountSum countOfSum(float sum)
{
    // 2^31 is the first float past the range; converting it or anything beyond is undefined.
    constexpr float Limit = 2147483648.0f;
    if (std::isnan(sum))
        return {0, true};
    if (sum >= Limit)
        return {std::numeric_limits<int32_t>::max(), true};
    if (sum < -Limit)
        return {std::numeric_limits<int32_t>::min(), true};
    return {int32_t(sum), false};
}

CountSum addCounts(int32_t a, int32_t b)
{
    const int64_t sum = int64_t(a) + int64_t(b);
    if (sum > std::numeric_limits<int32_t>::max())
        return {std::numeric_limits<int32_t>::max(), true};
    if (sum < std::numeric_limits<int32_t>::min())
        return {std::numeric_limits<int32_t>::min(), true};
    return {int32_t(sum), false};
}

CountSum windowSum(const QVector<int32_t> &spectrum, ChannelRange range)
{
    float sum = 0;
    for (int ch = std::max(1, range.lower); ch <= std::min(int(spectrum.size()), range.upper); ++ch)
        sum += float(spectrum[ch - 1]);
    return countOfSum(sum);
}

QString saturatedSumText()
{
    return QStringLiteral("Součet kanálů přesahuje rozsah čítače, zapsáno ")
        + QString::number(std::numeric_limits<int32_t>::max()) + QStringLiteral(".");
}

QByteArray spectrumFileText(int measureTime, int32_t impHlav, int32_t impVedl, int mainHv, int guardHv,
                            const QVector<int32_t> &raw)
{
    QByteArray out;
    out.reserve(16 * (raw.size() + 7));
    auto line = [&](const QString &t) { out += t.toLatin1(); out += "\r\n"; };
    const QString rule = QStringLiteral("_________");
    line(printedNumber(measureTime));
    line(rule);
    line(printedNumber(impHlav));
    line(printedNumber(impVedl));
    line(printedNumber(mainHv));
    line(printedNumber(guardHv));
    line(rule);
    for (int32_t v : raw)
        line(printedNumber(v));
    return out;
}

QString countsStatusText(bool demo, const CountSet &c, int measureTime)
{
    return (demo ? QStringLiteral("DEMO data:   Imp_ACO=") : QStringLiteral("Naměřená data:   Imp_ACO="))
        + formatNumber(c.impAco, QStringLiteral("##########0")) + QStringLiteral("  Imp_VEDL=")
        + formatNumber(c.impVedl, QStringLiteral("#########0")) + QStringLiteral("  Imp_HLAV=")
        + formatNumber(c.impHlav, QStringLiteral("##########0")) + QStringLiteral("  Čas měření=")
        + formatNumber(measureTime, QStringLiteral("####0.##"));
}

int countedQuarters(const QByteArray &block)
{
    const qsizetype n = block.size();
    return n < 2 ? 0 : uint8_t(block[n - 2]) * 256 + uint8_t(block[n - 1]);
}

std::optional<CountSet> ParseDataBlock(AppContext &ctx, const QByteArray &bytesIn, const RandomSource &randomIn)
{
    RandomSource random = randomIn ? randomIn : RandomSource([] { return QRandomGenerator::global()->generateDouble(); });
    AppState &s = ctx.state;
    const bool mode1024 = s.channels1024();
    QByteArray bytes = bytesIn;
    if (bytes.isEmpty()) {
        if (s.cfg.portNumber != 0)
            return std::nullopt;   // silence on a real line is a failed transfer, never made-up counts
        ctx.tone->play(500, 100);
        return fabricate(ctx, random);
    }
    if (!mode1024 && bytes.size() > Block256Length)
        bytes = bytes.right(Block256Length);   // stray bytes before the block
    const std::optional<DecodedBlock> block = decodeBlock(bytes, mode1024);
    if (!block)
        return std::nullopt;   // a short or overlong block changes nothing
    CountSet c;
    c.impHlav = block->impHlav;
    c.impVedl = block->impVedl;
    s.cfg.detector = int16_t(block->detector);
    if (s.runState == RunState::Stopped || (mode1024 && s.runState == RunState::Idle))
        s.measureTime = int16_t(roundHalfEven(block->timeQuarters / 4.0));
    QString fileError;
    bool saturated = false;
    if (mode1024) {
        ctx.services.updateDetectorCaption();
        fileError = buildSpectrum1024(ctx, c, block->channels, random, &saturated);
    } else {
        s.spectrum.fill(0, 1024);
        for (int ch = 0; ch < 256; ++ch)
            s.spectrum[ch] = s.cfg.portNumber == 0 ? int32_t(std::floor(10 * random()) + 1) : block->channels[ch];
    }
    const CountSum aco = windowSum(s.spectrum, discriminatorWindow(s.cfg.currentMethod, s.cfg, mode1024));
    c.impAco = aco.count;
    c.time = s.measureTime;
    if (saturated || aco.saturated) {
        // Held, not wrapped: the row shows the largest count, and the log keeps why.
        appendCommLog(ctx, LogDirection::FromAutomat, saturatedSumText());
        fileError = fileError.isEmpty() ? saturatedSumText() : saturatedSumText() + QStringLiteral("   ") + fileError;
    }
    showCounts(ctx, false, c, fileError);
    return c;
}

} // namespace orva
