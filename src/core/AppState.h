#pragma once
// The one record of run-time state, shared by every part of the program.
#include "AutomatConfig.h"
#include "MethodCodes.h"
#include <QByteArray>
#include <QString>
#include <array>
#include <QVector>
#include <cstdint>

namespace orva {

// RunState: every wait and every step after a command ends when it sees Stopped.
enum class RunState : int16_t { Idle = 0, Measuring = 1, Stopped = 2, EndedFromPc = 4 };

enum DetectorKind : int16_t { DetectorNone = 0, DetectorScintillation = 1, DetectorProportional = 2 };

struct CountSet {
    int32_t impAco = 0;   // spectrum summed over the method's discriminator window
    int32_t impVedl = 0;  // secondary channel
    int32_t impHlav = 0;  // main channel
    int32_t time = 0;     // measured time [s]
};

struct PrintMargins {
    float left = 1;
    float top = 1;
};

struct AppState {
    // Everything stored in AUTOMAT.CFG. The configuration's portNumber, detector, planchetCount,
    // currentMethod, mainHv, guardHv, changerCapacity, portSettings and windowBackColor are the
    // run-time values themselves.
    AutomatConfig cfg;

    RunState runState = RunState::Idle;
    bool linkUp = false;
    int16_t previousDetector = 0;
    int16_t currentPlanchet = 0;
    int16_t measureTime = 0;
    int16_t repeatIndex = 0;
    int16_t repeatCount = 0;
    int16_t mainHvSet = 0;
    int16_t guardHvSet = 0;
    // The demonstration's made-up ImpAco: on a plateau each point adds to the one before.
    int32_t demoCount = 0;
    QByteArray receiveBuffer;
    QByteArray lastFrame;
    QString resultFilePath;
    bool exitRequested = false;
    PrintMargins printMargins;
    QString printerName;           // chosen in "Nastavení tiskárny"; empty: the system's default
    int16_t countdownSeconds = 10;
    bool runEntered = false;
    bool plateauRunning = false;
    int16_t spectrumMode = 0;
    QString lastLoadPath;

    // 1024 or 256; the progress-bar maximum for a data block follows it.
    int progressMaximum() const { return cfg.adcChannels == 256 ? 1037 : 16397; }
    bool channels1024() const { return cfg.adcChannels != 256; }

    // --- link (status texts, last answer) ---
    int expectedLength = 0;          // answer length the command engine waits for
    int attemptCount = 0;            // attempts of the current command
    int16_t commandsRunning = 0;     // AutomatCommand calls under way (one inside another's wait counts)
    int32_t requestedTime = 0;       // requested counting time of the current planchet [s]
    QString currentSampleCode;       // code of the row being measured (fabricated counts read it)
    int16_t plateauMin = 0;          // voltage range of the working-point measurement [V]
    int16_t plateauMax = 0;
    QVector<int32_t> spectrum = QVector<int32_t>(1024, 0);     // channels 1..1024 at [0..1023]
    QVector<int32_t> rawChannels = QVector<int32_t>(4096, 0);  // 1024-channel mode only

    // --- series run ---
    // A method window's series runs: no window may start another one or touch a table meanwhile.
    bool seriesRunning = false;
    // The user closed the program during a series: it ends once the series has ended in order.
    bool exitAfterRun = false;
    // The question whether to end a running series and the program is open (it holds nothing).
    bool exitAsked = false;
    // The run is abandoned (a second stop signal to an unattended run): RunState is 2, every wait
    // ends at once and no command goes out, so that the run reaches its end steps without delay.
    bool abandoning = false;
    int16_t timeChunkCount = 0;
    int16_t timeChunkIndex = 0;
    float countTotal = 0;            // single-precision sum of the repeat counts of the row
    // Spectra of the repeats of the current row: repeatSpectra[k-1][c-1] is channel c of repeat k.
    std::array<std::array<int32_t, 1024>, 5> repeatSpectra{};

    // --- working point ---
    int16_t foundWorkingPoint = 0;
    float wpCounts = 0;
    float wpEfficiency = 0;
    float wpIntercept = 0;
    float standardCounts = 0;
    int16_t selectedStandard = 0;    // record 1..6 of the standard table, 0 = none
    int16_t plateauStep = 0;         // voltage step of the plateau scan [V]
    int16_t plateauTime = 0;         // seconds per point of the last scan or loaded plateau
    int16_t plateauMarker = 0;       // plateau row chosen with the marker scroll bar
    int16_t secondaryHvStep = 0;     // step of the guard-voltage search [V]

    // --- tables and methods ---
    int16_t startPlanchet = 1;     // StartPlanchet: where the next series starts; saved with the table
    QString tableStamp;            // TableStamp "dd.mm.yyyy hh:nn" of the last save or load
    int16_t methodId = 0;          // MethodId: set by a start and by editing a cell
    QString lastInputAnswer;       // the answer of the last input dialog (a default of the next)

    // --- spectra ---
};

} // namespace orva
