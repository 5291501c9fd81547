#pragma once
// The detector's working point at the start of a series: the method's standard record, and the
// high-voltage dialogue when no standard planchet gives it.
#include <QString>

namespace orva {

class AppContext;
struct AppState;
class PlateauModel;
struct AutomatConfig;
class SampleTable;
struct RunDescription;

// Chooses the method's record of the standard table and takes its voltages.
void SelectStandardEntry(AppState &s);

// How a working point at the start of a series or on a standard row ended.
enum class WorkingPointEnd {
    Ready,   // the voltages are set (or, with a negative working point from a file, left as they were)
    Ended,   // refused, stopped, not found, or a voltage could not be set: the series ends (RunState 2)
};

// The high-voltage dialogue (or, in the aerosol window, the voltages set without asking), then the
// settle text and wait. onRow1: the dialogue runs because row 1 holds no standard (not because
// the series starts further down). A working point taken from a plateau file is loaded into
// 'plateau' and analysed there.
WorkingPointEnd RunHvDialogue(AppContext &ctx, const RunDescription &d, SampleTable &table, bool onRow1,
                            PlateauModel &plateau);

// A spectrum-standard row ("SPE"): the operator measures the standard in the spectrum window; its
// counts (and in the general windows the efficiency) go into the row, then the voltage settles.
// Leaves RunState 2 when the standard was not ended in order; false (nothing done) when the program
// has no spectrum window.
bool RunSpectrumStandardRow(AppContext &ctx, const RunDescription &d, SampleTable &table, int row);

} // namespace orva
