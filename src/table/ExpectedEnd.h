#pragma once
// ShowExpectedEnd: when the series of a table will end, as the text of the window's status panel.
#include "SampleTable.h"
#include <QDateTime>

namespace orva {

// Empty for methods 12, 13 and 14 and for a table without times.
QString expectedEndText(const SampleTable &t, int currentMethod, const QDateTime &now);

} // namespace orva
