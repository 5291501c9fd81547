#pragma once
// Counting of one planchet (with the measuring conditions and the 15000-s parts), the spectrum
// file of a row, and the measuring-chamber service operation.
#include "RunDescription.h"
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

// The spectrum-file fields written into 'bytes' at their offsets (bytes past them are kept).
void writeSpectrumRecord(const AppState &s, QByteArray &bytes);
constexpr int SpectrumFileSize = 20498;

// mode 1 evacuates the chamber, mode 2 fills it and counts the filling time down.
void ChamberCommand(AppContext &ctx, int mode);

// Sets the main high voltage with the given command (by detector: 4 or 1, none for no detector).
void setMainHv(AppContext &ctx, HvCommand command, int volts);
void setGuardHv(AppContext &ctx, int volts);

} // namespace orva
