/*
 * Finds scenario files: derives the folder from the executable's folder, resolves a --scenario
 * argument to a file path, and lists the folder's .txt files sorted by name.
 */
#include "ScenarioFolder.h"
#include <QDir>
#include <QFileInfo>

namespace orva::sim {

QString scenarioFolder(const QString &exeDir)
{
    return QDir::cleanPath(QDir(exeDir).filePath(QStringLiteral("../share/orva-cz/scenarios")));
}

QString findScenario(const QString &nameOrPath, const QString &folder)
{
    if (QFileInfo(nameOrPath).isFile())
        return nameOrPath;
    // A name with a slash or backslash that is no existing file is never looked up in the folder,
    // so "sub/x" yields empty.
    if (nameOrPath.isEmpty() || nameOrPath.contains(u'/') || nameOrPath.contains(u'\\'))
        return {};
    for (const QString &candidate : {nameOrPath, nameOrPath + QStringLiteral(".txt")}) {
        const QString path = QDir(folder).filePath(candidate);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QStringList listScenarios(const QString &folder)
{
    QStringList out;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
        out << dir.filePath(name);
    return out;
}

} // namespace orva::sim
