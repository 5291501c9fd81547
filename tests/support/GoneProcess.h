#pragma once
// Lock files of programs that are no longer there, for the tests of the program's locks.
#include <QByteArray>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <sys/wait.h>
#include <unistd.h>

namespace orva::test {

// The PID of a process that has ended.
inline qint64 goneProcess()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// A lock file as QLockFile writes it (PID, process name, host, host ID, boot ID) with another
// PID and, given a host, from another computer. Empty when QLockFile wrote something else.
inline QByteArray qtLockFileOf(qint64 pid, const QByteArray &host = {})
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("probe"));
    QLockFile probe(path);
    QFile f(path);
    if (!probe.tryLock(0) || !f.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = f.readAll().split('\n');
    probe.unlock();
    if (lines.size() < 5)
        return {};
    lines[0] = QByteArray::number(pid);
    if (!host.isEmpty()) {
        lines[2] = host;
        lines[3] = "0123456789abcdef0123456789abcdef";   // another computer's ID
    }
    return lines.join('\n');
}

} // namespace orva::test
