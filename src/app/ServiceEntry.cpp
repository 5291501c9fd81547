/*
 * Gives the fixed table of the service menu's lines in menu order. Each line pairs an entry with
 * its caption, where '&' marks the accelerator letter, and its shortcut text. A separator has a
 * null caption and an empty shortcut.
 */
#include "ServiceEntry.h"

namespace orva {

const std::array<ServiceMenuLine, 31> &serviceMenuLines()
{
    using E = ServiceEntry;
    // The table is built once, on the first call. Its 31 lines match the 31 enum values, one each.
    // The values are not contiguous, so a line must be found by its entry field and not by using
    // the value as an index.
    static const std::array<ServiceMenuLine, 31> lines{{
        {E::WorkingPoint, "&0-Stanovení pracovního bodu", "Ctrl+N"},
        {E::InitConveyor, "&1-Inicializace dopravníku", ""},
        {E::MoveConveyor, "&2-Posun dopravníku", ""},
        {E::ScintillationHv, "&3-VN scintilační sondy", ""},
        {E::DataTransfer, "&4-Přenos dat do PC", "Ctrl+P"},
        {E::MeasureTime, "&5-Nastavení času měření", ""},
        {E::Start, "&6-Start", ""},
        {E::Stop, "&7-Stop", ""},
        {E::ProportionalHv, "&8-VN proporcionálu", ""},
        {E::GuardHv, "&9 VN ACO-sondy", ""},
        {E::SeparatorAfterCommands, nullptr, ""},
        {E::ServiceWindow, "Servisní příkazy pro ORVA", "Ctrl+M"},
        {E::SeparatorAfterServiceWindow, nullptr, ""},
        {E::HvIntervals, "&L-Intervaly při nastavování VN ", ""},
        {E::Discrimination, "&M-Nastavení spodní a horní diskriminace", ""},
        {E::MethodConstants, "&N-konstanty pro různé metody", "Ctrl+K"},
        {E::SeparatorAfterConstants, nullptr, ""},
        {E::Spectrum, "Spektrum", "Ctrl+S"},
        {E::SeparatorAfterSpectrum, nullptr, ""},
        {E::Statistics, "Statistika", "Ctrl+Shift+F12"},
        {E::WaitForOperator, "Čekání ALFA / BETA", ""},
        {E::HvRange, "Rozsah VN", ""},
        {E::UpsTime, "Čas režimu UPS", ""},
        {E::SeparatorBeforeOffers, nullptr, ""},
        {E::OfferTrev, "TREV", ""},
        {E::OfferPb210, "Pb210", ""},
        {E::OfferBetaAlfa, "BETA-ALFA metoda", ""},
        {E::OfferPo210, "Po210", ""},
        {E::OfferAerosol, "Aerosoly ALFA", ""},
        {E::OfferBeta7613, "Metoda BETA - rychlá", ""},
        {E::OfferRadium, "Metoda ORVA-R", ""},
    }};
    // The reference points to a static object and stays valid for the program's lifetime.
    return lines;
}

} // namespace orva
