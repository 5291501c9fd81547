#pragma once
// A spectrum file built by hand from the position table of the file.
#include <QByteArray>
#include <initializer_list>

namespace orva::test {

inline void put(QByteArray &b, int offset, std::initializer_list<int> bytes)
{
    for (int v : bytes)
        b[offset++] = char(v);
}

// 20498 bytes plus three surplus bytes 0xAA, zeros elsewhere:
//   0      time 600 s              58 02
//   2      sp 1, channel 1 = 7     07 00 00 00
//   4094   sp 1, channel 1024      04 03 02 01   (0x01020304; 2 + 1023*4)
//   4098   sp 2, channel 1 = -1    FF FF FF FF   (2 + 1024*4)
//   20478  sp 5, channel 1024 = 99 63 00 00 00   (2 + (4*1024 + 1023)*4)
//   20482  ImpAco 123456           40 E2 01 00
//   20486  ImpVedl 5               05 00 00 00
//   20490  ImpHlav 123451          3B E2 01 00
//   20494  MainHv 1650             72 06
//   20496  GuardHv 1550            0E 06
inline QByteArray spectrumFixture()
{
    QByteArray b(20501, '\0');
    put(b, 0, {0x58, 0x02});
    put(b, 2, {0x07, 0, 0, 0});
    put(b, 4094, {0x04, 0x03, 0x02, 0x01});
    put(b, 4098, {0xFF, 0xFF, 0xFF, 0xFF});
    put(b, 20478, {0x63, 0, 0, 0});
    put(b, 20482, {0x40, 0xE2, 0x01, 0x00});
    put(b, 20486, {0x05, 0, 0, 0});
    put(b, 20490, {0x3B, 0xE2, 0x01, 0x00});
    put(b, 20494, {0x72, 0x06});
    put(b, 20496, {0x0E, 0x06});
    put(b, 20498, {0xAA, 0xAA, 0xAA});
    return b;
}

} // namespace orva::test
