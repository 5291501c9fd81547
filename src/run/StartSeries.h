#pragma once
// The series behind a method window's "Start měření", once the window has taken the result name
// and set RunState to 1: the one-second test count, the mechanics initialisation, the planchet
// count of the table, then the run with the window's SaveTable and evaluation.
namespace orva {

class AppContext;
class PlateauModel;
class SampleTable;
struct MethodDescription;

// plateau: the plateau window's model (standard rows and plateau files show there); without one
// the run keeps its plateau to itself. True when the series completed; false when it ended early
// (stopped, failed, or the automaton did not answer at the start).
bool runSeriesFromWindow(AppContext &ctx, const MethodDescription &method, SampleTable &table,
                         PlateauModel *plateau = nullptr);

// Fills the method windows' hooks for starting and stopping a series.
struct WindowHooks;
void installSeriesHooks(AppContext &ctx, WindowHooks &hooks, PlateauModel &plateau);

} // namespace orva
