// Link benchmarks against the orva-sim executable in real time (never run as tests):
//   idle   - CPU time / wall time of this process while it waits for the end of a count
//            (target <= 0.25 %)
//   block  - time of command 7 for the 16396-byte block / its wire time at 9600 and 115200 baud
//            (targets 1.02 and 1.05)
// bench_link [--idle-seconds N] [--only idle|block]
#include "DataBlock.h"
#include "Link.h"
#include "QtSerialPort.h"
#include "SystemSeams.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include "HeadlessSeams.h"
#include "PtySim.h"
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

using namespace orva;

namespace {


// The production pump, counted.
class CountingPump : public QtEventPump {
public:
    // Incremented once per runEvents call, so after a command it tells how often the waiting code
    // handed control to the event loop; idle() reads it by casting ctx->pump back to this type,
    // which holds because context() installs it.
    long wakes = 0;
    void runEvents(double maxSeconds) override
    {
        ++wakes;
        QtEventPump::runEvents(maxSeconds);
    }
};

// User and system times are summed field by field: 1 s 600000 µs user plus 0 s 500000 µs system
// gives 1 + (600000 + 500000) / 1e6 = 2.1 s.
double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

using Sim = orva::test::PtySim;

// Wires a context to the simulator's pseudo-terminal as port number 1; configurePort is called
// only after the device, line settings and channel count have been filled in.
std::unique_ptr<AppContext> context(const QString &device, const QString &line, int channels)
{
    auto ctx = std::make_unique<AppContext>();
    ctx->home = QDir::tempPath();
    ctx->pump = std::make_unique<CountingPump>();
    ctx->settings.setPortDevice(1, device);
    ctx->port = std::make_unique<QtSerialPort>(ctx->settings);
    ctx->state.cfg.portNumber = 1;
    ctx->state.cfg.portSettings = line;
    ctx->state.cfg.adcChannels = int16_t(channels);
    ctx->state.cfg.detector = 2;
    ctx->state.resultFilePath = QDir::temp().filePath(QStringLiteral("bench_link.XXX"));
    configurePort(*ctx);
    return ctx;
}

int idle(int seconds)
{
    Sim sim;
    if (!sim.start("channels 256\ndetector 2\n")) {
        std::fprintf(stderr, "orva-sim did not start\n");
        return 1;
    }
    auto ctx = context(sim.path, QStringLiteral("9600,O,8,1"), 256);
    // The count length is both kept in the state and sent to the device with MeasureTime, so the
    // PC and the simulator agree on it.
    ctx->state.measureTime = int16_t(seconds);
    AutomatCommandValue(*ctx, CommandCode::MeasureTime, seconds);
    QElapsedTimer wall;
    wall.start();
    // The CPU reading brackets only the Start command, so simulator startup and setup do not
    // count; for example 0.09 s of CPU over a 60 s wait gives 0.15 %.
    const double cpu0 = cpuSeconds();
    AutomatCommand(*ctx, CommandCode::Start);
    const double cpu = cpuSeconds() - cpu0;
    const double w = wall.elapsed() / 1000.0;
    const long wakes = static_cast<CountingPump *>(ctx->pump.get())->wakes;
    std::printf("idle: waited %.2f s for the end of a %d-s count, %ld wakes, CPU %.3f s = %.3f %% (target <= 0.25 %%), "
                "status \"%s\"\n",
                w, seconds, wakes, cpu, 100 * cpu / w, ctx->status->statusText().toUtf8().constData());
    return 0;
}

int block(int baud, double target)
{
    Sim sim;
    const QString line = QStringLiteral("%1,O,8,1").arg(baud);
    // The simulator's 1024 channels go out as four raw channels each, matching the 4096 ADC
    // channels set below: 2 header bytes + 1024 × 4 × 4 spectrum bytes + 10 trailer bytes = 16396.
    if (!sim.start(QStringLiteral("channels 1024\ndetector 2\nline %1\n").arg(line).toLatin1())) {
        std::fprintf(stderr, "orva-sim did not start\n");
        return 1;
    }
    auto ctx = context(sim.path, line, 4096);
    ctx->state.measureTime = 1;
    AutomatCommandValue(*ctx, CommandCode::MeasureTime, 1);
    AutomatCommand(*ctx, CommandCode::Start);
    // The timer starts after Start has returned, so only command 7 is timed.
    QElapsedTimer wall;
    wall.start();
    AutomatCommand(*ctx, CommandCode::Transfer);
    const double w = wall.elapsed() / 1000.0;
    // Example: 16396 × 11 / 9600 = 18.79 s, and 1.566 s at 115200 baud.
    const double wire = 16396.0 * 11 / baud;   // start + 8 data + parity + stop
    std::printf("block %6d baud: %zd bytes in %.3f s, wire time %.3f s, ratio %.3f (target %.2f)\n", baud,
                size_t(ctx->state.receiveBuffer.size()), w, wire, w / wire, target);
    // Only the byte count decides the exit code; the time ratio is printed, not checked.
    return ctx->state.receiveBuffer.size() == 16396 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int seconds = 60;
    QString only;
    // Options are read in pairs: an unknown option is skipped together with its value, an unpaired
    // last argument is ignored, and a non-numeric count becomes 0.
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--idle-seconds"))
            seconds = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--only"))
            only = args[i + 1];
    }
    // Each bench returns 0 or 1 and the results are ORed, so any failure gives 1; an --only value
    // other than idle or block runs nothing and returns 0.
    int rc = 0;
    if (only.isEmpty() || only == QLatin1String("block")) {
        rc |= block(115200, 1.05);
        rc |= block(9600, 1.02);
    }
    if (only.isEmpty() || only == QLatin1String("idle"))
        rc |= idle(seconds);
    return rc;
}
