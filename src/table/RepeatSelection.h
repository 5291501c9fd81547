#pragma once
// The logic of "Výsledky měření": which cycles of a planchet count, and the new total.
#include "SampleTable.h"
#include <QString>
#include <array>
#include <optional>

namespace orva {

struct RepeatColumns {
    int firstCycle = 15;       // counts of cycles 1 to 5 in firstCycle .. firstCycle + 4
    int total = 10;            // "N [imp]"
    int cycles = 5;            // "N [o]"
    bool numberFromColumn0 = false;   // planchet number from column 0 (else the row number)
};

// The columns of the method's table (the same for every row); nullopt for a method without the
// dialog's "Výběr" (the dialog then only closes). currentColumn is the total of the general windows.
std::optional<RepeatColumns> repeatColumns(int methodId, int currentColumn);

// The five cycle texts of the row.
std::array<QString, 5> repeatCycleTexts(const SampleTable &table, int row, const RepeatColumns &cols);

// The first n cycles checked, n read from "N [o]" (0 to 5).
std::array<bool, 5> initialRepeatChoice(const SampleTable &table, int row, const RepeatColumns &cols);

struct RepeatTotal {
    QString text;   // sum of the chosen cycles, "######0"; a text that is no number counts 0
    int chosen = 0; // number of chosen cycles
};
RepeatTotal repeatTotal(const std::array<QString, 5> &cycleTexts, const std::array<bool, 5> &chosen);

// "Výběr": writes the total and the number of chosen cycles into the row. False (nothing written)
// for a method without the dialog's columns.
bool applyRepeatSelection(SampleTable &table, int methodId, int row, int currentColumn,
                          const std::array<bool, 5> &chosen);

// Planchet number shown by the dialog and used for the spectrum file name.
int repeatPlanchetNumber(const SampleTable &table, int row, const RepeatColumns &cols);

// "Spektra": ResultFilePath without its last four characters, "_", the planchet "00", ".SPK"
// (methods 8 and 10: ".SPB" for an odd planchet, ".SPA" for an even one).
QString repeatSpectrumPath(const QString &resultFilePath, int planchet, int methodId);

} // namespace orva
