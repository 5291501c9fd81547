#pragma once
// The automaton's protocol as pure functions: frames, status texts, expected answer lengths, what
// an answer means, the log line, the mechanics status byte. The command engine only sequences them.
#include "AppState.h"
#include "Files.h"
#include "Seams.h"
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace orva {

constexpr uint8_t LinkProbeByte = 85;

// The commands of AutomatCommand by their code.
enum class CommandCode : int {
    MainHvProportional = 1,    // [1, p1, p2] main high voltage, proportional detector
    GuardHv = 2,               // [2, p1, p2] guard (ACO) probe high voltage
    MeasureTime = 3,           // [3, p1, p2] measuring time in seconds
    MainHvScintillation = 4,   // [4, p1, p2] main high voltage, scintillation detector
    Start = 5,                 // [5, 0, 0] start and wait for the end; problems in message boxes
    Stop = 6,                  // [6], without the link test
    Transfer = 7,              // [7, 0, 0] the data block of the last count
    InitMechanics = 8,         // [112, 0, 0]
    MovePlanchet = 9,          // [113, p1, 0]; planchet 0 goes back to the conveyor
    MechanicsState = 10,       // [126, 0, 0]
    ServiceModeOn = 11,        // [125, 0, 0]
    ServiceModeOff = 12,       // [126, 0, 0]
    DrawerOut = 13,            // 13..22: single steps of the mechanics for service
    DrawerIn = 14,
    Carousel = 15,
    CarrierUp = 16,
    CarrierDown = 17,
    CarrierToMagazine = 18,
    CarrierToProbe = 19,
    JawsOpen = 20,
    JawsClose = 21,
    ConveyorStep = 22,
    ChamberEvacuate = 23,      // 23, 24: LastFrame again, no wait for an answer
    ChamberFill = 24,
    StartQuiet = 55,           // as Start, problems in the status text only
};
constexpr int Block256Length = 1036;
// Bytes of the protocol besides the command codes.
constexpr uint8_t StopByte = 6;                  // the stop, one byte
constexpr uint8_t InitFrameByte = 112;           // 'p': the mechanics initialisation, echoed as its acknowledgement
constexpr uint8_t MoveFrameByte = 113;           // 'q': the planchet move, echoed likewise
constexpr uint8_t StartAcknowledge = 5;          // the start's frame byte, echoed alone when the count starts
// The second byte of a start the automaton refused, [5, reason]:
constexpr uint8_t StartLastDetectorKind = 2;     // 0..2: the detector fitted now (repeat the start with it)
constexpr uint8_t StartDetectorRemoved = 3;
constexpr uint8_t StartChamberNotEvacuated = 4;  // a semiconductor detector whose chamber is not evacuated
constexpr uint8_t StartLidOpenOffset = 4;        // Detector + 4: the lid is open
// The byte that ends a count.
constexpr uint8_t CountEnded = 15;
constexpr uint8_t CountBrokenOff = 14;           // the automaton broke it off

constexpr int Block1024Length = 16396;

// Frame of a command code; empty for codes without a frame of their own (23, 24 resend LastFrame)
// and for unknown codes.
QByteArray buildFrame(CommandCode code, int p1, int p2);
bool hasOwnFrame(CommandCode code);
// Status text shown before sending (without the attempt counter); nullopt = leave the text as it is.
std::optional<QString> commandStatusText(CommandCode code, int p1, const AppState &state);
// Answer length the engine waits for.
int expectedAnswerLength(CommandCode code, int adcChannels);

// Answers whose first byte may be followed at once by a second one that changes their meaning: a
// start refused with a reason ([5] then lid open, detector removed or changed), and a mechanics
// acknowledgement followed by its status byte (codes 8, 9, 13..22). A UART hands such a pair over
// in one read or in two, a character or so apart.
bool answerMayHaveSecondByte(CommandCode code);

// Command groups the engine treats alike.
bool setsValue(CommandCode code);      // 1..4: a voltage or the time, answered by its own code
bool isStart(CommandCode code);        // 5, 55
bool isServiceStep(CommandCode code);  // 13..22: one step of the mechanics, its status byte shown in brackets
// The first byte of a command's frame (what 1..4, 8 and 9 are acknowledged with); 0 without a frame.
uint8_t commandByte(CommandCode code);
// How long the engine waits after the first byte of such an answer for the second before judging
// it: SecondByteGapCharacters character times at the line's speed (start, data, parity and stop
// bits); 9600,O,8,1 when the settings cannot be read. 4 characters are 4.6 ms at 9600,O,8,1.
constexpr int SecondByteGapCharacters = 4;
double secondByteGap(const QString &portSettings);
// How long the line must stay quiet after a data block has its length before the block is taken
// (a block may come with bytes more): BlockTailQuietCharacters character times, and never less
// than BlockTailQuietFloor, more than a USB serial adapter's latency. 36.7 ms at 9600,O,8,1 and
// 30 ms at 115200, where a fixed tenth of a second was 6 % of the whole block's transfer.
constexpr int BlockTailQuietCharacters = 32;
constexpr double BlockTailQuietFloor = 0.03;
double blockTailQuiet(const QString &portSettings);
int dataBlockLength(int adcChannels);

enum class Verdict {
    Success,            // close the port, done
    Retry,              // close the port, next attempt
    Failure,            // the failure box and FailureText
    Return,             // done without closing anything more than the action says
    WaitMeasurementEnd, // codes 5/55: wait for the end byte
    WaitStatusByte,     // codes 8/9: wait for the mechanics status byte
    WaitFurtherByte     // codes 13..22: up to 30 s for the status byte shown in brackets
                        // (for 8, 9 and 13..22 the answer may already hold the status byte behind
                        // the acknowledgement: then nothing more is waited for)
};

struct AnswerAction {
    Verdict verdict = Verdict::Success;
    std::optional<QString> statusText;
    std::optional<bool> linkUp;
    std::optional<RunState> runState;
    std::optional<int16_t> detector;
    bool closePort = false;
    bool hideProgress = false;
    bool closeSplash = false;
    QString boxText;            // empty: no box
    QString boxTitle;
    MsgIcon boxIcon = MsgIcon::Error;
    bool quietWait = false;     // measurement wait without the start text and RunState change
};

// What the answer to a command means. 'attempt' is the attempt counter after the send;
// 'askedSeconds' the time the last count was asked to run (0: not known), for the data block.
AnswerAction interpretAnswer(CommandCode code, const QByteArray &answer, int attempt, int detector, int expectedLength,
                             int askedSeconds = 0);

// A data block kept from a longer answer (its last expectedLength bytes: stray bytes before the
// block are dropped) is taken only when it reads as one: byte 2 a detector kind the automaton
// reports (0, 1 or 2), and no more counted time than was asked for (with a second's grace; not
// checked when askedSeconds is 0). Stray bytes behind the block shift it, and then its time or
// detector byte is made of other bytes. An answer of the exact length is never in doubt.
bool plausibleBlock(const QByteArray &answer, int expectedLength, int askedSeconds);

// The text written into the current row when a command fails.
QString failureText(CommandCode code);

// Outcome of the byte(s) that end a measurement.
struct EndOfMeasurement {
    std::optional<RunState> runState;
    QString statusText;        // empty: unchanged
    QString boxText, boxTitle;
    bool stopIfMeasuring = false;
};
EndOfMeasurement interpretMeasurementEnd(const QByteArray &answer);

// Mechanics status byte: the eight bits most significant first and the fault text.
QString mechanicsBits(uint8_t status);
QString mechanicsFaultText(uint8_t status);

// Communication log.
enum class LogDirection { ToAutomat, FromAutomat };
QString commLogBytes(const QByteArray &bytes);
QString commLogLine(LogDirection dir, const QString &body, const QDateTime &when);   // with CR and CR LF

// Port settings text "9600,O,8,1".
struct PortParams {
    int baud = 9600;
    QChar parity = u'o';   // e, m, n, o, s
    int dataBits = 8;
    QString stopBits = QStringLiteral("1");   // "1", "1.5", "2"
};
std::optional<PortParams> parsePortSettings(const QString &text);

// The port dialog: its lists and how it reads and writes the settings text.
namespace portdialog {
QStringList portItems();      // "Com OFF", "Com1" .. "Com16"
QStringList speedItems();
QStringList dataBitItems();
// Sudá, Značka, Žádná, Lichá, Mezera: even, mark, none, odd, space, in the order of their letters.
QStringList parityItems();
// The letter the settings text stores for a position of parityItems(); QChar() outside the list.
QChar parityLetter(int index);
int parityIndexOf(QChar letter);   // -1 for a letter that is none of them
QStringList stopBitItems();
struct Selection {
    int port = 0;             // list position = port number
    QString speed, dataBits, stopBits;
    int parityIndex = -1;     // into parityItems(), -1 when the letter is unknown
};
// Preselection read from the settings text by character positions, as the dialog always did.
Selection preselect(const QString &settings, int portNumber);
// "9600,o,8,1": the parity in lower case.
QString composeSettings(const QString &speed, QChar parityLetter, const QString &dataBits, const QString &stopBits);
} // namespace portdialog

} // namespace orva
