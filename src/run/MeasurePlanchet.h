#pragma once
// Counting of one planchet (with the measuring conditions and the 15000-s parts), the spectrum
// file of a row, and the measuring-chamber service operation.
#include "ResultPath.h"
#include "RunDescription.h"
#include "SpectrumFile.h"
#include <QByteArray>
#include <QString>

namespace orva {

class AppContext;
struct AppState;
class SampleTable;

// The longest time sent in one set-time command.
constexpr int MaxCountingPart = 15000;

// What a counting leaves besides the state.
struct PlanchetCounted {
    QString spectrumNotWritten;   // why the spectrum file could not be written; empty when it was
                                  // (or none was asked for)
};

// table: the window whose current row is checked for the "Er" mark (may be null). A spectrum file
// that cannot be written is said in the status bar and the communication log; the counts stay.
PlanchetCounted MeasurePlanchet(AppContext &ctx, int repeatIndex, const QString &spectrumPath,
                                const SampleTable *table);


enum class ChamberStep {
    Evacuate,   // empty the measuring chamber
    Fill,       // fill it and count the filling time down
};
void ChamberCommand(AppContext &ctx, ChamberStep step);

} // namespace orva
