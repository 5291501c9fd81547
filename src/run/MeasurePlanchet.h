#pragma once
// Counting of one planchet (with the measuring conditions and the 15000-s parts), the spectrum
// file of a row, and the measuring-chamber service operation.
#include "CountStep.h"
#include "ResultPath.h"
#include "RunDescription.h"
#include "SpectrumFile.h"
#include <QByteArray>
#include <QString>

namespace orva {

class AppContext;
struct AppState;

// The longest time sent in one set-time command.
constexpr int MaxCountingPart = 15000;

enum class PlanchetEnd {
    Counted,       // the counts of this planchet (after parts: their sums)
    EndedFromPc,   // counted, but a part's end byte never came and it was ended from here
    NotCounted,    // the mechanics failed on the planchet (its row is marked "Er"): nothing counted
    Stopped,       // a stop, or the automaton broke off: nothing of this repeat counts
    Failed,        // a command or the transfer failed: nothing of this repeat counts
};

struct PlanchetOutcome {
    PlanchetEnd end = PlanchetEnd::Failed;
    CountSet counts;             // zero unless counted
    CommandOutcome command;      // the command that ended the measurement early; else the move
    QString spectrumNotWritten;  // why the spectrum file could not be written (the status bar and
                                 // the communication log have said it); empty when it was
    bool counted() const { return end == PlanchetEnd::Counted || end == PlanchetEnd::EndedFromPc; }
};

// One counting of the current planchet: the move and the conditions wait on the first repeat, the
// parts of a long count, the spectrum into its repeat's place and the file. skipFaultedPlanchet:
// a mechanics fault reported by the move leaves the planchet uncounted (the windows that mark it).
PlanchetOutcome MeasurePlanchet(AppContext &ctx, int repeatIndex, const QString &spectrumPath,
                                bool skipFaultedPlanchet);

// The spectrum window's "START": repeat 1 of the current planchet into the spectrum path; its
// counts, nothing when it was not counted.
std::optional<CountSet> countPlanchetForSpectrum(AppContext &ctx, const QString &spectrumPath);


enum class ChamberStep {
    Evacuate,   // empty the measuring chamber
    Fill,       // fill it and count the filling time down
};
void ChamberCommand(AppContext &ctx, ChamberStep step);

} // namespace orva
