#pragma once
// The first series of the demonstration folder ("orva-cz init-home"): the table of the window the
// program opens with, for the planchets of the simulator's demonstration automaton.
#include "AutomatConfig.h"
#include "SampleTable.h"
#include <QString>

namespace orva {

// The table of cfg's current method (ALFA ČSN 75 7611 §5 in the demonstration): the uranium
// standard on planchet 1, a water sample on 3, a background on 5, short counts. Empty when that
// method has no window.
SampleTable demoFirstSeries(const AutomatConfig &cfg);
// Where init-home puts it: PRVNI and the method's suffix in its result folder.
QString demoFirstSeriesPath(const QString &home, const AutomatConfig &cfg);

} // namespace orva
