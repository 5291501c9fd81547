/*
 * Keeps every number CurrentMethod may hold in one table, and answers every question about a code
 * by searching it: the window it belongs to, a method's plateau code, the start-up mapping of
 * stored codes and the discriminator window a count sums. Each lookup scans from the top and takes
 * the first matching row, so each code must appear once. Row order matters only for plateauCodeOf,
 * which takes the first plateau row of a window.
 */
#include "MethodCodes.h"

namespace orva {

namespace {

// Decides which lookups see a row: only Plateau rows reach plateauCodeOf and
// plateauDiscriminatorOfCode.
enum class Kind {
    Method,      // a method id
    Plateau,     // a plateau code of a window's series
    Stored,      // only ever found in an older AUTOMAT.CFG
};

struct Code {
    int16_t code;
    MethodId window;   // 0: none
    Kind kind;
    std::optional<WindowIndex> discriminator;
    bool mappedAtStartup;
};

// Method ids start at 1, which leaves 0 free to mean no window.
constexpr MethodId NoWindow = MethodId(0);

// Method rows name themselves as window, except the EK method 4, which has none. The Stored rows
// 28, 29, 30 and 32 have no discriminator, so a count under them sums the whole spectrum.
const Code Codes[] = {
    {MethodAlpha4, MethodAlpha4, Kind::Method, WinAlpha4, false},
    {MethodRadium, MethodRadium, Kind::Method, std::nullopt, false},
    {MethodAlpha5, MethodAlpha5, Kind::Method, WinAlpha5, false},
    {MethodAlphaEk, NoWindow, Kind::Method, std::nullopt, false},
    {MethodBeta7612, MethodBeta7612, Kind::Method, WinBeta, false},
    {MethodTrev, MethodTrev, Kind::Method, WinTrev, false},
    {MethodPb210, MethodPb210, Kind::Method, WinBeta, false},
    {MethodBetaAlfa, MethodBetaAlfa, Kind::Method, WinAlpha5, false},
    {MethodPo210, MethodPo210, Kind::Method, WinAlpha4, false},
    {MethodAerosol, MethodAerosol, Kind::Method, WinAlpha5, false},
    {MethodBeta7613, MethodBeta7613, Kind::Method, WinBeta, false},
    {MethodGeneralAlpha, MethodGeneralAlpha, Kind::Method, WinAlpha5, false},
    {MethodGeneralBeta, MethodGeneralBeta, Kind::Method, WinBeta, false},
    {PlateauPo210, MethodPo210, Kind::Plateau, WinAlpha4Plateau, false},
    {PlateauAerosol, MethodAerosol, Kind::Plateau, WinAlpha5Plateau, false},
    {PlateauAlpha4, MethodAlpha4, Kind::Plateau, WinAlpha4Plateau, true},
    {PlateauAlpha5, MethodAlpha5, Kind::Plateau, WinAlpha5Plateau, true},
    {PlateauBeta7612, MethodBeta7612, Kind::Plateau, WinBetaPlateau, true},
    {PlateauTrev, MethodTrev, Kind::Plateau, WinTrevPlateau, true},
    {PlateauPb210, MethodPb210, Kind::Plateau, WinBetaPlateau, true},
    {28, MethodBetaAlfa, Kind::Stored, std::nullopt, true},
    {29, MethodPo210, Kind::Stored, std::nullopt, true},
    {30, MethodAerosol, Kind::Stored, std::nullopt, true},
    {32, MethodBeta7613, Kind::Stored, std::nullopt, true},
    {PlateauGeneralAlpha, MethodGeneralAlpha, Kind::Plateau, WinAlpha5Plateau, true},
    {PlateauGeneralBeta, MethodGeneralBeta, Kind::Plateau, WinBetaPlateau, true},
};

// nullptr for an unknown code, which every caller turns into its own "nothing" value.
const Code *find(int code)
{
    for (const Code &c : Codes)
        if (c.code == code)
            return &c;
    return nullptr;
}

} // namespace

MethodId windowOfCode(int code)
{
    const Code *c = find(code);
    return c ? c->window : NoWindow;
}

// Searches by window, so it takes a method id, not a code: 9 gives 19, and 2 has no plateau row
// and gives 0.
int16_t plateauCodeOf(int methodId)
{
    for (const Code &c : Codes)
        if (c.kind == Kind::Plateau && c.window == methodId)
            return c.code;
    return 0;
}

// Only rows marked mappedAtStartup are replaced: 25 gives 5 and 28 gives 8, while 19, 20 and a
// method id such as 5 stay as they are.
int16_t mapStoredMethod(int16_t stored)
{
    if (stored < 1)
        return MethodAlpha4;
    const Code *c = find(stored);
    return c && c->mappedAtStartup ? int16_t(c->window) : stored;
}

// Any known code: 5 gives WinBeta, 25 gives WinBetaPlateau and 28 gives nothing.
std::optional<WindowIndex> discriminatorOfCode(int code)
{
    const Code *c = find(code);
    return c ? c->discriminator : std::nullopt;
}

// Plateau rows only, so a method id such as 5 gives nothing even though its row has a window.
std::optional<WindowIndex> plateauDiscriminatorOfCode(int code)
{
    const Code *c = find(code);
    return c && c->kind == Kind::Plateau ? c->discriminator : std::nullopt;
}

} // namespace orva
