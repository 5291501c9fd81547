// Fuzz entry point: the same bytes go to every reader of the program's files. A reader must
// return an error text for bytes it cannot use, never read past the end or allocate from an
// unchecked count. Add the readers of further formats here.
#include "BetaResultFiles.h"
#include "ResultFiles.h"
#include "SampleTable.h"
#include <QByteArray>
#include <QFile>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (int method : {1, 2, 3, 5, 6, 7, 8, 9, 10, 12, 13, 14}) {
        orva::SampleTable table;
        table.resize(3, 21);
        const orva::TableRead read = orva::readResultBytes(method, bytes, table);
        if (read.ok() && method == 8) {
            // What was read must write back.
            QByteArray out;
            orva::writeAbmFields(out, table, read.startPlanchet, read.stamp);
        }
    }
    return 0;
}

#ifndef ORVA_LIBFUZZER
int main(int argc, char **argv)
{
    if (argc < 2) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly))
            return 1;
        const QByteArray b = in.readAll();
        return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(b.constData()), size_t(b.size()));
    }
    for (int i = 1; i < argc; ++i) {
        QFile f(QString::fromLocal8Bit(argv[i]));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        const QByteArray b = f.readAll();
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(b.constData()), size_t(b.size()));
    }
    return 0;
}
#endif
