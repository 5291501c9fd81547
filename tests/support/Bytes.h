#pragma once
// Bytes written as numbers, the way frames and file fields are read in the protocol's tables:
// B({0x03, 2, 88}).
#include <QByteArray>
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

} // namespace orva::test
