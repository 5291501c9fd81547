#pragma once
// What the spectrum window shows, worked out without widgets: the display array, the scale and
// its maximum, the cursor and its readout, the integral between two channels.
#include "SpectrumFile.h"
#include <QString>
#include <array>

namespace orva {

struct AutomatConfig;

enum class SpectrumScale { Linear, Log };

// Set by whoever opens the window.
enum class SpectrumMode {
    Transfer = 0,       // after the transfer from the service menu
    WorkingPoint = 1,   // main voltage editable
    Measurement = 2,    // both voltages editable: the spectrum standard of a series
    File = 3            // service menu "Spektrum": voltages and time editable
};

using SpectrumFlags = std::array<bool, SpectrumCount>;

// Channels the window works over: 256, or the 1024 channels of the 1024-channel mode (the
// configuration's 1024 and 4096 both mean it; the files hold 1024).
int shownChannels(int adcChannels);

// PrepareDisplay: the repeat spectra copied for display, channels 1 .. the shown channels (the
// last one too, so that a spectrum saved again keeps it; the plot leaves it out of its scale), the
// channels above them empty.
Spectra PrepareDisplay(const Spectra &repeat, int adcChannels);

// Largest count of channels 1 .. channels-1 over the drawn spectra; at least 10.
int32_t plotMaximum(const Spectra &s, const SpectrumFlags &drawn, int channels);
// The top of the axis: the maximum, or its natural logarithm.
double axisTop(int32_t maximum, SpectrumScale scale);
// Height of a count on that axis (log: ln of the count, 0 below 1), held inside 0..top.
double axisValue(int64_t count, double top, SpectrumScale scale);
// "LIN  " or "LOG  " and the count at the top of the axis as "#0".
QString cornerLabel(SpectrumScale scale, int32_t maximum);
// Label k (0..5) under the x axis: floor(channels / 5) * k.
int xAxisLabel(int channels, int k);

// Arrow keys and the scroll bar: a step from the cursor; below 0 stops at 0, beyond the last
// channel wraps to 1.
int moveCursor(int cursor, int step, int channels);
// The window caption with the cursor readout: "Spektrum    ", the channel, then the count of each
// spectrum at that channel.
QString cursorCaption(int channel, const Spectra &s);

// "Integrál" between "Od:" and "Do:": lower at least 1, upper at most 1024.
struct IntegralBounds {
    int lower = 1;
    int upper = SpectrumChannels;
};
IntegralBounds integralBounds(const QString &from, const QString &to);
// Sum of channels lower..upper, in 64 bits: it never wraps.
int64_t integral(const std::array<int32_t, SpectrumChannels> &spectrum, IntegralBounds b);
// "########0", or "OVERFLOW" once the sum reaches the largest 32-bit value.
QString integralText(int64_t sum);
// The result label of each spectrum: its integral when drawn, empty otherwise.
std::array<QString, SpectrumCount> integralLabels(const Spectra &s, const SpectrumFlags &drawn, IntegralBounds b);

// "Od:"/"Do:" when the window opens: the plateau discriminator window of CurrentMethod, else 1..1024.
IntegralBounds openingIntegralWindow(int currentMethod, const AutomatConfig &cfg);

} // namespace orva
