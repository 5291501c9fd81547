#pragma once
// What the spectrum window does with the automaton, the state and the configuration: the transfer
// of the service menu, "START", "Pr.bod", "STOP", "Zavřít", and the spectrum standard of a series.
#include "AppState.h"
#include "SpectrumFile.h"
#include <functional>
#include <optional>

namespace orva {

class AppContext;

// Service menu "&4-Přenos dat do PC": the data block fetched and decoded; RunState 0 afterwards.
// The record holds the transferred spectrum as spectrum 1 and the decoded values; a block that
// could not be fetched or decoded gives an empty record and says so in the status text.
SpectrumRecord TransferSpectrum(AppContext &ctx);

// The values of the window's boxes.
struct SpectrumBoxes {
    int mainHv = 0;
    int measureTime = 0;
    int guardHv = 0;
};

// The one-planchet measurement of the run (MeasurePlanchet with repeat 1) into the spectrum path:
// its counts, nothing when the planchet was not counted.
using MeasureOnePlanchet = std::function<std::optional<CountSet>(AppContext &ctx, const QString &spectrumPath)>;

enum class StartOutcome {
    Refused,    // the detector does not suit the method, or a voltage was refused: nothing counted
    Stopped,    // stopped or failed on the way: no counts
    Measured
};
struct SpectrumStart {
    StartOutcome outcome = StartOutcome::Refused;
    CountSet counts;   // of the planchet measured
};
// "START" up to the measured spectrum: the voltages set and settled, one planchet measured with
// its spectrum saved beside the result file (SERVIS.SPK without one).
SpectrumStart StartSpectrumMeasurement(AppContext &ctx, const SpectrumBoxes &boxes, const MeasureOnePlanchet &measure);

// "Pr.bod" after "Integrál": StandardCounts from the integral of spectrum 1; with a selected
// standard its efficiency, the question and, on Yes, the standard record written to AUTOMAT.CFG,
// which ends a standard the series waits for. True when the operator stored it.
bool StandardWorkingPoint(AppContext &ctx, int64_t integralOfSpectrum1, const SpectrumBoxes &boxes, bool fileMode);
// Efficiency of the standard record: counts / (A [kBq] * 1000 * time); 1 when A or the time is 0.
double standardEfficiency(double counts, float activityKbq, int measureTime);

// "STOP": the count stopped, a waiting standard ended, RunState 2.
void StopSpectrum(AppContext &ctx);
// "Zavřít": the same, sending the stop only when something is counting.
void CloseSpectrum(AppContext &ctx);
// A method window's stop: a standard the series waits for is ended.
void EndSpectrumWait(AppContext &ctx);

// The spectrum standard of a series row: the window opened in its standard mode, events let through
// until the operator ends the standard there, GuardHv 0, the window closed. False (nothing done)
// when the program has no spectrum window.
bool MeasureStandardSpectrum(AppContext &ctx);

} // namespace orva
