#pragma once
// The fields of the small configuration dialogs as they show them, and their saves: statistics
// constants, discrimination, high-voltage limits, time intervals and power failure.
#include "AppContext.h"
#include "ConfigRules.h"
#include <QString>
#include <array>

namespace orva {

// "Konstanty pro výpočet A, NVA a NDA".
struct StatisticsForm {
    float alpha = 0, beta = 0;      // the quantiles shown under the two tables
    int alphaRow = -1, betaRow = -1;
    QString chemicalYield, shownYield;
};
StatisticsForm loadStatisticsForm(const AutomatConfig &cfg);
void chooseQuantileRow(float &value, int &row, int chosenRow);
QString quantileText(float value);   // "0.000"
// "Uložit": the two quantiles and the yield; a yield that is not above 0 is refused.
FormSave saveStatisticsForm(AppContext &ctx, const StatisticsForm &form);

// "Nastavení diskriminace": four blocks of (measurement lower, upper, plateau lower, upper).
struct DiscriminationBlock {
    const char *particle;   // "α" or "β"
    const char *caption;    // "7611 (4)", ...
    WindowIndex measurement, plateau;
};
const std::array<DiscriminationBlock, 4> &discriminationBlocks();
struct DiscriminationForm {
    std::array<std::array<QString, 4>, 4> texts;   // [block][lower, upper, plateau lower, plateau upper]
};
DiscriminationForm loadDiscriminationForm(const AutomatConfig &cfg);
// "&Ok": the windows in memory only; they are stored with the next write. Every level is checked
// (1 to 1024, the upper one from 2, the lower one not above the upper one): a bad one stores
// nothing. Boxes are numbered block × 4 + [lower, upper, plateau lower, plateau upper].
FormSave saveDiscriminationForm(AppContext &ctx, const DiscriminationForm &form);
QString discriminationLabel(int box);

// "Hranice VN": columns "Alfa 4", "TREV", "Alfa 5", "Beta" and "VEDLEJŠÍ", each MIN and MAX.
struct HvLimitColumn {
    const char *frame;
    const char *caption;
    HvLimit AutomatConfig::*limit;
};
const std::array<HvLimitColumn, 5> &hvLimitColumns();
struct HvLimitsForm {
    std::array<std::array<QString, 2>, 5> texts;   // [column][min, max]
};
HvLimitsForm loadHvLimitsForm(const AutomatConfig &cfg);
// "&Ok": every box checked against the detector's range, MIN not above MAX; AUTOMAT.CFG written.
// Boxes are numbered column × 2 + [min, max].
FormSave saveHvLimitsForm(AppContext &ctx, const HvLimitsForm &form);
QString hvLimitLabel(int box);
bool hvLimitKeyAccepted(QChar c);   // digits and ( ) p = . -

// "Časové intervaly".
struct IntervalsForm {
    QString measureInterval, hvSettleTime;
};
IntervalsForm loadIntervalsForm(const AutomatConfig &cfg);
// In memory only, not written. Whole seconds 0 to 1000 (box 0 the interval, 1 the settle time).
FormSave saveIntervalsForm(AppContext &ctx, const IntervalsForm &form);

// "UPS".
struct UpsForm {
    bool watch = false;
    QString minutes;
};
UpsForm loadUpsForm(const AutomatConfig &cfg);
bool upsKeyAccepted(QChar c);   // digits and the point
// "&Ok": minutes (1 to 9999) and watch taken over, both power panels hidden when the watch is off,
// AUTOMAT.CFG written. The owner of the long timer sets it to upsIntervalMs() afterwards.
FormSave saveUpsForm(AppContext &ctx, const UpsForm &form);
qint64 upsIntervalMs(const AutomatConfig &cfg);

} // namespace orva
