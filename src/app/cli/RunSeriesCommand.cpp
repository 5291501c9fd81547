// orva-cz run-series FILE --method N [--home DIR] [--result NAME] [--answers FILE]: a series run
// unattended, exactly as a user runs it: the program's start-up on the folder, the method window
// (offscreen) loading FILE through "Načíst soubor" and measuring through "Start měření", the run
// and the link behind the window's own hooks, on the port of the folder's configuration.
#include "AnsweredDialogs.h"
#include "Cli.h"
#include "Files.h"
#include "HeadlessSeams.h"
#include "LinkServices.h"
#include "MethodRegistry.h"
#include "MethodWindowsWidget.h"
#include "PlateauModel.h"
#include "RunDescription.h"
#include "SeriesParts.h"
#include "Startup.h"
#include "StopSignals.h"
#include <QFileInfo>
#include <cstdio>

namespace {

using namespace orva;

int usage() { return cliUsage("run-series"); }

int refuse(const QString &why)
{
    printStderr(QStringLiteral("error: ") + why);
    return 2;
}

// "--name VALUE" taken out of args; nullopt when absent, an empty string when VALUE is missing.
std::optional<QString> takeOption(QStringList &args, const QString &name)
{
    const qsizetype i = args.indexOf(name);
    if (i < 0)
        return std::nullopt;
    const QString value = i + 1 < args.size() ? args[i + 1] : QString();
    args.remove(i, i + 1 < args.size() ? 2 : 1);
    return value;
}

// The window's input dialogs. The result name is asked once, with the name given (or the one the
// window proposes) offered; asked again, after an existing file was not to be overwritten, the
// start is cancelled rather than asking for ever.
class SeriesInputs : public MethodInputs {
public:
    SeriesInputs(UserDialogs &dialogs, QString name) : dialogs_(dialogs), name_(std::move(name)) {}
    QString text(const QString &prompt, const QString &caption, const QString &defaultText, int) override
    {
        if (asked_) {
            printStderr(u'[' + caption + QStringLiteral("] ") + prompt + QStringLiteral(" => Storno"));
            return {};
        }
        asked_ = true;
        return dialogs_.inputBox(prompt, caption, name_.isEmpty() ? defaultText : name_).value_or(QString());
    }
    QString code(const QString &, const QStringList &, const QString &) override { return {}; }
    QString standard(const QString &, const QStringList &, int) override { return {}; }

private:
    UserDialogs &dialogs_;
    QString name_;
    bool asked_ = false;
};

// Planchet rows of the table, and those with a count in any repeat column.
std::pair<int, int> rowsAndMeasured(const SampleTable &table, const RunDescription &d)
{
    const int rows = table.rowCount() - 1;
    int measured = 0;
    for (int r = 1; r <= rows; ++r)
        for (int k = 1; k <= 5; ++k)
            if (d.countColumnBase + k < table.columnCount() && !table.text(r, d.countColumnBase + k).trimmed().isEmpty()) {
                ++measured;
                break;
            }
    return {rows, measured};
}

// What has been measured so far: the counts in the table and the plateau points. A question asked
// again without any of it growing is a loop.
qint64 measuredSoFar(const SampleTable &table, const RunDescription &d, const PlateauModel &plateau)
{
    qint64 n = 0;
    for (int r = 1; r < table.rowCount(); ++r)
        for (int k = 1; k <= 5; ++k)
            n += d.countColumnBase + k < table.columnCount() && !table.text(r, d.countColumnBase + k).trimmed().isEmpty();
    for (const PlateauPoint &p : plateau.points())
        n += p.mainCount != 0 || p.guardCount != 0;
    return n;
}

void print(const char *name, const QString &value)
{
    std::printf("%s=%s\n", name, value.toUtf8().constData());
}

// What the command line asks for.
struct SeriesOptions {
    QString home;
    QString given;    // FILE as given
    QString file;     // FILE, absolute
    int method = 0;
    std::optional<QString> resultName;
    std::optional<QString> answersPath;
    const RunDescription *runDescription = nullptr;
};

// The options; nullopt with 'exitCode' set on a usage error or a refusal.
std::optional<SeriesOptions> parseOptions(const QStringList &argsIn, int &exitCode)
{
    QStringList args = argsIn;
    SeriesOptions o;
    o.home = takeHomeOption(args);
    o.resultName = takeOption(args, QStringLiteral("--result"));
    o.answersPath = takeOption(args, QStringLiteral("--answers"));
    FileCommandArgs parsed;
    if (!parseFileCommand(args, {}, parsed) || parsed.file.isEmpty() || !parsed.out.isEmpty()
        || (o.resultName && o.resultName->isEmpty()) || (o.answersPath && o.answersPath->isEmpty())) {
        exitCode = usage();
        return std::nullopt;
    }
    o.method = parsed.method;
    o.given = parsed.file;
    o.runDescription = runDescriptionFor(parsed.method);
    if (!methodDescription(parsed.method) || !o.runDescription) {
        exitCode = refuse(QStringLiteral("method %1 has no series to run").arg(parsed.method));
        return std::nullopt;
    }
    o.file = QFileInfo(parsed.file).absoluteFilePath();
    if (!QFileInfo(o.file).isFile()) {
        exitCode = refuse(QStringLiteral("%1 is not a file").arg(parsed.file));
        return std::nullopt;
    }
    return o;
}

// The answering rules of --answers (none without it); nullopt with 'exitCode' set when unreadable.
std::optional<std::vector<AnswerRule>> readRules(const std::optional<QString> &path, int &exitCode)
{
    if (!path)
        return std::vector<AnswerRule>{};
    QByteArray bytes;
    QString why;
    if (!readWholeFile(*path, qint64(64) << 10, bytes, &why)) {
        exitCode = refuse(why);
        return std::nullopt;
    }
    std::optional<std::vector<AnswerRule>> rules = parseAnswerRules(QString::fromUtf8(bytes), &why);
    if (!rules)
        exitCode = refuse(*path + QStringLiteral(": ") + why);
    return rules;
}

// The folder's context for a run nobody watches: the link on the configured port, no one to choose
// another port, the settling wait said on stderr. False when the folder or the port is refused.
bool prepareContext(AppContext &ctx, const QString &home, std::unique_ptr<AnsweredDialogs> boxes)
{
    AnsweredDialogs &dialogs = *boxes;
    if (!prepareFolderContext(ctx, home, std::move(boxes), FolderAccess::Write))
        return false;
    installLinkServices(ctx);
    // The automaton another program drives is refused here, before the start-up sends anything.
    if (!claimConfiguredPort(ctx))
        return false;
    // No one to choose another port: the link stays down and the start says so.
    ctx.services.showPortDialog = [&ctx] {
        printStderr(QStringLiteral("[Nastavení komunikace] => Storno"));
        ctx.state.linkUp = false;
    };
    // The settling of a proportional detector's voltage takes ten minutes: said before it starts,
    // as the window the program shows for it says; a rule "... => Zrušit čekání" ends it, as its
    // button does, and so does a stop.
    ctx.services.hvSettleWait = [&dialogs, wait = ctx.services.hvSettleWait](double seconds) {
        if (!dialogs.cancelsWait(QStringLiteral("Čekejte prosím, vysoké napětí se ustaluje... (%1 s)").arg(qRound(seconds)),
                                 QStringLiteral("Ustalování VN na proporcionálním detektoru")))
            wait(seconds);
    };
    return true;
}

// SIGINT and SIGTERM: the first presses "Stop měření" (before the start it keeps the series from
// starting): the run ends in order within the bound of the command under way. A second one
// abandons the run at once: every wait ends, nothing more is sent, the row is marked, the table
// saved and the port closed.
void onStopSignal(AppContext &ctx)
{
    const int received = StopSignals::received();
    if (received >= 2 && !ctx.state.abandoning) {
        printStderr(QStringLiteral("[signal] => Přerušit ihned"));
        ctx.state.runState = RunState::Stopped;
        ctx.state.abandoning = true;
    } else if (received == 1) {
        printStderr(QStringLiteral("[signal] => Stop měření"));
        ctx.services.stopSeries();
    }
}

// The method's window, opened as the menu opens it, but never shown: there is no one to see it.
MethodWindow *openWindow(AppContext &ctx, MethodWindows &windows, const SeriesOptions &o, AnsweredDialogs &dialogs)
{
    MethodWindow *w = windows.window(o.method);
    if (!w)
        return nullptr;
    w->setWindowTitle(w->description().caption);
    ctx.state.cfg.currentMethod = int16_t(o.method);
    w->setInputs(std::make_unique<SeriesInputs>(dialogs, o.resultName.value_or(QString())));
    return w;
}

// FILE loaded through "Načíst soubor" and measured through "Start měření", unless a signal or a
// loop came first; the exit code of a refusal, nullopt otherwise.
std::optional<int> loadAndStart(MethodWindow &w, const SeriesParts &parts, const SeriesOptions &o,
                                AnsweredDialogs &dialogs, const QString &looping)
{
    if (StopSignals::received() == 0) {
        dialogs.chooseNextOpenFile(o.file);
        w.loadFile();
        if (w.resultPath() != o.file)
            return refuse(QStringLiteral("%1 cannot be loaded as a table of method %2").arg(o.given).arg(o.method));
    }
    if (StopSignals::received() == 0 && looping.isEmpty()) {
        w.startMeasurement();
        if (!parts.lastEnd() && StopSignals::received() == 0 && looping.isEmpty())
            return refuse(QStringLiteral("the series was not started"));
    }
    return std::nullopt;
}

// Only what is true: the result file when the run wrote it, and the run state the series ended in
// (0 ran to its end, 2 ended early), whichever way it ended. The exit code.
int report(AppContext &ctx, const SeriesParts &parts, MethodWindow &w, const RunDescription &d,
           const QString &looping)
{
    if (!looping.isEmpty())
        printStderr(QStringLiteral("error: ") + looping + QStringLiteral("; the series ends as failed"));
    const SeriesEnd end = parts.lastEnd().value_or(SeriesEnd{});
    const bool completed = end.completed && looping.isEmpty();
    const auto [rows, measured] = rowsAndMeasured(w.table(), d);
    print("ResultFile", end.written ? ctx.state.resultFilePath : QString());
    print("Rows", QString::number(rows));
    print("Measured", QString::number(measured));
    print("RunState", QString::number(int(completed ? RunState::Idle : RunState::Stopped)));
    std::fflush(stdout);
    ctx.port->close();
    return completed ? 0 : 3;
}

int run(const QStringList &args)
{
    int exitCode = 2;
    std::optional<SeriesOptions> o = parseOptions(args, exitCode);
    if (!o)
        return exitCode;
    std::optional<std::vector<AnswerRule>> rules = readRules(o->answersPath, exitCode);
    if (!rules)
        return exitCode;

    AppContext ctx;
    auto boxes = std::make_unique<AnsweredDialogs>(std::move(*rules));
    AnsweredDialogs &dialogs = *boxes;
    if (!prepareContext(ctx, o->home, std::move(boxes)))
        return 2;
    SeriesParts parts(ctx);

    // Signals and loops are watched from before the start-up on.
    MethodWindow *w = nullptr;
    StopSignals stopSignals([&ctx] { onStopSignal(ctx); });
    QString looping;
    dialogs.watch([&] { return w ? measuredSoFar(w->table(), *o->runDescription, parts.plateau()) : 0; },
                  [&](const QString &why) {
                      looping = why;
                      ctx.services.stopSeries();
                  },
                  [] { return StopSignals::received() > 0; });

    StartupView view;
    if (Main(ctx, view) == StartResult::Ended)
        return 2;
    w = openWindow(ctx, parts.windows(), *o, dialogs);
    if (!w)
        return refuse(QStringLiteral("method %1 has no window").arg(o->method));
    if (const std::optional<int> refused = loadAndStart(*w, parts, *o, dialogs, looping))
        return *refused;
    return report(ctx, parts, *w, *o->runDescription, looping);
}

CliRegistrar reg("run-series", &run, CliApp::Widgets, {
    .synopsis = "FILE --method N [--home DIR] [--result NAME] [--answers ANSWERS]",
    .summary = "measure a series unattended, as the desktop program does",
    .description =
        "Runs a series exactly as the desktop program does: the start-up on the program folder (AUTOMAT.CFG, "
        "ORVA-CZ.INI, the link test and the detector check on the configured port), then the window of method N "
        "(never shown) loads FILE through \"Načíst soubor\" and measures through \"Start měření\", with the same "
        "run, saves, spectra, .KOM log and evaluation. The result lands in the method's result folder.\n\n"
        "Every box goes to stderr: a question as \"[title] text => answer\", a box with one button as "
        "\"[title] text\". Questions are answered by the rules of ANSWERS, one a line, \"text fragment => "
        "answer\", the first that fits wins (the fragment is looked for in the text and the title in any letter "
        "case; # starts a comment). An answer is a button (Ano, Ne, OK, Storno, Opakovat, Přerušit, Ignorovat, "
        "or Yes, No, Ok, Cancel, Retry, Abort, Ignore) or, for an input box, the text typed. Without a fitting "
        "rule a question gets its default button and an input box its offered text.\n\n"
        "  přepsat => Ne\n"
        "  stanovení VN => Ano\n"
        "  První měřená miska => 1\n"
        "  ustaluje => Zrušit čekání\n\n"
        "The settling wait of a proportional detector's voltage is printed as a box with the one button "
        "\"Zrušit čekání\"; a rule answering it so ends the wait. The same question answered the same way for "
        "the third time with nothing measured in between ends the run as failed, with one line saying why.\n\n"
        "At the end ResultFile (empty when no result file was written), Rows (planchet rows of the table), "
        "Measured (rows with counts) and RunState (0: the series ran to its end; 2: it ended early, whichever "
        "way) are printed as Name=value lines. SIGINT and SIGTERM press \"Stop měření\" whatever the run is "
        "doing: the count is stopped, the planchet returned, the row marked and the table saved, within the "
        "bound of the command under way. A second signal abandons the run at once: nothing more is sent, the "
        "row is marked, the table saved and the port closed.",
    .options = {
        {"--method N", "The method whose window measures."},
        {"--result NAME", "The result name; default the one the window proposes (ddmmhhnn and the method's suffix)."},
        {"--answers ANSWERS", "The file of answering rules."},
        {"--home DIR", "The program folder."},
    },
    .exits = {
        {"0", "the series completed"},
        {"2", "a usage error, an unknown method, a FILE the window cannot load, an unreadable ANSWERS file or AUTOMAT.CFG, or a result name the window refuses"},
        {"3", "the series ended early: stopped or a signal, a failed command, a question answered in a loop, or the automaton not answering at the start"},
    },
});

} // namespace
