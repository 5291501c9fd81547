#include "Settings.h"
#include "Files.h"
#include <QDir>
#include <QSettings>

namespace orva {

namespace {

// A value as a person writes it: the INI reader takes an unquoted "," for a list separator, so
// "decimalSeparator=," arrives as two empty items.
QString iniText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}

} // namespace

QChar Settings::forcedSeparator() const
{
    const QString sep = decimalSeparator_.trimmed();
    return sep == QLatin1String(",") || sep == QLatin1String(".") ? sep[0] : QChar();
}

QString Settings::load(const QString &iniPath)
{
    *this = Settings{};
    path_ = iniPath;
    loadError_ = unreadableFileReason(iniPath, MaxFileSize);
    if (!loadError_.isEmpty())
        return loadError_;
    QSettings ini(iniPath, QSettings::IniFormat);
    servicePassword_ = ini.value("service/password", QString::fromLatin1(DefaultServicePassword)).toString();
    decimalSeparator_ = iniText(ini.value("display/decimalSeparator"));
    if (!decimalSeparator_.isEmpty() && forcedSeparator().isNull())
        problems_ << QStringLiteral("Soubor %1: oddělovač desetinných míst \"%2\" nelze použít (platí \",\" nebo \".\"); "
                                    "platí oddělovač podle nastavení systému.")
                         .arg(QDir::toNativeSeparators(iniPath), decimalSeparator_);
    ports_.clear();
    ini.beginGroup("ports");
    for (const QString &key : ini.childKeys()) {
        bool ok = false;
        int n = key.toInt(&ok);
        if (ok)
            ports_[n] = ini.value(key).toString();
    }
    ini.endGroup();
    ini.beginGroup("targets");
    for (const QString &key : ini.childKeys())
    {
        // An unquoted "0,04" reads as a list of two texts.
        const QVariant v = ini.value(key);
        targets_[key] = v.typeId() == QMetaType::QStringList ? v.toStringList().join(u',') : v.toString();
    }
    ini.endGroup();
    // The reader reports a line it cannot parse only once the whole file has been gone through;
    // unseen, a save would rewrite the file without that line and then say it could not write.
    (void)ini.allKeys();
    if (ini.status() != QSettings::NoError)
        loadError_ = QStringLiteral("Soubor %1 nelze přečíst.").arg(QDir::toNativeSeparators(iniPath));
    return loadError_;
}

QString Settings::save() const
{
    if (path_.isEmpty())
        return QStringLiteral("Soubor nastavení není určen.");
    if (!loadError_.isEmpty())
        return loadError_;
    if (const QString why = unreadableFileReason(path_, MaxFileSize); !why.isEmpty())
        return why;
    QSettings ini(path_, QSettings::IniFormat);
    ini.setValue("service/password", servicePassword_);
    ini.setValue("display/decimalSeparator", decimalSeparator_);
    ini.beginGroup("ports");
    for (auto it = ports_.begin(); it != ports_.end(); ++it)
        ini.setValue(QString::number(it.key()), it.value());
    ini.endGroup();
    ini.beginGroup("targets");
    for (auto it = targets_.begin(); it != targets_.end(); ++it)
        ini.setValue(it.key(), it.value());
    ini.endGroup();
    ini.sync();
    if (ini.status() != QSettings::NoError)
        return QStringLiteral("Soubor %1 nelze zapsat.").arg(QDir::toNativeSeparators(path_));
    return {};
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
