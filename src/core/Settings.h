#pragma once
// ORVA-CZ.INI: what the old program never stored (device of each port number, service password,
// forced decimal separator).
#include <QMap>
#include <QString>

namespace orva {

class Settings {
public:
    void load(const QString &iniPath);
    bool save() const;
    QString iniPath() const { return path_; }

    // Device name for "Com n" on this computer.
    QString portDevice(int portNumber) const;
    void setPortDevice(int portNumber, const QString &device);

    QString servicePassword() const { return servicePassword_; }
    // Empty: the locale's separator.
    QString decimalSeparator() const { return decimalSeparator_; }
    void setDecimalSeparator(const QString &sep) { decimalSeparator_ = sep; }

    static constexpr const char *DefaultServicePassword = "KOPRA";

private:
    QString path_;
    QString servicePassword_ = DefaultServicePassword;
    QString decimalSeparator_;
    QMap<int, QString> ports_;
};

} // namespace orva
