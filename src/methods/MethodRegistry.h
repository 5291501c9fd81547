#pragma once
// The twelve method descriptions, one unit per method; the app hands them to the method windows.
#include "MethodDescription.h"
#include <vector>

namespace orva {

MethodDescription alpha4Method();       // 1  ČSN 75 7611 §4 (standard addition)
MethodDescription radiumMethod();       // 2  Ra-226
MethodDescription alpha5Method();       // 3  ČSN 75 7611 §5
MethodDescription beta7612Method();     // 5  ČSN 75 7612
MethodDescription trevMethod();         // 6  TREV
MethodDescription pb210Method();        // 7  Pb-210
MethodDescription betaAlfaMethod();     // 8  BETA-ALFA
MethodDescription po210Method();        // 9  Po-210
MethodDescription aerosolMethod();      // 10 aerosols
MethodDescription beta7613Method();     // 12 ČSN 75 7613
MethodDescription generalAlphaMethod(); // 13
MethodDescription generalBetaMethod();  // 14

// All twelve, in menu order, each with its evaluation attached.
const std::vector<MethodDescription> &allMethodDescriptions();
// nullptr for an id without a window (4, 11, anything else).
const MethodDescription *methodDescription(int id);

} // namespace orva
