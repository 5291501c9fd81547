#pragma once
// The logic of "Výsledky měření": which cycles of a planchet count, and the new total. The window
// takes the columns from its method description (first cycle column, total, "N [o]").
#include "SampleTable.h"
#include <QString>
#include <array>

namespace orva {

// The five cycle texts of the row, from firstCycleColumn on.
std::array<QString, 5> repeatCycleTexts(const SampleTable &table, int row, int firstCycleColumn);

// The first n cycles checked, n read from the "N [o]" text (below 0 none, above 5 all).
std::array<bool, 5> initialRepeatChoice(const QString &cyclesText);

struct RepeatTotal {
    QString text;     // sum of the chosen cycles, "######0"; a text that is no number counts 0
    int chosen = 0;   // number of chosen cycles
};
RepeatTotal repeatTotal(const std::array<QString, 5> &cycleTexts, const std::array<bool, 5> &chosen);

// "Výběr": the total of the chosen cycles into totalColumn, their number into cyclesColumn.
RepeatTotal applyRepeatSelection(SampleTable &table, int row, int firstCycleColumn, int totalColumn,
                                 int cyclesColumn, const std::array<bool, 5> &chosen);

// The planchet number the dialog shows: the leading number of column 0 ("3 alfa" gives 3), or
// the row number.
int repeatPlanchetNumber(const SampleTable &table, int row, bool fromColumn0);

// "Spektra": ResultFilePath without its last four characters, "_", the planchet "00", ".SPK";
// with paired spectra (BETA-ALFA, aerosols) ".SPB" for an odd planchet and ".SPA" for an even one.
QString repeatSpectrumPath(const QString &resultFilePath, int planchet, bool pairedSpectra);

} // namespace orva
