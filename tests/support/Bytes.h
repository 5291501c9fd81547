#pragma once
// Bytes written as numbers, the way frames and file fields are read in the protocol's tables:
// B({0x03, 2, 88}); and a file's bytes.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <initializer_list>

namespace orva::test {

inline QByteArray B(std::initializer_list<int> values)
{
    QByteArray out;
    out.reserve(int(values.size()));
    for (int v : values)
        out.append(char(uint8_t(v)));
    return out;
}

// A file's bytes as they are on disk; none when it cannot be read.
inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace orva::test
