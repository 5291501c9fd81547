#include "ResultPath.h"
#include "AppContext.h"
#include "MethodDescription.h"
#include <QDir>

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
    case 8: case 10: case 13: case 14:
        name = SanitizeFileName(name) + extension;
        break;
    default:
        if (!name.contains(extension, Qt::CaseInsensitive)) {
            name.replace(u'.', methodId == 6 ? u' ' : u'_');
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

QString ResultFilePathFor(const AppContext &ctx, const MethodDescription &method, const QString &typed)
{
    return resultFilePath(ctx.home, method.resultFolder, resultFileName(method.methodId, typed, method.extension));
}

} // namespace orva
