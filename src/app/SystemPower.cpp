#include "SystemPower.h"
#include <QDir>
#include <QFile>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace orva {

SystemPower::SystemPower(QString sysRoot) : root_(std::move(sysRoot)) {}

namespace {
QString firstLine(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readLine()).trimmed();
}
} // namespace

bool SystemPower::onMains() const
{
    if (!lastRead_.isValid() || lastRead_.elapsed() >= 1000) {
        lastValue_ = read();
        lastRead_.start();
    }
    return lastValue_;
}

bool SystemPower::read() const
{
#ifdef Q_OS_WIN
    SYSTEM_POWER_STATUS st;
    if (GetSystemPowerStatus(&st))
        return st.ACLineStatus != 0;   // 1 on mains, 255 unknown: only 0 means battery
    return true;
#else
    const QDir dir(root_);
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString base = dir.filePath(name) + QLatin1Char('/');
        // A laptop's own battery or an uninterruptible supply the kernel knows (type "UPS").
        const QString type = firstLine(base + QStringLiteral("type"));
        if ((type == QLatin1String("Battery") || type == QLatin1String("UPS"))
            && firstLine(base + QStringLiteral("status")) == QLatin1String("Discharging"))
            return false;
    }
    return true;
#endif
}

} // namespace orva
