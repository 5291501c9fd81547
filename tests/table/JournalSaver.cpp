// Not a test: saves a result file through the program's own save again and again, one cell
// changed each time, until it is killed (JournalKillTest). Usage: journal_saver HOME
#include "AppContext.h"
#include "ResultFiles.h"
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    orva::AppContext ctx;
    ctx.home = QString::fromLocal8Bit(argv[1]);
    QDir(ctx.home).mkpath(QStringLiteral("CSN_B"));
    const QString path = ctx.path(QStringLiteral("CSN_B/K.CSN"));
    orva::SampleTable t;
    t.resize(3, 21);
    t.setText(1, 1, QStringLiteral("POZ"));
    t.setText(2, 1, QStringLiteral("VZO"));
    std::printf("ready\n");
    std::fflush(stdout);
    for (long i = 0;; ++i) {
        t.setText(2, 10, QString::number(i));
        if (!orva::SaveTable(ctx, orva::MethodAlpha5, t, path, orva::ResultWriteKind::Series))
            return 1;
    }
}
