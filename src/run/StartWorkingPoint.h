#pragma once
// The detector's working point at the start of a series: the method's standard record, and the
// high-voltage dialogue when no standard planchet gives it.
namespace orva {

class AppContext;
struct AppState;
class SampleTable;
struct RunDescription;

// Chooses the method's record of the standard table and takes its voltages.
void SelectStandardEntry(AppState &s);

// The high-voltage dialogue (or, in the aerosol window, the voltages set without asking), then the
// settle text and wait. onRow1: the dialogue runs because row 1 holds no standard (not because
// the series starts further down). Leaves RunState 2 when the operator refused.
void RunHvDialogue(AppContext &ctx, const RunDescription &d, SampleTable &table, bool onRow1);

} // namespace orva
