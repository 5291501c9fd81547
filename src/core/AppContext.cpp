#include "AppContext.h"
#include <QDir>

namespace orva {

QString AppContext::path(const QString &fileName) const
{
    return QDir(home).filePath(fileName);
}

} // namespace orva
