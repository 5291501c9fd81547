/*
 * Answers questions about the program's methods from one constant table: the whole table, one
 * entry by number, whether a number opens a window, the result folders, the method a stored number
 * maps to and the flag that offers a method. Returned pointers point into the static table and
 * stay valid for the whole run.
 */
#include "MethodCatalog.h"
#include "AutomatConfig.h"
#include <iterator>

namespace orva {
namespace {
// Sorted by id, with no 11; entry 4 has neither a window name nor an extension.
const MethodInfo kMethods[] = {
    {1, "Mereni1", "Metoda ALFA - ČSN 75 7611 (odstavec č.4)", "F4", "\\EP", ".DEP"},
    {2, "trasa01", "Metoda ORVA - Ra-226", "Ctrl+F6", "\\ORVA_R", ".ORR"},
    {3, "Mereni3", "Metoda ALFA - ČSN 75 7611 (odstavec č.5)", "F6", "\\CSN_B", ".CSN"},
    {4, "", "Metoda ALFA - EK", "F5", "\\EK", ""},
    {5, "Mereni4", "Metoda BETA - ČSN 75 7612", "F7", "\\BETA", ".BET"},
    {6, "Mereni6", "Metoda ALFA - ZORTA TREV", "F9", "\\TREV", ".TRV"},
    {7, "Mereni7", "Metoda BETA - Pb-210", "F12", "\\PB210", ".PBB"},
    {8, "Mereni8", "Metoda BETA - ALFA", "F8", "\\BETA_ALFA", ".ABM"},
    {9, "Mereni9", "Metoda ALFA - ČSN 75 7626 (Po-210)", "F11", "\\PO210", ".pol"},
    {10, "Mereni10", "Metoda měření aerosolů ALFA", "Ctrl+F4", "\\AERO_BA", ".AER"},
    {12, "Mereni11", "Metoda BETA ČSN 75 7613", "Ctrl+F5", "\\BETA_7613", ".BER"},
    {13, "Mereni_ALFA_V", "Měření - všeobecné ALFA", "Ctrl+F7", "\\VSEOB_MERENI_ALFA", ".VMA"},
    {14, "Mereni_BETA_V", "Měření - všeobecné BETA", "Ctrl+F8", "\\VSEOB_MERENI_BETA", ".VMB"},
};
} // namespace

// A null count is allowed; otherwise it receives 13.
const MethodInfo *methodCatalog(int *count)
{
    if (count)
        *count = int(std::size(kMethods));
    return kMethods;
}

const MethodInfo *methodInfo(int id)
{
    for (const MethodInfo &m : kMethods)
        if (m.id == id)
            return &m;
    return nullptr;
}

// 4 is in the table but opens nothing, so it is excluded by number.
bool methodHasWindow(int id)
{
    return methodInfo(id) != nullptr && id != 4;
}

// Not derived from the table: the order is the one the start-up checks use.
QStringList resultFolders()
{
    return {"EP", "EK", "CSN_B", "BETA", "TREV", "PB210", "PO210", "BETA_ALFA", "AERO_BA",
            "BETA_7613", "ORVA_R", "VSEOB_MERENI_ALFA", "VSEOB_MERENI_BETA"};
}

// E.g. 25 gives 5 and 0 gives 1, while 19, 20 and 14 come back unchanged.
int16_t mapStoredMethod(int16_t stored)
{
    if (stored < 1)
        return 1;
    switch (stored) {
    case 21: return 1;
    case 23: return 3;
    case 25: return 5;
    case 26: return 6;
    case 27: return 7;
    case 28: return 8;
    case 29: return 9;
    case 30: return 10;
    case 32: return 12;
    case 33: return 13;
    case 44: return 14;
    default: return stored;
    }
}

// Returns a pointer into cfg, so the flag is read or set in place; 1, 3, 4, 5, 13 and 14 give
// nullptr.
bool *offerFlag(AutomatConfig &cfg, int id)
{
    switch (id) {
    case 2: return &cfg.offerRadium;
    case 6: return &cfg.offerTrev;
    case 7: return &cfg.offerPb210;
    case 8: return &cfg.offerBetaAlfa;
    case 9: return &cfg.offerPo210;
    case 10: return &cfg.offerAerosol;
    case 12: return &cfg.offerBeta7613;
    default: return nullptr;
    }
}

} // namespace orva
