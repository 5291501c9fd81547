#include "Settings.h"
#include <QSettings>

namespace orva {

void Settings::load(const QString &iniPath)
{
    path_ = iniPath;
    QSettings ini(iniPath, QSettings::IniFormat);
    servicePassword_ = ini.value("service/password", QString::fromLatin1(DefaultServicePassword)).toString();
    decimalSeparator_ = ini.value("display/decimalSeparator").toString();
    ports_.clear();
    ini.beginGroup("ports");
    for (const QString &key : ini.childKeys()) {
        bool ok = false;
        int n = key.toInt(&ok);
        if (ok)
            ports_[n] = ini.value(key).toString();
    }
    ini.endGroup();
}

bool Settings::save() const
{
    if (path_.isEmpty())
        return false;
    QSettings ini(path_, QSettings::IniFormat);
    ini.setValue("service/password", servicePassword_);
    ini.setValue("display/decimalSeparator", decimalSeparator_);
    ini.beginGroup("ports");
    for (auto it = ports_.begin(); it != ports_.end(); ++it)
        ini.setValue(QString::number(it.key()), it.value());
    ini.endGroup();
    ini.sync();
    return ini.status() == QSettings::NoError;
}

QString Settings::portDevice(int portNumber) const
{
#ifdef Q_OS_WIN
    return ports_.value(portNumber, QStringLiteral("COM%1").arg(portNumber));
#else
    return ports_.value(portNumber, QStringLiteral("/dev/ttyS%1").arg(portNumber - 1));
#endif
}

void Settings::setPortDevice(int portNumber, const QString &device)
{
    ports_[portNumber] = device;
}

} // namespace orva
