/*
 * Starts the program as either a command-line tool or the desktop application. Arguments are
 * decoded from the local 8-bit encoding. A first argument of help, --man-page or a registered
 * command name is handled first, and each registered command runs under the Qt application class
 * its registration asks for, with the numeric locale pinned once that application exists. Any
 * other arguments take the desktop path, which accepts --home, --help or -h, --version and at most
 * one result file, and stops with exit 2 on anything else.
 */
#include "Cli.h"
#include "DesktopStart.h"
#include "Numbers.h"
#include "ProgramHelp.h"
#include "Version.h"
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <memory>

namespace {

// Writes the UTF-8 bytes to stdout unchanged. The exit code is 1 when flushing fails, so an output
// failure shows in the exit status.
int printOut(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// "help [COMMAND]".
int helpCommand(const QStringList &args)
{
    // With no argument the whole program page is printed. Otherwise only the first argument is
    // looked up, and the first command with that name and a help text is used. An unknown name
    // exits with 2.
    if (args.isEmpty())
        return printOut(orva::help::pageText(orva::programHelp()));
    for (const orva::help::NamedCommand &c : orva::cliCommands())
        if (c.name == args.first() && c.help)
            return printOut(orva::help::commandText(QStringLiteral("orva-cz"), c.name, *c.help));
    std::fprintf(stderr, "orva-cz: no help for %s; \"orva-cz --help\" lists the commands\n", qPrintable(args.first()));
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QCoreApplication::setApplicationName(QStringLiteral("ORVA-CZ"));
    QCoreApplication::setOrganizationName(QStringLiteral("ORVA-CZ"));

    if (!args.isEmpty()) {
        const QString &first = args.first();
        if (first == QLatin1String("help"))
            return helpCommand(args.mid(1));
        if (first == QLatin1String("--man-page"))   // for the build: the manual page from the same texts
            return printOut(orva::help::manPage(orva::programHelp()));
        // findCliCommand gives an empty function for a name that is not registered, and the
        // arguments then fall through to the desktop handling below.
        if (orva::CliFunction fn = orva::findCliCommand(first)) {
            // A --help anywhere among a command's arguments shows that command's help instead of
            // running it.
            if (args.contains(QStringLiteral("--help")))
                return helpCommand({first});
            const orva::CliApp kind = orva::cliCommandApp(first);
            // The platform plugin is chosen when the Gui or Widgets application is constructed, so
            // the variable must be set before that construction.
            if (kind != orva::CliApp::Core)
                qputenv("QT_QPA_PLATFORM", "offscreen");   // a headless command draws without a display
            if (kind == orva::CliApp::Widgets) {
                // The application object must exist, with the locale pinned, while the command
                // runs, because it lives until fn returns.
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
    QStringList rest = args;
    const QString homeOption = orva::takeHomeOption(rest);
    if (rest.contains(QStringLiteral("--help")) || rest.contains(QStringLiteral("-h")))
        return helpCommand({});
    if (rest.contains(QStringLiteral("--version")))
        return printOut(QStringLiteral("orva-cz %1\n").arg(orva::programVersion()));
    // One result file may follow: it opens in the window of the method the program starts with.
    const QString resultFile = rest.size() == 1 && !rest.first().startsWith(u'-') ? rest.takeFirst() : QString();
    if (!rest.isEmpty()) {
        std::fprintf(stderr, "orva-cz: unknown argument %s; \"orva-cz --help\" lists the options and commands\n",
                     qPrintable(rest.first()));
        return 2;
    }
    // The menu entry and the window belong together (the application id on Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.orva_cz"));
    QApplication app(argc, argv);
    orva::pinNumericLocale();
    const orva::HomeChoice home = orva::resolveHomeChoice(homeOption);
    return orva::runDesktop(home.path, orva::homeStatusText(home), resultFile);
}
