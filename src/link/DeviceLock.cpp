#include "DeviceLock.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/sysmacros.h>
#endif
#endif

namespace orva {

#ifdef Q_OS_UNIX
namespace {

// A character device by its number, anything else by its file.
struct Identity {
    bool device = false;
    quint64 a = 0, b = 0;
    bool operator==(const Identity &o) const { return device == o.device && a == o.a && b == o.b; }
};

Identity identityOf(const struct stat &st)
{
    if (S_ISCHR(st.st_mode))
        return {true, quint64(major(st.st_rdev)), quint64(minor(st.st_rdev))};
    return {false, quint64(st.st_dev), quint64(st.st_ino)};
}

QString fileNameOf(const Identity &id)
{
    return QStringLiteral("ORVA-CZ-%1-%2-%3.lock").arg(id.device ? QLatin1String("dev") : QLatin1String("ino")).arg(id.a).arg(id.b);
}

// "PID\nHOST\n"
QByteArray ownHolder()
{
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
}

LockHolder readHolder(int fd)
{
    char buf[512];
    const ssize_t got = ::pread(fd, buf, sizeof buf, 0);
    if (got <= 0)
        return {};
    const QList<QByteArray> lines = QByteArray(buf, int(got)).split('\n');
    LockHolder h;
    bool ok = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&ok);
    if (!ok || pid <= 0 || lines.size() < 3)   // a holder still writing itself in
        return {};
    h.pid = pid;
    h.host = QString::fromUtf8(lines.value(1).trimmed());
    return h;
}

bool running(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

LockOutcome failed(const QString &path, int error)
{
    return {LockResult::Failed, {}, path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error))};
}

} // namespace

QString DeviceLock::lockFolder()
{
    for (const char *folder : {"/run/lock", "/var/lock"})
        if (::access(folder, W_OK | X_OK) == 0)
            return QString::fromLatin1(folder);
    return QDir::tempPath();
}

QString DeviceLock::lockFileFor(const QString &device)
{
    struct stat st{};
    if (::stat(QFile::encodeName(device).constData(), &st) != 0)
        return {};
    return QDir(lockFolder()).filePath(fileNameOf(identityOf(st)));
}

bool DeviceLock::held() const
{
    return fd_ >= 0;
}

LockOutcome DeviceLock::acquire(const QString &device)
{
    if (held() && device_ == device)
        return {LockResult::Taken, {}, {}};
    release();
    struct stat st{};
    if (::stat(QFile::encodeName(device).constData(), &st) != 0)
        return {};
    const Identity id = identityOf(st);
    const QString path = QDir(lockFolder()).filePath(fileNameOf(id));
    const QByteArray p = QFile::encodeName(path);
    for (int attempt = 0; attempt < 8; ++attempt) {
        bool created = false;
        int fd = ::open(p.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(p.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
            if (fd < 0 && errno == EEXIST)
                continue;
            created = fd >= 0;
        }
        if (fd < 0 && errno == EACCES)   // another user's file: a lock needs no writing
            fd = ::open(p.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            return failed(path, errno);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            LockHolder h = readHolder(fd);
            ::close(fd);
            if (error != EWOULDBLOCK)
                return failed(path, error);
            // A holder that has only just taken the lock may not have written itself in yet: the
            // file still names the program before it.
            if (h.pid > 0 && !running(h.pid))
                h = {};
            return {LockResult::InUse, h, {}};
        }
        // A holder removes the file when it lets go: a lock on a removed file is no lock.
        struct stat mine{}, now{};
        if (::fstat(fd, &mine) != 0 || ::stat(p.constData(), &now) != 0 || mine.st_dev != now.st_dev
            || mine.st_ino != now.st_ino) {
            ::close(fd);
            continue;
        }
        // A file with a holder in it whose lock was free: that program ended without letting go.
        const LockHolder left = created ? LockHolder{} : readHolder(fd);
        const QByteArray me = ownHolder();
        if (::pwrite(fd, me.constData(), size_t(me.size()), 0) == me.size())
            (void)::ftruncate(fd, me.size());
        fd_ = fd;
        path_ = path;
        device_ = device;
        idDevice_ = id.device;
        idA_ = id.a;
        idB_ = id.b;
        return {left.pid > 0 ? LockResult::TakenOver : LockResult::Taken, left, {}};
    }
    return {LockResult::Failed, {}, path + QStringLiteral(": changes all the time")};
}

void DeviceLock::release()
{
    if (fd_ >= 0) {
        ::unlink(QFile::encodeName(path_).constData());
        ::close(fd_);
    }
    fd_ = -1;
    path_.clear();
    device_.clear();
}

bool DeviceLock::covers(PortHandle handle) const
{
    struct stat st{};
    if (!held() || ::fstat(handle, &st) != 0)
        return false;
    return identityOf(st) == Identity{idDevice_, idA_, idB_};
}

#else

// A COM port cannot be opened twice at once, but the program closes it between its commands: a
// lock file by the port's name in the temporary folder keeps a second program off it in between.
QString DeviceLock::lockFolder()
{
    return QDir::tempPath();
}

QString DeviceLock::lockFileFor(const QString &device)
{
    QString name = device;
    for (QChar &c : name)
        if (!c.isLetterOrNumber())
            c = u'_';
    return QDir(lockFolder()).filePath(QStringLiteral("ORVA-CZ-") + name + QStringLiteral(".lock"));
}

bool DeviceLock::held() const
{
    return file_.held();
}

LockOutcome DeviceLock::acquire(const QString &device)
{
    if (held() && device_ == device)
        return {LockResult::Taken, {}, {}};
    release();
    const LockOutcome o = file_.acquire(lockFileFor(device));
    if (!o.refused())
        device_ = device;
    return o;
}

void DeviceLock::release()
{
    file_.release();
    device_.clear();
}

bool DeviceLock::covers(PortHandle) const
{
    return held();
}

#endif

} // namespace orva
