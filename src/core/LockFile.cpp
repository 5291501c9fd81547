#include "LockFile.h"
#include <QDir>

namespace orva {
namespace {

LockHolder holderOf(const QLockFile &file)
{
    LockHolder h;
    QString app;
    if (!file.getLockInfo(&h.pid, &h.host, &app))
        return {};
    return h;
}

} // namespace

QString folderLockPath(const QString &folder)
{
    return QDir(folder).absoluteFilePath(QStringLiteral("ORVA-CZ.LOCK"));
}

LockOutcome LockFile::acquire(const QString &path)
{
    if (file_ && path_ == path)
        return {LockResult::Taken, {}, {}};
    release();
    auto file = std::make_unique<QLockFile>(path);
    // Never stale by age: only a holder that no longer runs on this computer gives the lock up.
    file->setStaleLockTime(0);
    // Who left the lock that tryLock may remove as stale: the note names it.
    const LockHolder before = holderOf(*file);
    if (file->tryLock(0)) {
        file_ = std::move(file);
        path_ = path;
        return {before.pid > 0 ? LockResult::TakenOver : LockResult::Taken, before, {}};
    }
    switch (file->error()) {
    case QLockFile::LockFailedError:
        return {LockResult::InUse, holderOf(*file), {}};
    case QLockFile::PermissionError:
        return {LockResult::Failed, {}, QStringLiteral("no permission to create %1").arg(path)};
    default:
        return {LockResult::Failed, {}, QStringLiteral("%1 cannot be created").arg(path)};
    }
}

void LockFile::release()
{
    if (file_)
        file_->unlock();
    file_.reset();
    path_.clear();
}

} // namespace orva
