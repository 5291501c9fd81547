/*
 * Works out, without widgets, what the spectrum window shows: the shown channels, the plot maximum
 * and axis scale, cursor moves and readout, and integrals over a channel range. Channels are
 * 1-based throughout, so channel c is index c-1. SpectrumPlotWidget calls plotMaximum, axisTop,
 * axisValue, cornerLabel and xAxisLabel while painting, and the window uses the integral functions
 * with the bounds typed in "Od:" and "Do:".
 */
#include "SpectrumDisplay.h"
#include "AutomatConfig.h"
#include "MethodCodes.h"
#include "Numbers.h"
#include <algorithm>
#include <cmath>

namespace orva {

// Any value other than 256, including 1024 and 4096, gives 1024.
int shownChannels(int adcChannels) { return adcChannels == 256 ? 256 : SpectrumChannels; }

Spectra PrepareDisplay(const Spectra &repeat, int adcChannels)
{
    Spectra d = repeat;
    const int n = shownChannels(adcChannels);
    // Zeroes indices n..1023: with 256 channels, channels 257..1024 become empty; with 1024
    // nothing is cleared.
    for (auto &s : d)
        std::fill(s.begin() + n, s.end(), 0);
    return d;
}

int32_t plotMaximum(const Spectra &s, const SpectrumFlags &drawn, int channels)
{
    // The floor of 10 keeps an empty plot's axis above zero; on the log scale that gives ln 10,
    // not ln 0.
    int32_t top = 10;
    const int n = std::min(channels, SpectrumChannels);
    for (int k = 0; k < SpectrumCount; ++k)
        if (drawn[size_t(k)])
            for (int c = 0; c < n - 1; ++c)
                top = std::max(top, s[size_t(k)][size_t(c)]);
    return top;
}

double axisTop(int32_t maximum, SpectrumScale scale)
{
    return scale == SpectrumScale::Log ? std::log(double(maximum)) : double(maximum);
}

double axisValue(int64_t count, double top, SpectrumScale scale)
{
    double v = double(count);
    if (scale == SpectrumScale::Log)
        v = count < 1 ? 0 : std::log(double(count));
    return std::clamp(v, 0.0, top);
}

QString cornerLabel(SpectrumScale scale, int32_t maximum)
{
    // The top of the axis in counts on either scale: "LOG  7" would tell the operator ln(1100).
    return (scale == SpectrumScale::Log ? QStringLiteral("LOG  ") : QStringLiteral("LIN  ")) +
           formatNumber(maximum, QStringLiteral("#0"));
}

// The integer division comes first: 1024 channels give 204 per step, so labels 0, 204, ..., 1020.
int xAxisLabel(int channels, int k) { return channels / 5 * k; }

int moveCursor(int cursor, int step, int channels)
{
    const int to = cursor + step;
    if (to < 0)
        return 0;
    // Past the last channel the cursor wraps to 1: cursor 1000, step 100, channels 1024 gives 1.
    if (to > channels)
        return 1;
    return to;
}

QString cursorCaption(int channel, const Spectra &s)
{
    QString text = QStringLiteral("Spektrum    ") + formatNumber(channel, QStringLiteral("##0"));
    for (int k = 0; k < SpectrumCount; ++k) {
        // Channels outside 1..1024 read 0.
        const int32_t count = channel >= 1 && channel <= SpectrumChannels ? s[size_t(k)][size_t(channel - 1)] : 0;
        text += QStringLiteral(" / %1: ").arg(k + 1) + formatNumber(count, QStringLiteral("###########0"));
    }
    return text;
}

IntegralBounds integralBounds(const QString &from, const QString &to)
{
    const auto whole = [](const QString &t) {
        // The number is truncated toward zero and held in the int range before the cast: "12.9"
        // gives 12, and a huge number cannot overflow.
        return int(std::clamp<double>(std::trunc(double(TextToNumber(t))), INT32_MIN, INT32_MAX));
    };
    // "0" gives lower 1 and "5000" gives upper 1024. Lower may still exceed upper, and then the
    // integral is 0.
    return {std::max(1, whole(from)), std::min(SpectrumChannels, whole(to))};
}

int64_t integral(const std::array<int32_t, SpectrumChannels> &spectrum, IntegralBounds b)
{
    int64_t sum = 0;
    // Bounds are clamped again, so any IntegralBounds stays inside the array.
    for (int c = std::max(1, b.lower); c <= std::min(SpectrumChannels, b.upper); ++c)
        sum += spectrum[size_t(c - 1)];
    return sum;
}

QString integralText(int64_t sum)
{
    if (sum >= INT32_MAX)
        return QStringLiteral("OVERFLOW");
    return formatNumber(double(sum), QStringLiteral("########0"));
}

std::array<QString, SpectrumCount> integralLabels(const Spectra &s, const SpectrumFlags &drawn, IntegralBounds b)
{
    std::array<QString, SpectrumCount> out;
    for (int k = 0; k < SpectrumCount; ++k)
        if (drawn[size_t(k)])
            out[size_t(k)] = integralText(integral(s[size_t(k)], b));
    return out;
}

// Methods without a plateau discriminator open on the whole range 1..1024.
IntegralBounds openingIntegralWindow(int currentMethod, const AutomatConfig &cfg)
{
    const std::optional<WindowIndex> index = plateauDiscriminatorOfCode(currentMethod);
    if (!index)
        return {1, SpectrumChannels};
    const DiscriminatorWindow &w = cfg.windows[size_t(*index)];
    return {w.lower, w.upper};
}

} // namespace orva
