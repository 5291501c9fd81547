#pragma once
// The table side of the method-window commands: a new table, clearing for a new or repeated
// measurement, the result name at a start and the captions. The window collects the answers.
#include "MethodDescription.h"
#include <QDateTime>

namespace orva {

class AppContext;

// Headers, widths, alignments and header height of the method (row 0 and the column layout).
void applyColumnLayout(const MethodDescription &d, SampleTable &t, const AppContext &ctx);

// "Nový soubor" after the planchet-count answer (non-empty): the count rules with their message,
// then the rows rebuilt and filled. Returns the planchet count used.
int newTable(const MethodDescription &d, SampleTable &t, AppContext &ctx, const QString &answer);
// The table of a window just created: PlanchetCount rows (capped), empty cells.
void initialTable(const MethodDescription &d, SampleTable &t, AppContext &ctx);

// "Nové měření": all columns from 1 cleared, column 0 renumbered; "Opakované měření": the
// measured columns cleared. Both restart the series at planchet 1.
void newMeasurement(const MethodDescription &d, SampleTable &t, AppContext &ctx);
void repeatMeasurement(const MethodDescription &d, SampleTable &t, AppContext &ctx);

// The name offered at a start: "ddmmhhnn" and the window's suffix.
QString proposedResultName(const MethodDescription &d, const QDateTime &now);

// Captions once a started series has written its result file, and after a save or load: the
// title, a blank and the path as the file system has it.
QString startCaption(const MethodDescription &d, const QString &path, const QDateTime &now);
QString savedCaption(const MethodDescription &d, const QString &path, const QString &stamp);

} // namespace orva
