#pragma once
// ORVA-CZ.INI: what the old program never stored (device of each port number, service password,
// forced decimal separator).
#include <QMap>
#include <QString>
#include <QStringList>

namespace orva {

class Settings {
public:
    // A few short lines; a larger file (or a folder, pipe or device by that name) is not read.
    static constexpr qint64 MaxFileSize = 64 * 1024;

    // Reads the file; a missing file leaves the defaults. A file that cannot be read leaves the
    // defaults too, and its reason is returned (and kept: save() then refuses, so the file is
    // never overwritten with defaults).
    QString load(const QString &iniPath);
    QString loadError() const { return loadError_; }
    // Empty when written, else why not.
    QString save() const;
    QString iniPath() const { return path_; }

    // Device name for "Com n" on this computer.
    QString portDevice(int portNumber) const;
    void setPortDevice(int portNumber, const QString &device);
    // The devices named in the file, by port number.
    QMap<int, QString> ports() const { return ports_; }

    QString servicePassword() const { return servicePassword_; }
    // Values the file holds but the program cannot use (each is then ignored and its default
    // holds); reported once at start-up.
    QStringList problems() const { return problems_; }

    // Empty: the locale's separator.
    QString decimalSeparator() const { return decimalSeparator_; }
    // The separator the file forces: "," or "."; null when it forces none or one that cannot be used.
    QChar forcedSeparator() const;
    void setDecimalSeparator(const QString &sep) { decimalSeparator_ = sep; }

    // [targets]: the target detection limit of a method's results by its key (the methods' own
    // rule names the keys and parses the texts); only what the file holds or was set.
    QMap<QString, QString> targets() const { return targets_; }
    void setTarget(const QString &key, const QString &text) { targets_[key] = text; }

    static constexpr const char *DefaultServicePassword = "KOPRA";

private:
    QString path_;
    QString loadError_;
    QStringList problems_;
    QString servicePassword_ = DefaultServicePassword;
    QString decimalSeparator_;
    QMap<int, QString> ports_;
    QMap<QString, QString> targets_;
};

} // namespace orva
