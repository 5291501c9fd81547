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

// The high-voltage dialogue (or, in the aerosol window, the voltages set without asking), then the
// settle text and wait. onRow1: the dialogue runs because row 1 holds no standard (not because
// the series starts further down). A working point taken from a plateau file is loaded into
// 'plateau' and analysed there. Leaves RunState 2 when the operator refused.
void RunHvDialogue(AppContext &ctx, const RunDescription &d, SampleTable &table, bool onRow1, PlateauModel &plateau);

// The record of the standard table a standard row names: its description (column 3), upper-cased
// and cut to 20 characters, equal to a record name (upper-cased) among the first 'recordsCompared'
// records; 0 when none is.
int MatchStandardRecord(const AutomatConfig &cfg, const QString &description, int recordsCompared);

// A spectrum-standard row ("SPE"): the operator measures the standard in the spectrum window; its
// counts (and in the general windows the efficiency) go into the row, then the voltage settles.
// Leaves RunState 2 when the standard was not ended in order; false (nothing done) when the program
// has no spectrum window.
bool RunSpectrumStandardRow(AppContext &ctx, const RunDescription &d, SampleTable &table, int row);

} // namespace orva
