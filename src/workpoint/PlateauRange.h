#pragma once
// The voltage range of a plateau scan by detector and method, and its step.
#include "AppState.h"
#include <algorithm>
#include <initializer_list>

namespace orva {

// Whether a method number is one of a list (the method tables of the working point).
inline bool methodIn(int method, std::initializer_list<int> methods)
{
    return std::find(methods.begin(), methods.end(), method) != methods.end();
}

enum class RangeUse {
    Measure,   // MeasurePlateau
    Resize,    // the window's resize: a scintillation detector keeps the range for methods 14 and 44
    Load       // LoadPlateau's own list of methods
};

// Sets PlateauMin and PlateauMax from the configured limits for Detector and CurrentMethod (other
// combinations keep the previous range), then PlateauStep = the whole part of (max − min) / 100
// (1 without a detector).
void applyPlateauRange(AppState &s, RangeUse use);

// The step MeasurePlateau scans with: (max − min) / 100 to the nearest whole number, halves to
// the even number.
int16_t roundedPlateauStep(const AppState &s);

} // namespace orva
