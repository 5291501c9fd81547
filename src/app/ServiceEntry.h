#pragma once
// The entries of the "S&ervis" menu, valued by their number in the menu (the separators have
// numbers of their own).
#include <array>

namespace orva {

enum class ServiceEntry {
    WorkingPoint = 0,        // the working-point window
    InitConveyor = 1,
    MoveConveyor = 2,        // the planchet-move dialog
    ScintillationHv = 3,
    DataTransfer = 4,        // spectrum and values from the automaton
    MeasureTime = 5,
    Start = 6,
    Stop = 7,
    ProportionalHv = 8,
    GuardHv = 9,
    SeparatorAfterCommands = 10,
    ServiceWindow = 11,
    SeparatorAfterServiceWindow = 20,
    HvIntervals = 21,
    Discrimination = 22,
    MethodConstants = 23,
    SeparatorAfterConstants = 28,
    Spectrum = 30,
    SeparatorAfterSpectrum = 31,
    Statistics = 32,
    WaitForOperator = 33,
    HvRange = 34,
    UpsTime = 35,
    SeparatorBeforeOffers = 36,
    // Availability toggles, named after the flag each one sets.
    OfferTrev = 37,
    OfferPb210 = 38,
    OfferBetaAlfa = 39,
    OfferPo210 = 40,
    OfferAerosol = 41,
    OfferBeta7613 = 42,
    OfferRadium = 43,
};

// One line of the menu, in menu order.
struct ServiceMenuLine {
    ServiceEntry entry;
    const char *caption;   // nullptr: separator
    const char *shortcut;
};
const std::array<ServiceMenuLine, 31> &serviceMenuLines();

} // namespace orva
