// orva-sim: the simulated automaton behind a pseudo-terminal. Prints the terminal's path as its
// first line, then serves until SIGTERM/SIGINT or the control command "quit".
#include "Automaton.h"
#include "ScenarioFolder.h"
#include "SimHelp.h"
#include "Version.h"
#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

using namespace orva::sim;

namespace {

// Set from the signal handler and by the control command quit; the loop tests it once per pass,
// and a signal during ppoll ends that call with EINTR, so the test comes at once.
volatile std::sig_atomic_t g_stop = 0;

void onSignal(int)
{
    g_stop = 1;
}

void printOut(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// The usage lines of the help.
void usage()
{
    const QString text = orva::help::pageText(simHelp());
    // The rendered help up to its first blank line goes to stderr, followed by a pointer to
    // --help.
    std::fprintf(stderr, "%s\n\"orva-sim --help\" says more.\n", qPrintable(text.left(text.indexOf(QStringLiteral("\n\n")))));
}

// Line settings the other side set on the terminal, as "9600,O,8,1"; empty when unknown.
QString terminalSettings(const char *slaveName)
{
    // The settings live with the client's side of the terminal.
    const int fd = open(slaveName, O_RDWR | O_NOCTTY | O_NONBLOCK);
    // Empty when the terminal cannot be opened or read; take() treats a text that fails to parse
    // as garbled input.
    if (fd < 0)
        return {};
    termios t{};
    const bool ok = tcgetattr(fd, &t) == 0;
    close(fd);
    if (!ok)
        return {};
    static const std::pair<speed_t, int> speeds[] = {
        {B110, 110}, {B300, 300}, {B600, 600}, {B1200, 1200}, {B2400, 2400}, {B4800, 4800},
        {B9600, 9600}, {B19200, 19200}, {B38400, 38400}, {B57600, 57600}, {B115200, 115200},
        {B230400, 230400}};
    int baud = 0;
    for (auto [code, value] : speeds)
        if (cfgetospeed(&t) == code)
            baud = value;
    char parity = 'N';
    // With CMSPAR the parity bit is fixed: PARODD picks mark and its absence space; without
    // CMSPAR, PARODD picks odd over even.
    if (t.c_cflag & PARENB) {
#ifdef CMSPAR
        if (t.c_cflag & CMSPAR)
            parity = (t.c_cflag & PARODD) ? 'M' : 'S';
        else
#endif
            parity = (t.c_cflag & PARODD) ? 'O' : 'E';
    }
    int bits = 8;
    switch (t.c_cflag & CSIZE) {
    case CS5: bits = 5; break;
    case CS6: bits = 6; break;
    case CS7: bits = 7; break;
    default: break;
    }
    // Example: B9600 with PARENB|PARODD, CS8 and no CSTOPB gives "9600,O,8,1"; any speed missing
    // from the table leaves baud at 0.
    return QStringLiteral("%1,%2,%3,%4").arg(baud).arg(QLatin1Char(parity)).arg(bits)
        .arg((t.c_cflag & CSTOPB) ? 2 : 1);
}

// Holds the automaton for the pseudo-terminal side together with the run options; main's loop
// drives it, feeding client bytes through take() and control lines through control().
struct Server {
    Automaton automaton;
    bool verbose = false;
    bool checkLine = false;
    double speed = 1;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    size_t framesShown = 0;

    explicit Server(Scenario s) : automaton(std::move(s)) {}

    double simTime() const
    {
        const std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
        // Wall time since start scaled by speed: with --speed 2, 1.5 s real gives 3.0 simulated
        // seconds.
        return d.count() * speed;
    }

    void logFrames()
    {
        if (!verbose)
            return;
        const auto &frames = automaton.frames();
        // framesShown persists between calls, so each frame is printed once, the frames added
        // since the last call in order.
        for (; framesShown < frames.size(); ++framesShown) {
            QStringList bytes;
            for (char c : frames[framesShown].bytes)
                bytes << QString::number(uint8_t(c));
            std::fprintf(stderr, "%10.3f > %s%s\n", frames[framesShown].time, qPrintable(bytes.join(' ')),
                         frames[framesShown].answered ? "" : " (no answer)");
        }
    }

    // Bytes the client wrote.
    void take(int master, const char *slaveName)
    {
        if (master < 0)
            return;
        char buf[4096];
        // One non-blocking read of up to 4096 bytes; more waiting stays for the next ready report,
        // and nothing read (0 or an error such as EAGAIN) leaves the automaton untouched.
        const ssize_t got = read(master, buf, sizeof buf);
        if (got <= 0)
            return;
        // The automaton's clock is brought to now first, so the bytes are received at their
        // present simulated time.
        automaton.advanceTo(simTime());
        const QByteArray bytes(buf, int(got));
        if (checkLine) {
            // A pseudo-terminal forgets parity and data bits: only speed and stop bits tell.
            auto parsed = LineSettings::parse(terminalSettings(slaveName));
            const LineSettings &want = automaton.scenario().line;
            // termios has only one or two stop bits, so the scenario's count is rounded up: 1.5
            // matches a terminal set for two.
            if (!parsed || parsed->baud != want.baud || parsed->stopBits != std::ceil(want.stopBits)) {
                automaton.receiveGarbled(bytes);
                return;
            }
        }
        automaton.receive(bytes);
    }

    // One control line; the answer goes to stdout.
    bool control(const QString &line)
    {
        // simplified() folds runs of whitespace, so "fault  lid-open" splits like "fault
        // lid-open"; a blank line gets no answer at all.
        QStringList t = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (t.isEmpty())
            return true;
        const QString cmd = t.takeFirst();
        QString answer = QStringLiteral("ok");
        if (cmd == QLatin1String("quit")) {
            g_stop = 1;
        } else if (cmd == QLatin1String("fault")) {
            QString error;
            if (auto f = Fault::parse(t.join(QLatin1Char(' ')), &error))
                automaton.addFault(*f);
            else
                answer = QStringLiteral("error: ") + error;
        } else if (cmd == QLatin1String("clear")) {
            if (t.isEmpty())
                automaton.clearFaults();
            else if (auto k = Fault::kindFromName(t[0]))
                automaton.clearFaults(*k);
            else
                answer = QStringLiteral("error: unknown fault ") + t[0];
        } else if (cmd == QLatin1String("pos") || cmd == QLatin1String("detector")
                   || cmd == QLatin1String("hv-main") || cmd == QLatin1String("hv-guard")) {
            QString error;
            // These commands are parsed as a one-line scenario, so they take the scenario file's
            // syntax, ranges like pos 3-5 included.
            auto s = Scenario::parse(line, &error);
            if (!s)
                answer = QStringLiteral("error: ") + error;
            else if (cmd == QLatin1String("pos"))
                for (const auto &[n, p] : s->positions)
                    automaton.scenario().positions[n] = p;
            else if (cmd == QLatin1String("detector"))
                automaton.scenario().detector = s->detector;
            else
                answer = QStringLiteral("error: voltages are set through the line");
        } else if (cmd == QLatin1String("status")) {
            QStringList faults;
            for (const Fault &f : automaton.faults())
                faults << f.text();
            // The status byte prints as two zero-padded hexadecimal digits, so 5 gives
            // status=0x05; time has three decimals and vanished is 0 or 1.
            answer = QStringLiteral("time=%1 detector=%2 hv-main=%3 hv-guard=%4 time-set=%5 planchet=%6 "
                                    "counting=%7 status=0x%8 frames=%9 faults=[%10] vanished=%11 resets=%12")
                         .arg(automaton.now(), 0, 'f', 3).arg(automaton.detector()).arg(automaton.mainHv())
                         .arg(automaton.guardHv()).arg(automaton.countTime()).arg(automaton.planchet())
                         .arg(automaton.counting() ? 1 : 0)
                         .arg(automaton.mechanicsStatus(), 2, 16, QLatin1Char('0'))
                         .arg(automaton.frames().size()).arg(faults.join(QStringLiteral(", ")))
                         .arg(automaton.vanishedAt() ? 1 : 0).arg(automaton.resets());
        } else if (cmd == QLatin1String("transcript")) {
            answer = automaton.transcript().join(QLatin1Char('\n')) + QStringLiteral("\nok");
        } else {
            answer = QStringLiteral("error: unknown command ") + cmd;
        }
        // Every command with a word is answered here, with transcript's lines printed before its
        // closing ok.
        std::printf("%s\n", qPrintable(answer));
        std::fflush(stdout);
        return true;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);   // for the folder of the executable
    QString scenarioPath, linePath, controlPath;
    QString lineText;
    bool verbose = false, checkLine = false;
    double speed = 1;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        // Takes the next argument as the option's value; an option at the end without one prints
        // the usage and ends with 2.
        auto value = [&]() -> QString {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return QString::fromLocal8Bit(argv[++i]);
        };
        // Options act in the order given: the printing options and an unknown option end the
        // program as soon as they are met, so "--help --bogus" gives 0 but "--bogus --help" gives
        // 2.
        if (a == QLatin1String("--help")) {
            printOut(orva::help::pageText(simHelp()));
            return 0;
        }
        if (a == QLatin1String("--version")) {
            printOut(QStringLiteral("orva-sim %1\n").arg(orva::programVersion()));
            return 0;
        }
        if (a == QLatin1String("--man-page")) {   // for the build: the manual page from the same texts
            printOut(orva::help::manPage(simHelp()));
            return 0;
        }
        if (a == QLatin1String("--list-scenarios")) {
            const QString folder = scenarioFolder(QCoreApplication::applicationDirPath());
            const QStringList found = listScenarios(folder);
            if (found.isEmpty()) {
                std::fprintf(stderr, "orva-sim: no scenarios in %s\n", qPrintable(folder));
                return 1;
            }
            printOut(found.join(u'\n') + u'\n');
            return 0;
        }
        if (a == QLatin1String("--scenario"))
            scenarioPath = value();
        else if (a == QLatin1String("--line") || a == QLatin1String("--baud"))
            lineText = value();
        else if (a == QLatin1String("--control"))
            controlPath = value();
        else if (a == QLatin1String("--speed"))
            speed = value().toDouble();
        else if (a == QLatin1String("--check-line"))
            checkLine = true;
        else if (a == QLatin1String("--verbose"))
            verbose = true;
        else {
            usage();
            return 2;
        }
    }
    if (!(speed > 0)) {
        std::fprintf(stderr, "orva-sim: --speed must be above 0\n");
        return 2;
    }

    Scenario scenario;
    if (!scenarioPath.isEmpty()) {
        const QString folder = scenarioFolder(QCoreApplication::applicationDirPath());
        const QString found = findScenario(scenarioPath, folder);
        if (found.isEmpty()) {
            std::fprintf(stderr, "orva-sim: no scenario %s (neither a file nor one in %s)\n", qPrintable(scenarioPath),
                         qPrintable(folder));
            return 2;
        }
        QString error;
        auto s = Scenario::load(found, &error);
        if (!s) {
            std::fprintf(stderr, "orva-sim: %s\n", qPrintable(error));
            return 2;
        }
        scenario = *s;
    }
    // Applied after the scenario is loaded, so --line wins over the scenario's line setting.
    if (!lineText.isEmpty()) {
        auto l = LineSettings::parse(lineText);
        if (!l) {
            std::fprintf(stderr, "orva-sim: bad line settings %s\n", qPrintable(lineText));
            return 2;
        }
        scenario.line = *l;
    }

    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::perror("orva-sim: pseudo-terminal");
        return 1;
    }
    const char *slaveName = ptsname(master);
    if (!slaveName) {
        std::perror("orva-sim: ptsname");
        return 1;
    }
    // Raw mode from the start, so that a client which does not set it still sees plain bytes.
    if (int s = open(slaveName, O_RDWR | O_NOCTTY); s >= 0) {
        // If the slave cannot be opened or read, the terminal keeps its defaults and the program
        // still goes on.
        termios t{};
        if (tcgetattr(s, &t) == 0) {
            cfmakeraw(&t);
            cfsetispeed(&t, B9600);
            cfsetospeed(&t, B9600);
            tcsetattr(s, TCSANOW, &t);
        }
        close(s);
    }
    // Non-blocking, so the read in take() and the write loop return at once instead of stalling
    // the loop.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);

    int control = -1, controlKeep = -1;
    if (!controlPath.isEmpty()) {
        const QByteArray p = controlPath.toLocal8Bit();
        struct stat st{};
        if (stat(p.constData(), &st) != 0) {
            if (mkfifo(p.constData(), 0600) != 0) {
                std::perror("orva-sim: control fifo");
                return 1;
            }
        } else if (!S_ISFIFO(st.st_mode)) {
            std::fprintf(stderr, "orva-sim: %s exists and is no fifo\n", p.constData());
            return 2;
        }
        // The read end is opened first: a non-blocking read open succeeds without a writer, while
        // a non-blocking write open with no reader fails, so the keeping writer can open only
        // after this.
        control = open(p.constData(), O_RDONLY | O_NONBLOCK);
        // A writer of our own keeps the fifo from reporting hang-up between clients.
        controlKeep = open(p.constData(), O_WRONLY | O_NONBLOCK);
        if (control < 0) {
            std::perror("orva-sim: control fifo");
            return 1;
        }
    }

    struct sigaction sa{};
    sa.sa_handler = onSignal;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    // With SIGPIPE ignored, writing to a stdout pipe whose reader has gone fails with an error
    // instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    std::printf("%s\n", slaveName);
    std::fflush(stdout);

    Server server(scenario);
    server.verbose = verbose;
    server.checkLine = checkLine;
    server.speed = speed;
    QByteArray toWrite;
    QByteArray controlLine;
    // The master tells only of a hang-up; a client opening the terminal again (the PC opens the
    // port for every command) wakes the loop through this at once instead of at its next look.
    int opens = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // If the watch cannot be added, the descriptor is dropped and the loop falls back on its 20 ms
    // look for a client.
    if (opens >= 0 && inotify_add_watch(opens, slaveName, IN_OPEN) < 0) {
        close(opens);
        opens = -1;
    }

    while (!g_stop) {
        // Every pass first brings the automaton to the present simulated time, so due answers,
        // moves and count ends are produced before output is gathered.
        server.automaton.advanceTo(server.simTime());
        server.logFrames();

        // Is a client holding the terminal open? Without one the master reports hang-up.
        bool clientOpen = false;
        if (master >= 0) {
            // A zero-timeout poll only samples the master's state; POLLHUP is reported whatever
            // events were asked for.
            pollfd probe{master, POLLIN, 0};
            poll(&probe, 1, 0);
            clientOpen = !(probe.revents & POLLHUP);
            if (!clientOpen && (probe.revents & POLLIN))
                server.take(master, slaveName);   // written just before the client closed
        }

        // Taken every pass, so bytes produced while no client is open are dropped, not kept for a
        // later client.
        QByteArray produced = server.automaton.read();
        if (clientOpen)
            toWrite.append(produced);
        else
            toWrite.clear();   // nobody listens: what the automaton sends is lost, as on a real line
        // A short or failed write (the terminal's buffer full) leaves the rest queued; the next
        // poll then also waits for POLLOUT.
        while (master >= 0 && !toWrite.isEmpty()) {
            const ssize_t n = write(master, toWrite.constData(), size_t(toWrite.size()));
            if (n <= 0)
                break;
            toWrite.remove(0, n);
        }
        // After this, master is -1: take() and the master's poll entries are skipped, the wait
        // stays at up to 200 ms, and only the control FIFO still wakes the loop.
        if (master >= 0 && server.automaton.vanishedAt()) {
            // The device is gone: the client's end hangs up and the terminal cannot be opened
            // again. The control fifo keeps answering (status, transcript, quit).
            close(master);
            master = -1;
            toWrite.clear();
            std::fprintf(stderr, "orva-sim: the device vanished\n");
        }

        // To the microsecond: a millisecond poll made every answer, move and count end up to 1 ms late.
        double timeoutMs = 200;
        if (auto next = server.automaton.nextEventTime(); next && master >= 0) {
            // Simulated seconds to the next event become real milliseconds: an event 0.05 s ahead
            // at speed 2 gives 25 ms; an overdue event gives 0, and the clamp keeps at most 200
            // ms.
            const double ms = (*next - server.automaton.now()) / speed * 1000.0;
            timeoutMs = std::clamp(ms, 0.0, 200.0);
        }
        pollfd fds[3];
        int n = 0;
        int masterIndex = -1, controlIndex = -1, opensIndex = -1;
        // The master is polled only while a client is open; without one, its constant POLLHUP
        // would end every wait at once.
        if (clientOpen) {
            fds[n] = {master, short(POLLIN | (toWrite.isEmpty() ? 0 : POLLOUT)), 0};
            masterIndex = n++;
        } else if (master >= 0) {
            timeoutMs = std::min(timeoutMs, 20.0);   // look again soon for a client
            if (opens >= 0) {
                fds[n] = {opens, POLLIN, 0};
                opensIndex = n++;
            }
        }
        if (control >= 0) {
            fds[n] = {control, POLLIN, 0};
            controlIndex = n++;
        }
        // ppoll takes whole seconds plus nanoseconds: 12.5 ms becomes {0, 12500000}.
        const long long timeoutNs = std::llround(timeoutMs * 1e6);
        const timespec timeout{time_t(timeoutNs / 1000000000), long(timeoutNs % 1000000000)};
        // With no descriptor at all (device vanished, no control FIFO), ppoll just sleeps for the
        // timeout.
        const int ready = ppoll(fds, nfds_t(n), &timeout, nullptr);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            std::perror("orva-sim: poll");
            break;
        }
        if (masterIndex >= 0 && (fds[masterIndex].revents & POLLIN))
            server.take(master, slaveName);
        // The inotify events are drained only to clear the readiness; their content is not used,
        // since the next pass's probe finds the client.
        if (opensIndex >= 0 && (fds[opensIndex].revents & POLLIN)) {
            char events[4096];
            while (read(opens, events, sizeof events) > 0) {
            }
        }
        // A read may carry several commands or part of one: bytes up to each newline form a
        // command, and a trailing partial line stays in controlLine for the next read; a failed
        // read returns -1 and the loop does not run.
        if (controlIndex >= 0 && (fds[controlIndex].revents & POLLIN)) {
            char buf[1024];
            const ssize_t got = read(control, buf, sizeof buf);
            for (ssize_t i = 0; i < got; ++i) {
                if (buf[i] == '\n') {
                    server.control(QString::fromUtf8(controlLine));
                    controlLine.clear();
                } else {
                    controlLine.append(buf[i]);
                }
            }
        }
    }
    // Reached on stop or after a poll error; both end with 0.
    if (opens >= 0)
        close(opens);
    if (control >= 0) {
        close(control);
        close(controlKeep);
    }
    if (master >= 0)
        close(master);
    return 0;
}
