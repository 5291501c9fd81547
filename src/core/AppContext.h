#pragma once
// The run-time state together with the seams. main() builds one; a test builds its own.
#include "AppState.h"
#include "LockFile.h"
#include "Seams.h"
#include "Settings.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace orva {

class AppContext;

// Menu states of ApplyMenuState.
enum class MenuMode {
    Locked = 0,          // a run: toolbar and menus off
    Ready = 1,           // measuring allowed, methods by their Offer* flags
    EkOnly = 2,          // only the EK method
    NoDetector = 3,      // menus on, toolbar and methods off
};

// The menu state after a run or a scan: ready, or without a detector the menus alone.
inline MenuMode readyMenuMode(int detector) { return detector != 0 ? MenuMode::Ready : MenuMode::NoDetector; }

// Whether the service menu's restricted entries are shown (ApplyServiceAccess).
enum class ServiceAccess { Full = 0, Restricted = 1 };

// Series lock of the other method windows (LockSeriesButtons).
enum class SeriesLock { Lock = 0, Unlock = 1 };

// Operations that belong to higher layers but are called from lower ones (start-up, the command
// engine, the run). Every slot is filled from the start: with what the program does without its
// windows (nothing to show, a wait on the clock), or, for a part that is not there, a refusal.
// Whoever builds the part puts its own operation in the slot.
struct Services {
    explicit Services(AppContext &ctx);

    std::function<bool()> linkCheck;              // true when the automaton answered
    std::function<bool()> detectDetector;         // true when the detector was identified
    std::function<void()> showPortDialog;         // modal "Nastavení komunikace"
    std::function<void(MenuMode)> applyMenuState;
    std::function<void(ServiceAccess)> applyServiceAccess;
    std::function<void()> applyMethodFlags;       // menu items from the Offer* flags
    std::function<void()> updateDetectorCaption;
    std::function<void()> hideMethodWindows;
    std::function<void(int methodId)> openMethodWindow;
    std::function<void()> tileWindows;
    std::function<void()> exitProgram;            // ends the program at once (no questions)
    // Power watch inside the command engine's waits, called at every look: the long timer runs
    // only on battery power. It must act only on a change (setting it restarts the timer).
    std::function<void(bool enabled)> setLongTimerEnabled;
    std::function<void()> upsTick;                // colours the current row while on battery

    // Series run: what it calls in the windows and in the working-point and spectrum parts.
    std::function<void(SeriesLock)> lockSeriesButtons;
    // "Stop měření" of the window whose series runs, as if pressed there (a stop pressed while a
    // command holds the line waits for its end); without windows the stop request alone.
    std::function<void()> stopSeries;
    // The modal wait after a proportional HV set; it takes 'seconds' (a countdown window shows them).
    std::function<void(double seconds)> hvSettleWait;
    // SPE rows: the spectrum window shown in its standard mode (false: there is none), and closed
    // once the operator ended the standard there.
    std::function<bool()> openSpectrumStandard;
    std::function<void()> closeSpectrumWindow;
    // The plateau window shown normal with a caption, and put away.
    std::function<void(const QString &caption)> showPlateauWindow;
    std::function<void()> minimizePlateauWindow;

    // The names of the slots left empty (a wiring fault).
    QStringList empty() const;
};

class AppContext {
public:
    // Starts with the headless seams: the system clock and event pump, no serial port, message
    // boxes on stderr, the last status text kept, no windows, mains power, no tones.
    AppContext();
    ~AppContext();
    AppContext(const AppContext &) = delete;
    AppContext &operator=(const AppContext &) = delete;

    // The program folder's lock, taken at the start: it goes last.
    LockFile folderLock;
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
    bool stopRequested() const { return state.runState == RunState::Stopped; }

    // The seams and service slots found empty; start-up refuses to go on with any.
    QStringList missingWiring() const;
};

// The one answer of a command whose part is not built yet: "Tato funkce zatím není k dispozici.",
// or with 'what' named, what + " zatím není k dispozici.".
void notYetAvailable(AppContext &ctx, const QString &what = {});

} // namespace orva
