#pragma once
// One program's lock file, holding its process ID and host: the program folder's ORVA-CZ.LOCK (and
// where flock is not to be had, a serial device's). A lock whose program no longer runs on this
// computer is taken over; one from another computer (a folder on a shared drive) is respected
// however old it is, since a series runs for hours.
#include "ProgramLock.h"
#include <QLockFile>
#include <memory>

namespace orva {

// ORVA-CZ.LOCK in the program folder.
QString folderLockPath(const QString &folder);

class LockFile {
public:
    LockFile() = default;
    ~LockFile() { release(); }
    LockFile(const LockFile &) = delete;
    LockFile &operator=(const LockFile &) = delete;

    // Takes the lock file 'path' (releasing another one held); Taken at once when this object
    // holds it already.
    LockOutcome acquire(const QString &path);
    void release();
    bool held() const { return file_ != nullptr; }

private:
    std::unique_ptr<QLockFile> file_;
    QString path_;
};

} // namespace orva
