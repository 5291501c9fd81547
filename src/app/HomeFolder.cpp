/*
 * Chooses the program folder and words the notices about it. chooseHome settles the path, its kind
 * and whether the per-user folder was just made; homeNotice and homeStatusText only read that
 * result and stay empty unless the folder was made now.
 */
#include "HomeFolder.h"
#include "DemoFolder.h"
#include <QDir>
#include <QFileInfo>

namespace orva {

bool isInstalledLayout(const QString &exeDir)
{
    const QDir dir(exeDir);
    // E.g. "/usr/bin" beside "/usr/share/orva-cz" counts as installed; a "bin" folder without that
    // share folder does not.
    return dir.dirName() == QLatin1String("bin") && QFileInfo(dir.filePath(QStringLiteral("../share/orva-cz"))).isDir();
}

HomeChoice chooseHome(const QString &homeOption, const QString &exeDir, const QString &userDir)
{
    HomeChoice choice;
    if (!homeOption.isEmpty()) {
        // A given folder is only made absolute: it is not checked or created here, and kind stays
        // Given.
        choice.path = QDir(homeOption).absolutePath();
        return choice;
    }
    if (!isInstalledLayout(exeDir) && QFileInfo(exeDir).isWritable()) {
        choice.path = exeDir;
        choice.kind = HomeKind::ExecutableFolder;
        return choice;
    }
    choice.path = QDir(userDir).absolutePath();
    choice.kind = HomeKind::UserFolder;
    // An existing folder, even an empty one, gets nothing written, and created stays false, so no
    // notice follows.
    if (QFileInfo::exists(choice.path))
        return choice;
    // Set before writing, so a failed write still tells the notices that the folder was made now;
    // the problem then goes to stderr and the status text stays empty.
    choice.created = true;
    const DemoFolderResult r = writeDemoFolder(choice.path, 0);
    if (r.outcome != DemoFolderOutcome::Written)
        choice.problem = r.message;
    return choice;
}

QString homeNotice(const HomeChoice &choice)
{
    if (!choice.created)
        return {};
    const QString path = QDir::toNativeSeparators(choice.path);
    if (!choice.problem.isEmpty())
        return QStringLiteral("orva-cz: program folder %1: %2").arg(path, choice.problem);
    return QStringLiteral("orva-cz: program folder %1 made, with the demonstration configuration (--home DIR "
                          "chooses another folder)")
        .arg(path);
}

QString homeStatusText(const HomeChoice &choice)
{
    if (!choice.created || !choice.problem.isEmpty())
        return {};
    return QStringLiteral("Nová složka programu s ukázkovou konfigurací: %1").arg(QDir::toNativeSeparators(choice.path));
}

} // namespace orva
