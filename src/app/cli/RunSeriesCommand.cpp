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
#include "StartSeries.h"
#include "Startup.h"
#include <QFileInfo>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

using namespace orva;

int usage()
{
    std::fprintf(stderr, "usage: orva-cz run-series FILE --method N [--home DIR] [--result NAME] [--answers FILE]\n");
    return 2;
}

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

// SIGINT and SIGTERM. The handler only counts and writes a byte into a pipe; every wait of the
// run lets events run, so the notifier hears it at the next look. The count is also read where no
// event runs (the answers to questions), so that a signal ends a run that only asks.
class StopSignals {
public:
    explicit StopSignals(std::function<void(int received)> onSignal)
    {
        if (::pipe(fds_) != 0)
            return;
        writeEnd_ = fds_[1];
        notifier_ = std::make_unique<QSocketNotifier>(fds_[0], QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this, onSignal] {
            char bytes[16];
            (void)::read(fds_[0], bytes, sizeof bytes);
            onSignal(int(received_));
        });
        struct sigaction sa = {};
        sa.sa_handler = &StopSignals::handler;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        for (int sig : {SIGINT, SIGTERM})
            sigaction(sig, &sa, nullptr);
    }
    ~StopSignals()
    {
        for (int sig : {SIGINT, SIGTERM})
            std::signal(sig, SIG_DFL);
        writeEnd_ = -1;
        notifier_.reset();
        if (fds_[0] >= 0) {
            ::close(fds_[0]);
            ::close(fds_[1]);
        }
    }
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;
    static int received() { return int(received_); }

private:
    static void handler(int)
    {
        const int saved = errno;
        if (received_ < 100)
            received_ = received_ + 1;
        const char byte = 1;
        if (writeEnd_ >= 0)
            (void)::write(writeEnd_, &byte, 1);
        errno = saved;
    }
    static inline volatile sig_atomic_t writeEnd_ = -1;
    static inline volatile sig_atomic_t received_ = 0;
    int fds_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};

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

int run(const QStringList &argsIn)
{
    QStringList args = argsIn;
    const QString homeOption = takeHomeOption(args);
    const std::optional<QString> resultName = takeOption(args, QStringLiteral("--result"));
    const std::optional<QString> answersPath = takeOption(args, QStringLiteral("--answers"));
    FileCommandArgs parsed;
    if (!parseFileCommand(args, {}, parsed) || parsed.file.isEmpty() || !parsed.out.isEmpty()
        || (resultName && resultName->isEmpty()) || (answersPath && answersPath->isEmpty()))
        return usage();
    const MethodDescription *method = methodDescription(parsed.method);
    const RunDescription *runDescription = runDescriptionFor(parsed.method);
    if (!method || !runDescription)
        return refuse(QStringLiteral("method %1 has no series to run").arg(parsed.method));
    const QString file = QFileInfo(parsed.file).absoluteFilePath();
    if (!QFileInfo(file).isFile())
        return refuse(QStringLiteral("%1 is not a file").arg(parsed.file));

    std::vector<AnswerRule> rules;
    if (answersPath) {
        QByteArray bytes;
        QString why;
        if (!readWholeFile(*answersPath, qint64(64) << 10, bytes, &why))
            return refuse(why);
        const std::optional<std::vector<AnswerRule>> read = parseAnswerRules(QString::fromUtf8(bytes), &why);
        if (!read)
            return refuse(*answersPath + QStringLiteral(": ") + why);
        rules = *read;
    }

    AppContext ctx;
    auto boxes = std::make_unique<AnsweredDialogs>(std::move(rules));
    AnsweredDialogs &dialogs = *boxes;
    if (!prepareFolderContext(ctx, homeOption, std::move(boxes)))
        return 2;
    installLinkServices(ctx);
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

    PlateauModel plateau;
    MethodWindows windows(ctx);
    installSeriesHooks(ctx, windows.hooks(), plateau);
    bool ran = false;
    SeriesEnd end;
    windows.hooks().runSeries = [&](const MethodDescription &m, SampleTable &table, const std::function<void()> &written) {
        ran = true;
        end = runSeriesFromWindow(ctx, m, table, &plateau, written);
    };
    ctx.hooks = windows.runHooks();
    ctx.services.lockSeriesButtons = [&windows](SeriesLock mode) { windows.lockSeriesButtons(mode); };
    ctx.services.stopSeries = [&windows] { windows.stopRunningSeries(); };

    // SIGINT and SIGTERM from here on. The first presses "Stop měření" (before the start it keeps
    // the series from starting): the run ends in order within the bound of the command under way.
    // A second one abandons the run at once: every wait ends, nothing more is sent, the row is
    // marked, the table saved and the port closed.
    MethodWindow *w = nullptr;
    StopSignals stopSignals([&](int received) {
        if (received >= 2 && !ctx.state.abandoning) {
            printStderr(QStringLiteral("[signal] => Přerušit ihned"));
            ctx.state.runState = RunState::Stopped;
            ctx.state.abandoning = true;
        } else if (received == 1) {
            printStderr(QStringLiteral("[signal] => Stop měření"));
            ctx.services.stopSeries();
        }
    });
    QString looping;
    dialogs.watch([&] { return w ? measuredSoFar(w->table(), *runDescription, plateau) : 0; },
                  [&](const QString &why) {
                      looping = why;
                      ctx.services.stopSeries();
                  },
                  [] { return StopSignals::received() > 0; });

    StartupView view;
    if (Main(ctx, view) == StartResult::Ended)
        return 2;

    // The method's window, opened as the menu opens it, but never shown: there is no one to see it.
    w = windows.window(parsed.method);
    if (!w)
        return refuse(QStringLiteral("method %1 has no window").arg(parsed.method));
    w->setWindowTitle(w->description().caption);
    ctx.state.cfg.currentMethod = int16_t(parsed.method);
    w->setInputs(std::make_unique<SeriesInputs>(dialogs, resultName.value_or(QString())));

    if (StopSignals::received() == 0) {
        dialogs.chooseNextOpenFile(file);
        w->loadFile();
        if (w->resultPath() != file)
            return refuse(QStringLiteral("%1 cannot be loaded as a table of method %2").arg(parsed.file).arg(parsed.method));
    }
    if (StopSignals::received() == 0 && looping.isEmpty()) {
        w->startMeasurement();
        if (!ran && StopSignals::received() == 0 && looping.isEmpty())
            return refuse(QStringLiteral("the series was not started"));
    }
    if (!looping.isEmpty())
        printStderr(QStringLiteral("error: ") + looping + QStringLiteral("; the series ends as failed"));

    // Only what is true: the result file when the run wrote it, and the run state the series ended
    // in (0 ran to its end, 2 ended early), whichever way it ended.
    const bool completed = end.completed && looping.isEmpty();
    const auto [rows, measured] = rowsAndMeasured(w->table(), *runDescription);
    print("ResultFile", end.written ? ctx.state.resultFilePath : QString());
    print("Rows", QString::number(rows));
    print("Measured", QString::number(measured));
    print("RunState", QString::number(int(completed ? RunState::Idle : RunState::Stopped)));
    std::fflush(stdout);
    ctx.port->close();
    return completed ? 0 : 3;
}

CliRegistrar reg("run-series", &run, CliApp::Widgets);

} // namespace
