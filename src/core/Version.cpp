/*
 * Returns the version text from the ORVA_VERSION macro.
 */
#include "Version.h"

namespace orva {

QString programVersion() { return QStringLiteral(ORVA_VERSION); }

} // namespace orva
