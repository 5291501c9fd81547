#pragma once
// The BETA-ALFA table: an alpha block of N rows, an empty separator row and a beta block.
#include "SampleTable.h"

namespace orva {

// Planchets of a BETA-ALFA table of the given row count (2N + 2 rows).
inline int alfaBetaPlanchets(const SampleTable &t) { return (t.rowCount() - 2) / 2; }
// Rows 2N + 2, labels "k alfa", empty separator, "k beta".
void buildAlfaBetaRows(SampleTable &t, int planchets);
// ShadeAlfaBetaBlocks: green alpha block, white emptied separator, yellow beta block.
void shadeAlfaBetaBlocks(SampleTable &t);
// An edit of columns 1 to 8 in an alpha row goes to the same cell of its beta row.
void mirrorAlfaToBeta(SampleTable &t, int row, int column);

} // namespace orva
