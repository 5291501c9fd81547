#pragma once
#include <QString>

namespace orva {
// The version of project() in the top CMakeLists.txt: "--version", the about window, the splash.
QString programVersion();
}
