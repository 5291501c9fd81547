#pragma once
// The methods of the program: one record per method, each provided by the method's own unit.
// Adding a method is its unit and one line in MethodRegistry.cpp.
#include "MethodRecord.h"
#include <vector>

namespace orva {

MethodRecord alpha4Record();        // 1  ČSN 75 7611 §4 (standard addition)
MethodRecord radiumRecord();        // 2  Ra-226
MethodRecord alpha5Record();        // 3  ČSN 75 7611 §5
MethodRecord alphaEkRecord();       // 4  EK, no window
MethodRecord beta7612Record();      // 5  ČSN 75 7612
MethodRecord trevRecord();          // 6  TREV
MethodRecord pb210Record();         // 7  Pb-210
MethodRecord betaAlfaRecord();      // 8  BETA-ALFA
MethodRecord po210Record();         // 9  Po-210
MethodRecord aerosolRecord();       // 10 aerosols
MethodRecord beta7613Record();      // 12 ČSN 75 7613
MethodRecord generalAlphaRecord();  // 13
MethodRecord generalBetaRecord();   // 14

// Every method, in the order of the methods menu.
const std::vector<MethodRecord> &methodRecords();
// nullptr for a number without a method (11, anything else).
const MethodRecord *methodRecord(int id);

// The method windows, in menu order, each with its catalogue entry and evaluation filled in.
const std::vector<MethodDescription> &allMethodDescriptions();
// nullptr for an id without a window (4, 11, anything else).
const MethodDescription *methodDescription(int id);

} // namespace orva
