#pragma once
// The activity of a standard today, decayed from its reference date.
#include "AutomatConfig.h"
#include <QDate>
#include <optional>

namespace orva {

// Half-lives in days (years × 365) by standard record 1..6; 0 outside: 432.2 years for records 1,
// 2, 4 and 5, 28.6 years (Sr-90) for 3 and 6. The analysis and "Nastav" both use them.
double analysisHalfLifeDays(int record);
// Counts per decay of a record's standard: 2 for the Sr-90 records 3 and 6 (Sr-90 and its Y-90
// daughter), 1 for the others.
float countsPerDecay(int record);

// The reference date "dd.mm.yyyy" (dots as separators); nullopt when it is no date.
std::optional<QDate> referenceDate(const QString &text);

// A × exp(−ln 2 / T½ × days since the reference date); nullopt when the date cannot be read or
// the half-life is not positive (the caller reports a missing activity).
std::optional<double> activityNow(const StandardRecord &record, double halfLifeDays, const QDate &today);

} // namespace orva
