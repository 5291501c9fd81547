#pragma once
// One count of the automaton as every counting path makes it (a series row, a plateau point, the
// guard search, the HV scan, the test count, the service transfer): the time set, the start with
// its wait for the end of the count, the transfer of the block and its decoding. Whatever goes
// wrong on the way ends the count without counts, so that no path can record counts that were not
// measured for it.
#include "Link.h"

namespace orva {

enum class CountEnd {
    Counted,   // the block of this count was decoded
    Stopped,   // a stop request, or the automaton broke the count off (lid, detector, mechanics)
    Failed,    // a command failed or went unanswered, the line went away, the start was refused,
               // or the block could not be decoded or counted no time
};

struct CountOutcome {
    CountEnd end = CountEnd::Failed;
    CountSet counts;               // this count's; zero unless Counted
    bool endedFromPc = false;      // the end byte never came and the count was ended from here
    CommandOutcome command;        // the command that ended the count early (its failure text)
    bool counted() const { return end == CountEnd::Counted; }
};

// The steps around the start; each path has its own pauses.
struct CountSteps {
    std::optional<int> seconds;          // the set-time command first, with MeasureTime = seconds
    double afterTime = 0.25;             // pause after it
    CommandCode start = CommandCode::Start;
    bool noStartWithoutDetector = false; // without a detector only the transfer is asked for
    bool idleBeforeCommands = false;     // RunState 0 before the set-time and the start
    bool tone = false;                   // 500 Hz for 100 ms after the start
    double beforeTransfer = 0.25;
    double afterTransfer = 0;            // a stop during this pause still drops the count
};

// How a command's outcome ends a count (or a scan made of counts); nullopt when it goes on.
std::optional<CountEnd> countEndOf(const CommandOutcome &out);

// One count. Anything but Counted leaves RunState 2.
CountOutcome CountOnce(AppContext &ctx, const CountSteps &steps);

// The transfer of the last count's block and its decoding (the service menu's transfer, and the
// end of CountOnce).
CountOutcome FetchCounts(AppContext &ctx);

// The one-second test count before a series (RequestedTime, start without boxes): MeasureTime 0
// when it counted; otherwise the menus are unlocked.
CountOutcome ShortCountMeasurement(AppContext &ctx);

} // namespace orva
