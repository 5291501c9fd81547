// Series overhead against the orva-sim executable in real time (never run as a test): a series of
// N planchets with one count of T seconds each, run by the series code through QSerialPort at
// 9600,O,8,1, and its wall time divided by the time the series itself needs:
//   the counting times
// + every byte both ways at wire speed (11 bits a byte: start, 8 data, parity, stop), data blocks included
// + the run's fixed pauses (0.25 s after each planchet move and before each start and each data request)
// + the conditions wait before each planchet (measure interval)
// + the settle pause after the voltages are set (2 s; the settle time is set to 2 s as well)
// + the automaton's own times: mechanics (init, moves) and its answer latency
// + the PC's receive FIFO: an answer not a whole number of 14-byte handfuls waits out its timeout.
// Target <= 1.005.
// bench_series [--planchets 16] [--time 10] [--interval 2] [--verbose 1]  (1: orva-sim logs the frames)
#include "PtySim.h"
#include "RunSupport.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <cstdio>

using namespace orva;
using namespace orva::test;

namespace {

constexpr double Latency = 0.005, InitTime = 3, MoveTime = 2;
constexpr int Baud = 9600;
// The PC's UART hands received bytes over FifoTrigger at a time, the rest after the line was quiet
// for four character times (the simulator models it; a real 16550 does it).
constexpr int FifoTrigger = 14;

QByteArray scenarioText(int planchets)
{
    QByteArray s = "channels 256\ndetector 1\nline 9600,O,8,1\ncurve main 300 1 0\ncurve guard 300 1 0\nguard 0\n";
    s += "capacity " + QByteArray::number(qMax(16, planchets)) + "\n";
    s += "latency " + QByteArray::number(Latency) + "\ninit-time " + QByteArray::number(InitTime) +
         "\nmove-time " + QByteArray::number(MoveTime) + "\n";
    for (int n = 1; n <= planchets; ++n)
        s += "pos " + QByteArray::number(n) + " 1-100:" + QByteArray::number(n) + "\n";
    return s;
}

struct Needed {
    long bytes = 0;
    int frames = 0, answers = 0, counts = 0, moves = 0, inits = 0, mainHv = 0;
    int shortHandovers = 0;   // answers whose last bytes wait out the receive FIFO's timeout
    double counting = 0;
};

// Reads the conversation the automaton recorded: "> 3 0 10", "< 3", "< 0 1 ... (1036 bytes) ... 40".
Needed tally(const QStringList &transcript)
{
    static const QRegularExpression sized(QStringLiteral("\\((\\d+) bytes\\)"));
    Needed n;
    int timeSet = 0;
    for (const QString &line : transcript) {
        const int gap = int(line.indexOf(QLatin1Char(' ')));
        if (gap < 0)
            continue;
        const QString dir = line.left(gap), body = line.mid(gap + 1);
        const auto m = sized.match(body);
        const long size = m.hasMatch() ? m.captured(1).toLong() : body.split(QLatin1Char(' '), Qt::SkipEmptyParts).size();
        n.bytes += size;
        if (dir == QLatin1String("<")) {
            ++n.answers;
            n.shortHandovers += size % FifoTrigger != 0;
            continue;
        }
        ++n.frames;
        const QStringList b = body.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const int code = b.value(0).toInt();
        if (code == 3 && b.size() == 3)
            timeSet = b[1].toInt() * 256 + b[2].toInt();
        else if (code == 5) {
            ++n.counts;
            n.counting += timeSet;
        } else if (code == 113)
            ++n.moves;
        else if (code == 112)
            ++n.inits;
        else if (code == 1 || code == 4)
            ++n.mainHv;
    }
    return n;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    int planchets = 16, seconds = 10, interval = 2, verbose = 0;
    for (int i = 0; i + 1 < args.size(); i += 2) {
        const int v = args[i + 1].toInt();
        if (args[i] == QLatin1String("--planchets"))
            planchets = qBound(1, v, 32);
        else if (args[i] == QLatin1String("--time"))
            seconds = qMax(1, v);
        else if (args[i] == QLatin1String("--interval"))
            interval = qMax(0, v);
        else if (args[i] == QLatin1String("--verbose"))
            verbose = v;
    }
    setDecimalSeparator(',');

    RunBench b(planchets, 1, qMax(16, planchets));
    AppState &s = b.t.ctx.state;
    s.cfg.measureInterval = int16_t(interval);
    s.cfg.hvSettleTime = 2;
    for (int r = 1; r <= planchets; ++r)
        b.row(r, QStringLiteral("VZO"), seconds, 1);
    PtySim sim;
    if (!sim.start(scenarioText(planchets), verbose ? QStringList{QStringLiteral("--verbose")} : QStringList{})) {
        std::fprintf(stderr, "orva-sim did not start\n");
        return 1;
    }
    sim.attach(b.t.ctx);
    b.sim = nullptr;

    QElapsedTimer wall;
    wall.start();
    const bool completed = b.run(5);
    const double w = wall.elapsed() / 1000.0;

    const Needed n = tally(sim.control(QStringLiteral("transcript"), 20000));
    const double wire = n.bytes * 11.0 / Baud;
    const double pauses = 0.25 * (n.moves - 1 + 2 * n.counts);   // the move back to the conveyor has none
    const double conditions = double(interval) * planchets + 2.0 * n.mainHv;
    const double mechanics = InitTime * n.inits + MoveTime * n.moves + Latency * n.frames;
    const double fifo = n.shortHandovers * 4 * 11.0 / Baud;
    const double needed = n.counting + wire + pauses + conditions + mechanics + fifo;
    int filled = 0;
    const RunDescription &d = *runDescriptionFor(5);
    for (int r = 1; r <= planchets; ++r)
        filled += b.table.text(r, d.countColumnBase + 1) == QString::number(r * seconds);
    std::printf("series of %d planchets x %d s, 9600,O,8,1: %s, %d/%d count cells right\n",
                planchets, seconds, completed ? "completed" : "NOT completed", filled, planchets);
    std::printf("  frames %d, answers %d, %ld bytes on the wire = %.3f s\n", n.frames, n.answers, n.bytes, wire);
    std::printf("  counting %.1f s, pauses %.2f s, conditions and settle waits %.1f s, mechanics + latency %.3f s,"
                " receive FIFO timeouts %.3f s\n", n.counting, pauses, conditions, mechanics, fifo);
    std::printf("  needed %.3f s, wall %.3f s, ratio %.4f (target <= 1.005)\n", needed, w, w / needed);
    return completed && filled == planchets ? 0 : 1;
}
