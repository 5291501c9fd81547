#pragma once
// The numbers CurrentMethod holds, in one table: a method's id, a window's plateau code while its
// series measures a standard row, and the codes an earlier program left in AUTOMAT.CFG. What each
// code means for the window it belongs to and the channels a count sums is answered here and
// nowhere else.
#include "AutomatConfig.h"
#include <cstdint>
#include <optional>

namespace orva {

enum MethodId : int16_t {
    MethodAlpha4 = 1, MethodRadium = 2, MethodAlpha5 = 3, MethodAlphaEk = 4, MethodBeta7612 = 5,
    MethodTrev = 6, MethodPb210 = 7, MethodBetaAlfa = 8, MethodPo210 = 9, MethodAerosol = 10,
    MethodBeta7613 = 12, MethodGeneralAlpha = 13, MethodGeneralBeta = 14
};

// What CurrentMethod holds while a window's series measures a standard row (and what a plateau
// file saved by the run stores).
enum PlateauCode : int16_t {
    PlateauPo210 = 19, PlateauAerosol = 20, PlateauAlpha4 = 21, PlateauAlpha5 = 23, PlateauBeta7612 = 25,
    PlateauTrev = 26, PlateauPb210 = 27, PlateauGeneralAlpha = 33, PlateauGeneralBeta = 44
};

// The service's HV scan counts for no method.
constexpr int16_t NoMethod = 0;

// The method window a code belongs to (a method id is its own window; a plateau code and a code
// left in the file belong to the window of their method); 0 for a code without a window (0, the EK
// method 4, unknown numbers).
MethodId windowOfCode(int code);

// The plateau code of a method's series; 0 when its series measures no plateau standard.
int16_t plateauCodeOf(int methodId);

// A stored CurrentMethod at start-up: below 1 it is 1; the codes an earlier program stored for a
// window (its plateau codes, and 28, 29, 30 and 32 for BETA-ALFA, Po-210, the aerosols and
// BETA 7613) give that window's method. The plateau codes Po-210 and the aerosols use now, 19 and
// 20, were never stored by that program, and stay as they are, like any other number.
int16_t mapStoredMethod(int16_t stored);

// The discriminator window a count sums under a code; nothing for the whole spectrum.
std::optional<WindowIndex> discriminatorOfCode(int code);
// The plateau discriminator window of a plateau code; nothing for any other code.
std::optional<WindowIndex> plateauDiscriminatorOfCode(int code);

} // namespace orva
