#pragma once
// How a typed value becomes a stored one. The configuration dialogs and the headless set-config
// take values over through these rules, so both store the same thing for the same input.
#include <QString>
#include <cstdint>

namespace orva {

// A decimal box: "," or "." as separator, the leading number counts, an unreadable text gives 0.
float readDecimalBox(const QString &text);
// A whole-number box: the leading number rounded half to even, held within 16 bits.
int16_t readWholeBox(const QString &text);
int32_t readWholeBox32(const QString &text);

// A box the user left as it was shown keeps the stored value (a shown value is rounded to the
// box's format; taking it back would round the stored one); a changed box is read.
float takeDecimal(const QString &text, const QString &shown, float stored);

namespace cfgrule {

int16_t secondaryTestRate(int value);   // "Vedl.kanál": cut to 400..600
int16_t interval(int value);            // "Časové intervaly": a negative value becomes 1
int32_t upsMinutes(int64_t value);      // "Čas režimu UPS": 0 or less becomes 1, at most 9999
int16_t serviceMeasureTime(int value);  // at most 16382 s from the service menu
int16_t adcChannels(bool option1024);   // "256" gives 256, "1024" gives 4096
bool adcOption1024(int16_t stored);
// The detector as the configuration dialog shows it: 1 and 2 stay, anything else is "bez detektoru".
int16_t detectorShown(int16_t stored);

// The quantile rows "0,99", "0,95", "0,90" and their values.
float quantileOfRow(int row);
int rowOfQuantile(float value);   // -1 when no row matches

inline constexpr int NameWidth = 20;   // "Číslo" of a standard record
inline constexpr int DateWidth = 10;   // "Referenční datum"

} // namespace cfgrule

} // namespace orva
