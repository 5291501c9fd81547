#pragma once
// The instrument link: link test, the command engine, the mechanics status byte, the short
// measurement cycles and the stop. Outcomes are returned and left in AppState, never thrown.
#include "AppContext.h"
#include "Protocol.h"
#include <optional>

namespace orva {

// Sends 85 up to four times and expects 85 back; leaves the port open.
bool LinkCheck(AppContext &ctx);
// Link test with the status text and indicators of the main window.
void LinkRefresh(AppContext &ctx);
// An open port whose device went away (a USB adapter pulled, the line hung up): nothing more
// will come over it.
bool deviceGone(AppContext &ctx);
// Closes such a port, sets LinkUp 0, shows the no-link indicator and tells the user in the status
// text and a box.
void reportLostDevice(AppContext &ctx);

// How a command ended. AppState says the same through LinkUp, RunState, Detector and
// ReceiveBuffer, which the callers of the old program read.
enum class CommandResult {
    Done,          // answered as asked: a value set, a count ended by its end byte, a block, a status byte
    Demo,          // demonstration mode (port 0): nothing was sent
    NoLink,        // the link test failed (nothing was sent), or the port's device went away; RunState 2
    NoAnswer,      // three attempts without an answer; RunState 2, LinkUp 0
    Failed,        // wrong answers until the attempts ran out: the failure box was shown
    Refused,       // the automaton did not start the count (chamber not evacuated); RunState 0
    Stopped,       // RunState 2: a stop request, or the automaton broke off (lid, detector, mechanics)
    EndedFromPc,   // a count whose end byte never came, ended from here; RunState 4
    OutOfRange,    // a high voltage outside the detector's range: refused, nothing was sent
};

struct CommandOutcome {
    CommandResult result = CommandResult::Done;
    QByteArray answer;   // what came back; for Transfer the data block
    // The failure handling ran: the text a run notes in the row it measures ("PC-ORVA (...)").
    QString failureText;
    // The status byte after a mechanics command named a fault (the row is the run's to mark "Er").
    std::optional<uint8_t> mechanicsFault;
    bool done() const { return result == CommandResult::Done; }
};

// What went wrong, for the status text of a command the operator gave (empty when it was sent
// and answered, or in demonstration mode).
QString outcomeText(const CommandOutcome &out, CommandCode code);

// A command the operator gives outside a series (a service item, the plateau window's voltages,
// the transfer) starts afresh: a stop, a mechanics fault or a missing answer before left RunState
// 2, which would end its link test at once. Nothing changes while a series runs or a command is
// still on the line.
void freshCommandStart(AppState &s);

// One command of the automaton; see Protocol.h for the frames.
CommandOutcome AutomatCommand(AppContext &ctx, CommandCode code, int p1 = 0, int p2 = 0);
// Convenience: the 16-bit value split into high and low byte.
CommandOutcome AutomatCommandValue(AppContext &ctx, CommandCode code, int value);

// Status text, the fault box and the stop of a serious fault; true when the byte names a fault.
bool DecodeMechanicsStatus(AppContext &ctx, uint8_t status);

bool DetectDetector(AppContext &ctx);
void StopMeasurement(AppContext &ctx);

// One line of the communication log (KOMAUTO.KOM or the .KOM beside the result file).
void appendCommLog(AppContext &ctx, LogDirection dir, const QString &body);
void logFrame(AppContext &ctx, LogDirection dir, const QByteArray &bytes, CommandCode code);

// Power check with the long timer's control; true on mains power.
bool powerCheckWithTimer(AppContext &ctx);

} // namespace orva

namespace orva {

// Start-up configuration of the port (not opened): settings, input buffer, port number, and the
// device claimed for this program (the outcome is returned; refused, LinkUp is 0 and nothing may
// be sent). PortNumber < 1 leaves LinkUp 0; otherwise LinkUp is 1 until a test says otherwise.
LockOutcome configurePort(AppContext &ctx, int inputBufferSize = 21000);

// The port dialog's OK: the old device closed, the new port number and settings text, the device
// used so far let go and the new one claimed, AUTOMAT.CFG written, then the link test on the new
// port (which leaves a real port open). Each step goes on when the one before failed; a device
// another program holds is said in a box, and nothing is sent to it.
void applyPortChoice(AppContext &ctx, int portNumber, const QString &settings);

// "Volba portu RS232" of the menu: the port dialog, and when it changed the port or its settings
// the link test at once, so that the link light tells about the new port.
void choosePort(AppContext &ctx);

} // namespace orva
