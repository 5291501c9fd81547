#pragma once
// Cell colours of the radium table: which cells a row of a given code needs filled in.
#include "SampleTable.h"
#include <QString>

namespace orva {

// MarkRequiredCells: kind 0 none, 1 POZ, 2 URA, 3 VZO, 4 STA.
void markRequiredCells(SampleTable &t, int kind, int row);
// The kind a code asks for after a code choice.
int requiredCellsKind(const QString &code);

} // namespace orva
