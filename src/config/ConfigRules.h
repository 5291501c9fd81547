#pragma once
// How a typed value becomes a stored one. The configuration dialogs and the headless set-config
// take values over through these rules, so both store the same thing for the same input.
#include "AutomatConfig.h"
#include <QString>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace orva {

// --- What a field takes: one table for the configuration dialogs and set-config ---

enum class ValueKind {
    Whole,    // a whole number ("1500", also "1500,0")
    Number,   // any number, "," or "." as its separator, an exponent allowed
    Date,     // a reference date: d.m.yyyy, a day that exists
};

struct ValueRule {
    ValueKind kind = ValueKind::Number;
    double min = -double(std::numeric_limits<float>::max());
    double max = double(std::numeric_limits<float>::max());
    bool aboveMin = false;         // min itself is not allowed ("above 0")
    std::vector<double> choices;   // when given, only these values
    bool cut = false;              // outside the range the nearest end is stored (a box that shows it)
};

// The rule of a field by the name show-config prints; nullptr for a field without one.
const ValueRule *valueRule(const QString &name);

// The whole typed text read by the rule: the value to store, or nullopt when it is refused (a
// text that is not a number as a whole, a value outside the range or the choices). A date gives 0.
std::optional<double> checkedValue(const ValueRule &rule, const QString &typed);

// What a rule allows, for a message: Czech for the dialogs, English for set-config.
QString allowedValuesCs(const ValueRule &rule);
QString allowedValuesEn(const ValueRule &rule);

// The dialogs' refusal of a typed value, naming the field and what it takes.
QString refusalText(const QString &fieldLabel, const QString &typed, const ValueRule &rule);

// What a configuration dialog's confirmation did. Refused: nothing was stored; the text names the
// field and what it takes, and box is the dialog's own number of the box to correct.
struct FormSave {
    enum Outcome { Saved, WriteFailed, Refused };
    Outcome outcome = Saved;
    QString refusal;
    int box = -1;
    bool saved() const { return outcome == Saved; }
};

// One typed box read by the rule of its field (show-config name). On a refusal 'out' says why
// and which box, and nullopt comes back.
std::optional<double> checkBox(const QString &name, const QString &label, const QString &typed, int box, FormSave &out);
// A pair out of order: what is wrong, and the upper box to correct.
FormSave pairRefusal(const QString &what, int upperBox);

// Fields that must keep their order: a discriminator window's lower and upper level, a voltage
// range's MIN and MAX.
struct OrderedPair {
    QString lower, upper;   // names as show-config prints them
};
const std::vector<OrderedPair> &orderedPairs();
// The first pair of cfg whose lower value is above its upper one (of the pairs whose names start
// with 'prefix'); nullptr when all are in order.
const OrderedPair *pairOutOfOrder(const AutomatConfig &cfg, const QString &prefix = {});

namespace cfgrule {

int16_t serviceMeasureTime(int value);  // at most 16382 s from the service menu
int16_t adcChannels(bool option1024);   // "256" gives 256, "1024" gives 4096
bool adcOption1024(int16_t stored);
// The detector as the configuration dialog shows it: 1 and 2 stay, anything else is "bez detektoru".
int16_t detectorShown(int16_t stored);

// The quantile rows "0,99", "0,95", "0,90" and their values.
float quantileOfRow(int row);
int rowOfQuantile(float value);   // -1 when no row matches

// The show-config names of the discriminator windows, by WindowIndex.
QString windowName(int index);

inline constexpr int NameWidth = 20;   // "Číslo" of a standard record
inline constexpr int DateWidth = 10;   // "Referenční datum"

} // namespace cfgrule

} // namespace orva
