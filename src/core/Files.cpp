#include "Files.h"
#include "TextCodec.h"
#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace orva {

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *errorText)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (errorText)
            *errorText = f.errorString();
        f.cancelWriting();
        return false;
    }
    return true;
}

bool readWholeFile(const QString &path, QByteArray &bytes, QString *errorText)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (errorText)
            *errorText = f.errorString();
        return false;
    }
    bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (errorText)
            *errorText = f.errorString();
        return false;
    }
    return true;
}

bool patchFile(const QString &path, const std::function<void(QByteArray &)> &patch, QString *errorText)
{
    QByteArray bytes;
    if (QFile::exists(path) && !readWholeFile(path, bytes, errorText))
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

} // namespace orva
