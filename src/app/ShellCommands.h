#pragma once
// The main window's commands that other parts of the program provide. Every slot left empty
// answers "Tato funkce zatím není k dispozici."; the desktop start-up fills in what exists.
#include "AppContext.h"
#include "ServiceEntry.h"
#include <functional>

class QWidget;

namespace orva {

struct ShellCommands {
    // "&Systém"
    std::function<void()> printerSetup;          // "&Nastavení tiskárny", toolbar "vtisk"
    std::function<void()> configurationDialog;   // "&Konfigurace automatu", toolbar "cfga"
    std::function<void()> qualityControl;        // "Kontrola &kvality"
    // "S&ervis"
    std::function<void()> plateauWindow;         // WorkingPoint
    // InitConveyor .. GuardHv but DataTransfer (the voltages and the measuring time ask for a value);
    // returns what went wrong, empty when nothing did
    std::function<QString(ServiceEntry entry)> serviceCommand;
    std::function<void()> spectrumTransfer;      // DataTransfer
    std::function<void()> serviceWindow;         // ServiceWindow
    std::function<void()> intervalsDialog;       // HvIntervals
    std::function<void()> discriminationDialog;  // Discrimination
    std::function<void()> methodConstantsDialog; // MethodConstants
    std::function<void()> spectrumFromFile;      // Spectrum
    std::function<void()> statisticsDialog;      // Statistics
    std::function<void()> hvRangeDialog;         // HvRange
    std::function<void()> upsDialog;             // UpsTime
    // Builds the window of a method (its widget, shown as a child window); nullptr: a blank one.
    std::function<QWidget *(int methodId)> methodWindow;
};

// Fills every empty slot with notYetAvailable (AppContext.h).
void fillMissingCommands(ShellCommands &commands, AppContext &ctx);

} // namespace orva
