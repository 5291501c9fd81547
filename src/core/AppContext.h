#pragma once
// The run-time state together with the seams. main() builds one; a test builds its own.
#include "AppState.h"
#include "Seams.h"
#include "Settings.h"
#include <QString>
#include <functional>
#include <memory>

namespace orva {

// Operations that belong to higher layers but are called from lower ones (start-up, the command
// engine). Whoever builds the part fills its slot; an empty slot means the part is absent.
struct Services {
    std::function<bool()> linkCheck;              // true when the automaton answered
    std::function<bool()> detectDetector;         // true when the detector was identified
    std::function<void()> showPortDialog;         // modal "Nastavení komunikace"
    std::function<void(int mode)> applyMenuState;
    std::function<void(int mode)> applyServiceAccess;
    std::function<void()> applyMethodFlags;       // menu items from the Offer* flags
    std::function<void()> updateDetectorCaption;
    std::function<void()> hideMethodWindows;
    std::function<void(int methodId)> openMethodWindow;
    std::function<void()> tileWindows;
    std::function<void()> exitProgram;            // ends the program at once (no questions)
    // Power watch inside the command engine's waits, called at every poll: the long timer runs
    // only on battery power. It must act only on a change (setting it restarts the timer).
    std::function<void(bool enabled)> setLongTimerEnabled;
    std::function<void()> upsTick;                // colours the current row while on battery
    std::function<bool()> writeConfig;            // writes AUTOMAT.CFG from AppState

    // Series run: what it calls in the windows and in the working-point and spectrum parts.
    std::function<void(int mode)> lockSeriesButtons;       // 0 lock, 1 unlock the other windows
    std::function<void()> hvSettleWait;                    // modal wait after a proportional HV set
    std::function<void(int methodId, int row)> measurePlateauStandard;   // STA/STB row
    // SPE row: the spectrum window shown in its standard mode, and closed once the operator ended it.
    std::function<void()> openSpectrumStandard;
    std::function<void()> closeSpectrumWindow;
    // LoadPlateau and AnalysePlateau of a chosen plateau file; leaves FoundWorkingPoint,
    // StandardCounts and the selected standard record in the state.
    std::function<void(int methodId, const QString &path)> workingPointFromFile;
    std::function<void(const QString &caption)> showPlateauWindow;
    std::function<void()> minimizePlateauWindow;
    // Link operations the end of the program needs.
    std::function<void()> linkRefresh;
    std::function<void()> stopMeasurement;
    std::function<void(int code, int p1, int p2)> automatCommand;
};

class AppContext {
public:
    AppState state;
    QString home;                      // the program folder
    Settings settings;                 // ORVA-CZ.INI

    std::unique_ptr<Clock> clock;
    std::unique_ptr<EventPump> pump;
    std::unique_ptr<SerialPort> port;
    std::unique_ptr<UserDialogs> dialogs;
    std::unique_ptr<StatusSink> status;
    std::unique_ptr<RunHooks> hooks;
    std::unique_ptr<PowerSource> power;
    std::unique_ptr<Tone> tone;
    Services services;

    // Result-column headings chosen from MethodUncertainty, keyed by method id; the method
    // windows read them when they build their header row.
    QString uncertaintyHeading[16];

    QString path(const QString &fileName) const;   // file in the program folder
    bool stopRequested() const { return state.runState == RunStopped; }
};

} // namespace orva
