#pragma once
// The series behind a method window's "Start měření", once the window has taken the result name
// and set RunState to 1: the one-second test count, the mechanics initialisation, the planchet
// count of the table, then the run with the window's SaveTable and evaluation.
#include <functional>

namespace orva {

class AppContext;
class PlateauModel;
class SampleTable;
struct MethodDescription;

// How a series started from a window ended.
struct SeriesEnd {
    bool completed = false;   // ran to its end; false when it ended early (stopped, failed, or the
                              // automaton did not answer at the start)
    bool written = false;     // the result file was written
};

// plateau: the plateau window's model (standard rows and plateau files show there); without one
// the run keeps its plateau to itself. 'written' is called when the result file has been written
// for the first time.
SeriesEnd runSeriesFromWindow(AppContext &ctx, const MethodDescription &method, SampleTable &table,
                              PlateauModel *plateau = nullptr, const std::function<void()> &written = {});

// Fills the method windows' hooks for starting and stopping a series; 'ended', when given, is told
// how each series started from a window ended.
struct WindowHooks;
void installSeriesHooks(AppContext &ctx, WindowHooks &hooks, PlateauModel &plateau,
                        std::function<void(const SeriesEnd &)> ended = {});

} // namespace orva
