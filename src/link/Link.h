#pragma once
// The instrument link: link test, the command engine, the mechanics status byte, the short
// measurement cycles and the stop. Outcomes come back through AppState, never as exceptions.
#include "AppContext.h"
#include "Protocol.h"

namespace orva {

// Sends 85 up to four times and expects 85 back; leaves the port open.
bool LinkCheck(AppContext &ctx);
// Link test with the status text and indicators of the main window.
void LinkRefresh(AppContext &ctx);

// One command of the automaton (codes 1..24 and 55); see Protocol.h for the frames.
void AutomatCommand(AppContext &ctx, int code, int p1 = 0, int p2 = 0);
// Convenience: the 16-bit value split into high and low byte.
void AutomatCommandValue(AppContext &ctx, int code, int value);
// A high voltage in volts with command 1 or 4 (main detector) or 2 (guard probe); MainHvSet or
// GuardHvSet take it first, so that the status text of the command shows it.
void SetHighVoltage(AppContext &ctx, int code, int volts);

void DecodeMechanicsStatus(AppContext &ctx, uint8_t status);

bool DetectDetector(AppContext &ctx);
void ShortCountMeasurement(AppContext &ctx);
void StopMeasurement(AppContext &ctx);

// One line of the communication log (KOMAUTO.KOM or the .KOM beside the result file).
void appendCommLog(AppContext &ctx, LogDirection dir, const QString &body);
void logFrame(AppContext &ctx, LogDirection dir, const QByteArray &bytes, int code);

// Power check with the long timer's control; true on mains power.
bool powerCheckWithTimer(AppContext &ctx);

} // namespace orva

namespace orva {

// Start-up configuration of the port (not opened): settings, input buffer, port number.
// PortNumber < 1 leaves LinkUp 0; otherwise LinkUp is 1 until a test says otherwise.
void configurePort(AppContext &ctx, int inputBufferSize = 21000);

// The port dialog's OK: new port number and settings text, the port reconfigured (and opened for
// a real port), AUTOMAT.CFG written. Each step goes on when the one before failed.
void applyPortChoice(AppContext &ctx, int portNumber, const QString &settings);

} // namespace orva
