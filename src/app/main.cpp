#include "Cli.h"
#include "DesktopStart.h"
#include "Numbers.h"
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QCoreApplication::setApplicationName(QStringLiteral("ORVA-CZ"));
    QCoreApplication::setOrganizationName(QStringLiteral("ORVA-CZ"));

    if (!args.isEmpty()) {
        if (orva::CliFunction fn = orva::findCliCommand(args.first())) {
            const orva::CliApp kind = orva::cliCommandApp(args.first());
            if (kind != orva::CliApp::Core)
                qputenv("QT_QPA_PLATFORM", "offscreen");   // a headless command draws without a display
            if (kind == orva::CliApp::Widgets) {
                QApplication app(argc, argv);
                orva::pinNumericLocale();
                return fn(args.mid(1));
            }
            if (kind == orva::CliApp::Gui) {
                QGuiApplication app(argc, argv);
                orva::pinNumericLocale();
                return fn(args.mid(1));
            }
            QCoreApplication app(argc, argv);
            orva::pinNumericLocale();
            return fn(args.mid(1));
        }
    }
    QApplication app(argc, argv);
    orva::pinNumericLocale();
    const QString home = orva::resolveHome(orva::takeHomeOption(args));
    // One result file may follow: it opens in the window of the method the program starts with.
    const QString resultFile = args.size() == 1 && !args.first().startsWith(u'-') ? args.takeFirst() : QString();
    if (!args.isEmpty()) {
        std::fprintf(stderr, "orva-cz: unknown argument %s\n", qPrintable(args.first()));
        return 2;
    }
    return orva::runDesktop(home, resultFile);
}
