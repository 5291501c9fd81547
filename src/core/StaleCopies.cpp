/*
 * Clears the temporary copies left in a folder, named as the real file plus ".~orva" and six
 * letters or digits. clearStaleCopies lists the folder and uses realNameOfTemporaryCopy to pick
 * out the copies. A copy worth keeping is renamed to a free name from recoveryName, and every
 * other copy is deleted. Each copy ends up in one of the kept, removed or failed lists.
 */
#include "StaleCopies.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace orva {

QString realNameOfTemporaryCopy(const QString &fileName)
{
    // "data.csv.~orvaAb12Cd" gives "data.csv". The ".+" needs at least one character, so a name
    // that is only the suffix gives an empty text.
    static const QRegularExpression re(QStringLiteral("^(.+)\\.~orva[A-Za-z0-9]{6}$"));
    const QRegularExpressionMatch m = re.match(fileName);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString recoveryName(const QString &folder, const QString &realName)
{
    const QFileInfo real(realName);
    const QString base = real.completeBaseName();
    const QString suffix = real.suffix();
    const QDir dir(folder);
    for (int n = 1;; ++n) {
        // "data.csv" gives "data_obnova.csv", then "data_obnova2.csv". A name with no base, such
        // as ".profile", keeps its whole name and gets no suffix back. The loop only ends on a
        // name that does not exist yet.
        QString name = (base.isEmpty() ? realName : base) + QStringLiteral("_obnova");
        if (n > 1)
            name += QString::number(n);
        if (!base.isEmpty() && !suffix.isEmpty())
            name += u'.' + suffix;
        if (!QFileInfo::exists(dir.filePath(name)))
            return name;
    }
}

StaleCopies clearStaleCopies(const QString &folder)
{
    StaleCopies out;
    const QDir dir(folder);
    // Symbolic links are skipped even when their name matches, so only real files are renamed or
    // removed.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &copy : entries) {
        const QString realName = realNameOfTemporaryCopy(copy.fileName());
        if (realName.isEmpty())
            continue;
        const QFileInfo real(dir.filePath(realName));
        QFile file(copy.filePath());
        // A copy the kill caught before its bytes were written holds nothing to recover; kept, it
        // would be an empty file under a real name.
        const bool holdsData = copy.size() > 0;
        // A copy is kept only when it holds bytes and its real file is missing or older. Otherwise
        // the real file is at least as new, and the copy is deleted.
        if (holdsData && (!real.exists() || copy.lastModified() > real.lastModified())) {
            const QString keep = recoveryName(folder, realName);
            // When the rename fails, the copy stays where it is and the error text goes to
            // 'failed'.
            if (file.rename(dir.filePath(keep)))
                out.kept << copy.fileName() + QStringLiteral(" -> ") + keep;
            else
                out.failed << copy.fileName() + QStringLiteral(": ") + file.errorString();
        } else if (file.remove()) {
            out.removed << copy.fileName();
        } else {
            out.failed << copy.fileName() + QStringLiteral(": ") + file.errorString();
        }
    }
    return out;
}

} // namespace orva
