#include "ResultPath.h"
#include "AppContext.h"
#include "MethodDescription.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orva {

QString SanitizeFileName(const QString &text)
{
    static const QString bad = QStringLiteral("<>.,/\\+-%^&@#!?;:*=|'");
    QString out = text;
    for (QChar &c : out)
        if (bad.contains(c))
            c = u'_';
    return out;
}

QString resultFileName(int methodId, const QString &typed, const QString &extension)
{
    QString name = typed;
    switch (methodId) {
    case MethodBetaAlfa: case MethodAerosol: case MethodGeneralAlpha: case MethodGeneralBeta:
        name = SanitizeFileName(name) + extension;
        break;
    default:
        if (!name.contains(extension, Qt::CaseInsensitive)) {
            name.replace(u'.', methodId == MethodTrev ? u' ' : u'_');
            name += extension;
        }
        break;
    }
    for (QChar &c : name)
        if (c == u'/' || c == u'\\' || c == u':')
            c = u'_';
    return name;
}

QString resultFilePath(const QString &home, const QString &folder, const QString &fileName)
{
    return QDir(QDir(home).filePath(folder)).filePath(fileName);
}

QString resultPathProblem(const QString &typed, const QString &path)
{
    for (const QChar c : typed)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QStringLiteral("Jméno souboru obsahuje nepovolené znaky.");
    // The communication log of a series is the result path with ".KOM" for its last four characters.
    const QString log = path.left(qMax<qsizetype>(0, path.size() - 4)) + QStringLiteral(".KOM");
    if (QString::compare(log, path, Qt::CaseInsensitive) == 0)
        return QStringLiteral("Jméno souboru výsledků nesmí být jménem protokolu komunikace (.KOM).");
    const QString cannot = QStringLiteral("Soubor ") + path + QStringLiteral(" nelze vytvořit.");
    const QFileInfo info(path);
    if (info.exists())
        return info.isFile() && info.isWritable() ? QString() : cannot;
    QDir().mkpath(info.absolutePath());
    QFile probe(path);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return cannot;
    probe.close();
    probe.remove();
    return {};
}

QString ResultFilePathFor(const AppContext &ctx, const MethodDescription &method, const QString &typed)
{
    return resultFilePath(ctx.home, method.resultFolder, resultFileName(method.methodId, typed, method.extension));
}

} // namespace orva
