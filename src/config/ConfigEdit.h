#pragma once
// One field of AUTOMAT.CFG set by the name show-config prints, with the rules of the dialogs'
// save. The value text must be a whole value of the field's kind (no trailing rubbish).
#include "AutomatConfig.h"
#include <QString>

namespace orva {

// Empty when set; otherwise why the name or the value is refused (nothing changed then).
QString setConfigField(AutomatConfig &cfg, const QString &name, const QString &value);

} // namespace orva
