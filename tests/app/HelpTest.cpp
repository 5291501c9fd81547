// The help texts are the one source of "--help", the usage lines and the manual pages: every
// command the program accepts has one that names every option its file parses, the manual pages
// name every command and option and format cleanly, and both programs give the project's version.
#include "CliRun.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using orva::test::CliRun;
using orva::test::orvaCz;

namespace {

// Gives an empty string when the file cannot be opened; the manual page test asserts against that.
QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The "--name" literals of a source file, less the hidden option of the build.
QStringList optionLiterals(const QString &source)
{
    QStringList out;
    // Captures quoted literals of two hyphens followed by lowercase letters, digits or hyphens:
    // "\"--home\"" yields --home. Each option is kept once.
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("\"(--[a-z0-9][a-z0-9-]*)\"")).globalMatch(source);
    while (it.hasNext()) {
        const QString o = it.next().captured(1);
        if (!out.contains(o) && o != QLatin1String("--man-page"))
            out << o;
    }
    return out;
}

// One registered command with the option literals found anywhere in its source file.
struct SourceCommand {
    QString name;
    QStringList options;
    bool takesHome = false;   // through the shared --home handling of Cli.cpp
};

// Every command registered in src/app/cli/*.cpp with the options its file parses.
std::vector<SourceCommand> sourceCommands()
{
    std::vector<SourceCommand> out;
    const QDir dir(QStringLiteral(ORVA_CLI_SOURCES));
    // Files are taken in name order, so the list is stable between runs.
    for (const QString &file : dir.entryList({QStringLiteral("*.cpp")}, QDir::Files, QDir::Name)) {
        const QString text = readText(dir.filePath(file));
        // Only the first CliRegistrar in a file is seen, and files without one are skipped.
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("CliRegistrar\\s+\\w+\\(\\s*\"([a-z0-9-]+)\"")).match(text);
        if (!m.hasMatch())
            continue;
        out.push_back({m.captured(1), optionLiterals(text),
                       text.contains(QLatin1String("takeHomeOption")) || text.contains(QLatin1String("prepareFolderContext"))});
    }
    return out;
}

// The names under "Commands:" of "orva-cz --help".
QStringList listedCommands()
{
    const QStringList lines = QString::fromUtf8(orvaCz({"--help"}).out).split(u'\n');
    QStringList out;
    const qsizetype start = lines.indexOf(QStringLiteral("Commands:"));
    // If "Commands:" is missing, start is −1 and the loop does not run. Otherwise it stops at the
    // first line not indented by two spaces.
    for (qsizetype i = start + 1; start >= 0 && i < lines.size() && lines[i].startsWith(QLatin1String("  ")); ++i)
        if (lines[i].at(2) != u' ')   // not the continuation of a summary
            out << lines[i].trimmed().section(u' ', 0, 0);
    return out;
}

// The option must follow the start of the text, whitespace, '[' or '|', and must not be followed
// by another name character. So "--home" does not match inside "--home-dir".
bool namesOption(const QString &text, const QString &option)
{
    return text.contains(QRegularExpression(QStringLiteral("(^|[\\s\\[|])") + QRegularExpression::escape(option)
                                            + QStringLiteral("(?![a-z0-9-])")));
}

// An option as the manual page writes it: its leading hyphens as minus signs.
QString roffOption(const QString &option) { return QStringLiteral("\\-\\-") + option.mid(2); }

// Runs the simulator executable with a 30 s limit and returns its exit code, stdout bytes and
// stderr text.
CliRun runSim(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(ORVA_SIM_EXE), args);
    p.waitForFinished(30000);
    return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

// At least twelve commands must be found. Each must be listed under Commands:, have a help text
// that starts with its usage line and describes exit status 0, and name every option its file
// parses.
TEST(CommandHelp, EveryCommandHasHelpNamingEveryOptionItParses)
{
    const std::vector<SourceCommand> commands = sourceCommands();
    ASSERT_GE(commands.size(), 12u);
    const QStringList listed = listedCommands();
    // Nothing registers a command outside cli/, and every command there is listed.
    EXPECT_EQ(listed.size(), qsizetype(commands.size())) << listed.join(u' ').toStdString();
    for (const SourceCommand &c : commands) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_TRUE(listed.contains(c.name));
        const CliRun help = orvaCz({"help", c.name});
        ASSERT_EQ(help.code, 0) << "registered without its help text: " << help.err.toStdString();
        const QString text = QString::fromUtf8(help.out);
        // The command name must be followed by a space, so a command whose name is a prefix of
        // another cannot pass on the longer one's text.
        EXPECT_TRUE(text.startsWith(QStringLiteral("usage: orva-cz ") + c.name + u' '));
        EXPECT_TRUE(text.contains(QLatin1String("\nExit status:\n  0 ")));
        for (const QString &option : c.options)
            EXPECT_TRUE(namesOption(text, option)) << option.toStdString();
        // The shared --home handling adds an option that the command's own file may never spell
        // out, so it is checked separately.
        if (c.takesHome) {
            EXPECT_TRUE(namesOption(text, QStringLiteral("--home")));
        }
        // "CMD --help" must print the same bytes as "help CMD".
        EXPECT_EQ(orvaCz({c.name, "--help"}).out, help.out);
    }
}

// Usage errors exit with status 2 and put the command's usage line on stderr. An unknown option or
// help topic points to "orva-cz --help" instead.
TEST(CommandHelp, AUsageErrorPrintsTheUsageOfTheHelpText)
{
    const CliRun r = orvaCz({"init-home"});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.startsWith(QLatin1String("usage: orva-cz init-home DIR [--port N]\n"))) << r.err.toStdString();
    const CliRun q = orvaCz({"qc", "--from"});
    EXPECT_EQ(q.code, 2);
    EXPECT_TRUE(q.err.contains(QLatin1String("usage: orva-cz qc [--home DIR] [--method N]"))) << q.err.toStdString();
    for (const QStringList &args : {QStringList{"--no-such-option"}, QStringList{"help", "no-such-command"}}) {
        const CliRun u = orvaCz(args);
        EXPECT_EQ(u.code, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(u.err.contains(QLatin1String("orva-cz --help"))) << u.err.toStdString();
    }
}

TEST(CommandHelp, BothProgramsPrintTheProjectVersion)
{
    // The expected line is built at compile time from the build's ORVA_PROJECT_VERSION macro.
    EXPECT_EQ(orvaCz({"--version"}).out, QByteArray("orva-cz " ORVA_PROJECT_VERSION "\n"));
    EXPECT_EQ(runSim({"--version"}).out, QByteArray("orva-sim " ORVA_PROJECT_VERSION "\n"));
}

TEST(ManPages, NameEveryCommandAndOptionAndAreTheProgramsOwnText)
{
    const QString cz = readText(QStringLiteral(ORVA_MAN_DIR "/orva-cz.1"));
    ASSERT_FALSE(cz.isEmpty());
    // Made from what the built program prints: no stale page.
    EXPECT_EQ(cz.toUtf8(), orvaCz({"--man-page"}).out);
    // The .TH line carries an empty date field and the versioned program name as its footer.
    EXPECT_TRUE(cz.contains(QLatin1String("\n.TH ORVA-CZ 1 \"\" \"orva-cz " ORVA_PROJECT_VERSION "\"")));
    for (const SourceCommand &c : sourceCommands()) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_TRUE(cz.contains(QStringLiteral("\n.SS ") + c.name + u'\n'));
        for (const QString &option : c.options)
            EXPECT_TRUE(cz.contains(QStringLiteral("\\fB") + roffOption(option) + QStringLiteral("\\fR"))) << option.toStdString();
    }
    // Global options from main.cpp only need to appear, not necessarily in bold.
    for (const QString &option : optionLiterals(readText(QStringLiteral(ORVA_APP_SOURCES "/main.cpp"))))
        EXPECT_TRUE(cz.contains(roffOption(option))) << option.toStdString();

    const QString sim = readText(QStringLiteral(ORVA_MAN_DIR "/orva-sim.1"));
    EXPECT_EQ(sim.toUtf8(), runSim({"--man-page"}).out);
    const QStringList simOptions = optionLiterals(readText(QStringLiteral(ORVA_SIM_SOURCES "/main.cpp")));
    // A floor on the count catches a path or pattern that silently finds nothing.
    EXPECT_GE(simOptions.size(), 9);
    for (const QString &option : simOptions)
        EXPECT_TRUE(sim.contains(roffOption(option))) << option.toStdString();
    EXPECT_TRUE(sim.contains(QLatin1String(".SH \"CONTROL COMMANDS\"")));
}

TEST(ManPages, FormatWithoutWarningsAndGiveTheirNameLine)
{
    for (const char *page : {"orva-cz", "orva-sim"}) {
        const QString path = QStringLiteral(ORVA_MAN_DIR "/%1.1").arg(QLatin1String(page));
        QProcess groff;
        // -ww turns on all warnings and -z discards the output, so any text on stderr fails the
        // test.
        groff.start(QStringLiteral("groff"), {"-man", "-Tutf8", "-K", "utf8", "-ww", "-z", path});
        ASSERT_TRUE(groff.waitForFinished(30000)) << "groff (groff-base) is missing";
        EXPECT_EQ(groff.exitCode(), 0);
        EXPECT_EQ(groff.readAllStandardError(), QByteArray()) << page;
        // What whatis and apropos will show.
        QProcess lexgrog;
        lexgrog.start(QStringLiteral("lexgrog"), {path});
        ASSERT_TRUE(lexgrog.waitForFinished(30000)) << "lexgrog (man-db) is missing";
        // whatis reads the NAME section as "page - summary", so the quoted name followed by " - "
        // must be present.
        EXPECT_TRUE(QString::fromUtf8(lexgrog.readAllStandardOutput()).contains(QStringLiteral("\"%1 - ").arg(QLatin1String(page))))
            << page;
    }
}
