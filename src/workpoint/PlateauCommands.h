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

// "Nastav": the marked voltage and the efficiency against the standard's decayed activity (with
// the analysis' half-life and factor for the record) into the standard record, AUTOMAT.CFG and the
// automaton, all on "Ano" only. A voltage outside the allowed range or an impossible efficiency is
// refused before the question.
struct WorkingPointSetting {
    bool stored = false;      // the operator agreed: the record got the voltage and efficiency
    bool written = false;     // AUTOMAT.CFG written and the voltage sent
    float efficiency = 0;
    double activityNow = 0;   // kBq
};
WorkingPointSetting plateauSetWorkingPoint(AppContext &ctx, PlateauModel &model);

// Ctrl+C: rows firstRow..lastRow, cells from the current column (column 0 when it is 2) to
// lastColumn, each followed by a tab, CR LF after each row.
QString plateauCopyText(const PlateauModel &model, int firstRow, int lastRow, int currentColumn, int lastColumn);

} // namespace orva
