#pragma once
#include <QString>
#include <QStringList>

namespace orva {

// "Text|pattern|Text|pattern" (patterns joined by ";") as the list of Qt name filters
// "Text (pattern pattern)". A text that already ends with its patterns in brackets stays as it is.
QStringList qtNameFilters(const QString &oldFilter);

} // namespace orva
