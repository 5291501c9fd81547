#pragma once
// The serial device as one program's alone, for as long as the program uses it: between the
// commands, while the port itself is closed, too. The port being open does not do it: the program
// opens it for each command, and a second program could send between two of them.
//
// Unix: flock on a lock file named after the device's number (every name of the device meets the
// same lock; the kernel frees it when its program ends), in /run/lock or the temporary folder. The
// file holds the process ID and host of its program for the refusal. The device itself is not held
// open: a descriptor kept open on a terminal keeps its line up and buffers what comes between the
// commands, which a closed port drops. Elsewhere a lock file by the port's name.
#include "LockFile.h"
#include <QSerialPort>
#include <utility>

namespace orva {

// What QSerialPort::handle() gives: a descriptor on Unix, a HANDLE on Windows.
using PortHandle = decltype(std::declval<const QSerialPort &>().handle());

class DeviceLock {
public:
    DeviceLock() = default;
    ~DeviceLock() { release(); }
    DeviceLock(const DeviceLock &) = delete;
    DeviceLock &operator=(const DeviceLock &) = delete;

    // Takes the lock of 'device' (releasing one of another device). Taken at once when this object
    // holds it already; Free for a device that is not there (nothing can be sent to it either).
    LockOutcome acquire(const QString &device);
    void release();
    bool held() const;
    QString device() const { return device_; }
    // Whether a port opened on the device is the device locked (it may have appeared, or its name
    // been given to another device, after the lock was taken).
    bool covers(PortHandle handle) const;

    // The lock file a device has (empty when it is not there); the folder they are kept in.
    static QString lockFileFor(const QString &device);
    static QString lockFolder();

private:
    QString device_;
#ifdef Q_OS_UNIX
    int fd_ = -1;
    QString path_;
    bool idDevice_ = false;   // the identity of the device locked: its number, or its file
    quint64 idA_ = 0, idB_ = 0;
#else
    LockFile file_;
#endif
};

} // namespace orva
