#pragma once
// One field of AUTOMAT.CFG set by the name show-config prints, with the rules of the dialogs'
// save. The value text must be a whole value of the field's kind (no trailing rubbish).
#include "AutomatConfig.h"
#include <QString>
#include <QStringList>

namespace orva {

// Empty when set; otherwise why the name or the value is refused (nothing changed then).
QString setConfigField(AutomatConfig &cfg, const QString &name, const QString &value);

// After the fields are set: why a pair that must keep its order (a window's levels, a voltage
// range's MIN and MAX) and holds one of the changed names is out of order; empty when none is.
QString configPairProblem(const AutomatConfig &cfg, const QStringList &changed);

} // namespace orva
