#include "DesktopStart.h"
#include <QApplication>

namespace orva {
int runDesktop(const QString &)
{
    return QApplication::exec();
}
}
