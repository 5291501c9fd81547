#pragma once
// What the plateau window's toolbar commands do, apart from the widgets: the service check of
// "Start", "Stop", "Nový", "Analýza" with its voltage questions, "Nastav" (the marked voltage and
// the decay-corrected efficiency into the standard record and the automaton) and the copy of the
// selected grid rows.
#include <QString>

namespace orva {

class AppContext;
class PlateauModel;

// "Start": true when the HV scan dialog may open (service mode); CurrentMethod becomes 0.
bool plateauStartAllowed(AppContext &ctx);
void plateauStop(AppContext &ctx);
void plateauNew(AppContext &ctx, PlateauModel &model);
void plateauAnalyse(AppContext &ctx, PlateauModel &model);

// "Nastav": what was stored and whether the operator let it go into AUTOMAT.CFG and the automaton.
struct WorkingPointSetting {
    bool stored = false;      // the record got the voltage and efficiency (in memory)
    bool written = false;     // the operator agreed: AUTOMAT.CFG written and the voltage sent
    float efficiency = 0;
    double activityNow = 0;   // kBq
};
WorkingPointSetting plateauSetWorkingPoint(AppContext &ctx, PlateauModel &model);

// Ctrl+C: rows firstRow..lastRow, cells from the current column (column 0 when it is 2) to
// lastColumn, each followed by a tab, CR LF after each row.
QString plateauCopyText(const PlateauModel &model, int firstRow, int lastRow, int currentColumn, int lastColumn);

} // namespace orva
