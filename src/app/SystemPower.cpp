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
    // An uninterruptible supply the kernel knows that is discharging is the failure the watch is
    // for; otherwise a mains supply that is online means mains, whatever a battery says; a
    // battery that powers a device (a wireless mouse or keyboard: scope "Device") never counts.
    bool upsDischarging = false, mainsOnline = false, systemBatteryDischarging = false;
    const QDir dir(root_);
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString base = dir.filePath(name) + QLatin1Char('/');
        const QString type = firstLine(base + QStringLiteral("type"));
        const bool discharging = firstLine(base + QStringLiteral("status")) == QLatin1String("Discharging");
        if (type == QLatin1String("UPS"))
            upsDischarging |= discharging;
        else if (type == QLatin1String("Mains"))
            mainsOnline |= firstLine(base + QStringLiteral("online")) == QLatin1String("1");
        else if (type == QLatin1String("Battery") && firstLine(base + QStringLiteral("scope")) != QLatin1String("Device"))
            systemBatteryDischarging |= discharging;
    }
    if (upsDischarging)
        return false;
    return mainsOnline || !systemBatteryDischarging;
#endif
}

} // namespace orva
