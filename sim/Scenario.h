#pragma once
// What the simulated automaton is and holds: line settings, detector, what lies on each conveyor
// position, the count-vs-voltage curves, timings and the faults to play. Read from a small text
// file (sim/README.md) or filled in by a test.
#include <QByteArray>
#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace orva::sim {

// "9600,O,8,1" and the like; the parity letter in either case, stop bits 1, 1.5 or 2.
struct LineSettings {
    int baud = 9600;
    char parity = 'O';   // upper case: E, M, N, O, S
    int dataBits = 8;
    double stopBits = 1;

    static std::optional<LineSettings> parse(const QString &text);
    QString text() const;
    // Start bit + data bits + parity bit (when there is one) + stop bits.
    double bitsPerByte() const;
    double secondsPerByte() const { return bitsPerByte() / baud; }
    bool operator==(const LineSettings &) const = default;
};

// Plateau-shaped response of a counter to its high voltage: a logistic rise centred on 'mid'
// volts, 'width' volts wide, then a gentle slope of 'slope' per cent per 100 V past the knee
// (mid + 3 widths). factor() is about 1 on the plateau and 0 far below it.
struct Curve {
    double mid = 700;
    double width = 20;
    double slope = 3;
    double factor(double volts) const;
};

// Counts per second (on the plateau of 'curve') spread evenly over spectrum channels first..last
// (1-based, in the scenario's channel count).
struct Group {
    int first = 1;
    int last = 1;
    double rate = 0;
    QString curve = QStringLiteral("main");
    bool operator==(const Group &) const = default;
};

struct Position {
    enum Kind { Empty, Absent, Loaded };
    Kind kind = Empty;            // Empty: a planchet with nothing on it; Absent: no planchet
    std::vector<Group> groups;    // Loaded: what it holds
};

enum class FaultKind {
    Silent,            // frames with command byte 'code' (all frames when code < 0) get no answer
    Answer,            // frames with command byte 'code' are answered with 'bytes' instead
    WrongEcho,         // the link test is answered with 'bytes' (default 85 85)
    LidOpen,           // start answered [5, detector + 4], nothing counted
    DetectorRemoved,   // start answered [5, 3], nothing counted
    DetectorChanged,   // the fitted detector becomes 'value'; the next start is answered [5, value]
    ChamberNotReady,   // start answered [5, 4], nothing counted
    Mechanics,         // the status byte after a mechanics command is 'value'
    NoStatus,          // no status byte after a mechanics command
    BlockStall,        // the data block pauses after 'value' bytes for 'seconds' (< 0: for good)
    BlockShort,        // the data block is cut to 'value' bytes
    Stray,             // 'bytes' are sent before (or 'after') the next answer, end byte or status byte
    EndByte,           // a count ends with 'value' instead of 15
    NoEnd,             // a count never sends its end byte
    NoStopAnswer,      // the stop byte is not answered
    Split,             // an answer of two bytes or more: its first byte, then the rest 'seconds' later
    Joined,            // a mechanics command's acknowledgement goes out with its status byte, in one write
    Delay,             // frames with command byte 'code' are taken up 'seconds' late
    BlockLong,         // the data block comes with 'value' extra bytes before (or 'after') it
    BlockEndless,      // after the data block bytes keep coming for 'seconds' (< 0: until cleared)
    Vanish,            // the device is gone: now, or 'seconds' after the next frame 'code'
    Reset,             // the automaton restarts: now, or 'seconds' after the next frame 'code'; sends 'bytes'
};

// Where a stray byte goes: around the answer to a frame, the end-of-count byte or the status byte.
enum class StrayAt { Answer, End, Status };

// The commands that acknowledge at once and send the mechanics status byte when done.
bool isMechanicsCommand(int code);

struct Fault {
    FaultKind kind = FaultKind::Silent;
    int code = -1;        // the command byte concerned (-1 = any); Vanish, Reset: the frame that arms them
    int value = 0;
    double seconds = -1;
    QByteArray bytes;
    int remaining = -1;   // how many more times it fires; -1 = until cleared
    int skip = 0;         // occasions it lets pass before it first fires
    StrayAt at = StrayAt::Answer;   // Stray: which write it joins
    bool after = false;             // Stray, BlockLong: the bytes follow instead of leading

    // "lid-open", "silent 85 x2", "mechanics 0x50 skip 2 x1", "block-stall 500 4" ... (sim/README.md)
    static std::optional<Fault> parse(const QString &text, QString *error = nullptr);
    static std::optional<FaultKind> kindFromName(const QString &name);
    static QString name(FaultKind kind);
    QString text() const;
};

struct Scenario {
    int channels = 256;           // 256 or 1024 (the 1024 block carries 4096 raw channels)
    int detector = 1;             // 0 none, 1 scintillation, 2 proportional
    LineSettings line;
    int capacity = 16;            // conveyor positions
    double latency = 0.005;       // seconds from the end of a frame to its answer
    int fifo = 14;                // receive FIFO trigger level of the PC's UART (1 = byte by byte)
    double initTime = 3;          // mechanics initialisation until the status byte
    double moveTime = 2;          // planchet move until the status byte
    double stepTime = 1;          // single service step until the status byte
    std::map<QString, Curve> curves{{QStringLiteral("main"), Curve{}},
                                    {QStringLiteral("guard"), Curve{800, 20, 1}}};
    double guardRate = 5;         // secondary channel, counts per second on its plateau
    std::vector<Group> background;   // under the detector with or without a planchet
    std::map<int, Position> positions;   // positions not listed hold an empty planchet
    int mainHv = 0;               // voltages when the automaton is switched on
    int guardHv = 0;
    unsigned noiseSeed = 0;       // 0: counts are the exact expectation (rounded); else Poisson
    std::vector<Fault> faults;

    Position position(int n) const;
    Curve curve(const QString &name) const;

    static std::optional<Scenario> parse(const QString &text, QString *error = nullptr);
    static std::optional<Scenario> load(const QString &path, QString *error = nullptr);
};

} // namespace orva::sim
