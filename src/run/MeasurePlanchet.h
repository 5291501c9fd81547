#pragma once
// Counting of one planchet (with the measuring conditions and the 15000-s parts), the spectrum
// file of a row, and the measuring-chamber service operation.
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

// table: the window whose current row is checked for the "Er" mark (may be null).
void MeasurePlanchet(AppContext &ctx, int repeatIndex, const QString &spectrumPath,
                     const SampleTable *table);

// Result path without its last four characters, "_", the row as two digits and the extension.
QString spectrumFilePath(const QString &resultFilePath, int row, const QString &extension);

enum class ChamberStep {
    Evacuate,   // empty the measuring chamber
    Fill,       // fill it and count the filling time down
};
void ChamberCommand(AppContext &ctx, ChamberStep step);

} // namespace orva
