#pragma once
// The main window's commands that other parts of the program provide. Every slot left empty
// answers "Tato funkce zatím není k dispozici."; the desktop start-up fills in what exists.
#include "AppContext.h"
#include <functional>

class QWidget;

namespace orva {

struct ShellCommands {
    // "&Systém"
    std::function<void()> printerSetup;          // "&Nastaveni tiskárny", toolbar "vtisk"
    std::function<void()> configurationDialog;   // "&Konfigurace automatu", toolbar "cfga"
    std::function<void()> qualityControl;        // "Kontrola &kvality"
    // "S&ervis", by entry number
    std::function<void()> plateauWindow;         // 0
    std::function<void(int entry)> serviceCommand;   // 1..9 (3, 5, 8, 9 ask for a value)
    std::function<void()> serviceWindow;         // 11
    std::function<void()> intervalsDialog;       // 21
    std::function<void()> discriminationDialog;  // 22
    std::function<void()> methodConstantsDialog; // 23
    std::function<void()> spectrumFromFile;      // 30
    std::function<void()> statisticsDialog;      // 32
    std::function<void()> hvRangeDialog;         // 34
    std::function<void()> upsDialog;             // 35
    // The long timer fired (power failure).
    std::function<void()> powerFailure;
    // Builds the window of a method (its widget, shown as a child window); nullptr: a blank one.
    std::function<QWidget *(int methodId)> methodWindow;
};

// Fills every empty slot with notYetAvailable (AppContext.h).
void fillMissingCommands(ShellCommands &commands, AppContext &ctx);

} // namespace orva
