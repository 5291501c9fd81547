#include "Files.h"
#include "TextCodec.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <cerrno>
#include <cstring>
#include <limits>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orva {
namespace {

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

QString notAFile(const QString &path)
{
    return QStringLiteral("%1 není soubor (složka, zařízení ani roura se nečtou).").arg(shown(path));
}

QString tooLarge(const QString &path, qint64 size, qint64 maxBytes)
{
    return QStringLiteral("Soubor %1 má %2 bajtů, jeho formát jich připouští nejvýše %3.")
        .arg(shown(path)).arg(size).arg(maxBytes);
}

QString notWritten(const QString &path, const QString &why)
{
    return QStringLiteral("Soubor %1 nelze zapsat: %2").arg(shown(path), why);
}

// What a newly created file gets: read and write for all, less the process's umask.
QFileDevice::Permissions newFilePermissions()
{
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
        | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
        | QFileDevice::WriteOther;
#ifdef Q_OS_UNIX
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (mask & S_IWGRP)
        p &= ~QFileDevice::WriteGroup;
    if (mask & S_IRGRP)
        p &= ~QFileDevice::ReadGroup;
    if (mask & S_IWOTH)
        p &= ~QFileDevice::WriteOther;
    if (mask & S_IROTH)
        p &= ~QFileDevice::ReadOther;
#endif
    return p;
}

} // namespace

QString temporaryCopyPattern(const QString &path)
{
    return path + QStringLiteral(".~orvaXXXXXX");
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *errorText,
                         const std::function<void()> &beforeRename)
{
    auto fail = [errorText](const QString &why) {
        if (errorText)
            *errorText = why;
        return false;
    };
    if (QFileInfo::exists(path) && !QFileInfo(path).isFile())
        return fail(notWritten(path, QStringLiteral("pod tímto jménem je složka nebo zařízení")));
    // A copy of the program's own pattern in the same folder, renamed over the file once it is
    // complete: a failure or a kill leaves the old file whole (start-up deals with a copy left
    // behind by a kill).
    QTemporaryFile copy(temporaryCopyPattern(path));
    if (!copy.open())
        return fail(notWritten(path, copy.errorString()));
    const QFileDevice::Permissions keep = QFileInfo::exists(path) ? QFile::permissions(path) : newFilePermissions();
    const bool written = copy.write(bytes) == bytes.size() && copy.flush();
    QString why = copy.errorString();
    bool ok = written;
#ifdef Q_OS_UNIX
    // On disk before the rename, so that a power cut cannot leave an empty file in its place.
    if (ok && ::fsync(copy.handle()) != 0) {
        ok = false;
        why = QString::fromLocal8Bit(std::strerror(errno));
    }
#endif
    copy.close();
    if (!ok)
        return fail(notWritten(path, why));
    copy.setPermissions(keep);
    if (beforeRename)
        beforeRename();
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(copy.fileName().toStdU16String()),
                            std::filesystem::path(path.toStdU16String()), ec);
    if (ec)
        return fail(notWritten(path, QString::fromLocal8Bit(ec.message())));
    copy.setAutoRemove(false);   // it is the real file now
    return true;
}

QString unreadableFileReason(const QString &path, qint64 maxBytes)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    if (!info.isFile())
        return notAFile(path);
    if (info.size() > maxBytes)
        return tooLarge(path, info.size(), maxBytes);
    return {};
}

bool readWholeFile(const QString &path, qint64 maxBytes, QByteArray &bytes, QString *errorText)
{
    auto fail = [errorText](const QString &why) {
        if (errorText)
            *errorText = why;
        return false;
    };
    const QString reason = unreadableFileReason(path, maxBytes);
    if (!reason.isEmpty())
        return fail(reason);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(f.errorString());
    if (f.isSequential())   // swapped for a pipe or a device after the check
        return fail(notAFile(path));
    // One byte more than allowed tells a file that grew after the check.
    QByteArray read = f.read(maxBytes + 1);
    if (f.error() != QFileDevice::NoError)
        return fail(f.errorString());
    if (read.size() > maxBytes)
        return fail(tooLarge(path, std::max(f.size(), qint64(read.size())), maxBytes));
    bytes = std::move(read);
    return true;
}

bool patchFile(const QString &path, qint64 maxBytes, const std::function<void(QByteArray &)> &patch,
               QString *errorText)
{
    QByteArray bytes;
    if (QFileInfo::exists(path) && !readWholeFile(path, maxBytes, bytes, errorText))
        return false;
    patch(bytes);
    return writeFileAtomically(path, bytes, errorText);
}

QByteArray joinLinesCp1250(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines) {
        out += toCp1250(l);
        out += "\r\n";
    }
    return out;
}

QString commLogPath(const QString &resultFilePath, const QString &home)
{
    if (resultFilePath.size() >= 4)
        return resultFilePath.left(resultFilePath.size() - 4) + QStringLiteral(".KOM");
    return QDir(home).filePath(QStringLiteral("KOMAUTO.KOM"));
}

} // namespace orva
