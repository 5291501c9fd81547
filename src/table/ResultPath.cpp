#include "ResultPath.h"
#include "AppContext.h"
#include "Files.h"
#include "MethodDescription.h"
#include "Numbers.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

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

QString spectrumFilePath(const QString &resultFilePath, int row, const QString &extension)
{
    return resultFilePath.left(qMax<qsizetype>(0, resultFilePath.size() - 4)) + u'_' + formatNumber(row, "00") +
           extension;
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
    if (info.exists() && !(info.isFile() && info.isWritable()))
        return cannot;
    QDir().mkpath(info.absolutePath());
    if (!info.exists()) {
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return cannot;
        probe.close();
        probe.remove();
    }
    // Every save goes through a temporary copy with a longer name, and the longest name of all is
    // a spectrum file's copy: a name the file system takes for the result alone would lose the
    // first measured row.
    for (const QString &pattern :
         {temporaryCopyPattern(path), temporaryCopyPattern(spectrumFilePath(path, 99, QStringLiteral(".SPK")))}) {
        // Opened, a copy may have no name yet (an unnamed file on Linux): it gets one when it is
        // asked for, and that is where a name too long fails.
        QTemporaryFile probe(pattern);
        if (!probe.open() || probe.fileName().isEmpty() || !QFileInfo::exists(probe.fileName()))
            return cannot;
    }
    return {};
}

QString ResultFilePathFor(const AppContext &ctx, const MethodDescription &method, const QString &typed)
{
    return resultFilePath(ctx.home, method.resultFolder, resultFileName(method.methodId, typed, method.extension));
}

} // namespace orva
