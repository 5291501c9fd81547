#pragma once
// A pseudo-terminal of the test's own, without a simulator behind it: its path for a port, and its
// master side, which shows what a port sent.
#include "DeviceLock.h"
#include <QByteArray>
#include <QString>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace orva::test {

struct OwnPty {
    int master = -1;
    QString path;
    OwnPty()
    {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0)
            path = QString::fromLocal8Bit(::ptsname(master));
        // Terminal numbers are reused: a lock file left on this one by a program an earlier test
        // killed names a holder that is gone. Taking it over and letting go removes it, so the
        // test starts from a free device; a running holder's lock stays.
        if (!path.isEmpty())
            DeviceLock().acquire(path);
    }
    ~OwnPty()
    {
        if (master >= 0)
            ::close(master);
    }
    OwnPty(const OwnPty &) = delete;
    OwnPty &operator=(const OwnPty &) = delete;
    // What the terminal's side wrote so far.
    QByteArray sent() const
    {
        QByteArray out;
        char buf[256];
        for (ssize_t n; (n = ::read(master, buf, sizeof buf)) > 0;)
            out.append(buf, int(n));
        return out;
    }
};

} // namespace orva::test
