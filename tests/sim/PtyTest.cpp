// The orva-sim executable through its pseudo-terminal: a short smoke test at 50 times the speed.
#include "Bytes.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <chrono>
#include <memory>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using orva::test::B;

namespace {

// Owns one descriptor to the simulator's pseudo-terminal. It is set to raw mode on open, and all
// waiting happens in poll() inside receive. Other methods assume ok() returned true.
class Terminal {
public:
    explicit Terminal(const QByteArray &path)
    {
        // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal. With
        // O_NONBLOCK, a read never waits; receive does its waiting in poll() instead.
        fd_ = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd_ >= 0) {
            termios t{};
            tcgetattr(fd_, &t);
            // Raw mode turns off echo and line editing, so single bytes such as 85 pass through
            // unchanged and arrive without waiting for a newline.
            cfmakeraw(&t);
            tcsetattr(fd_, TCSANOW, &t);
        }
    }
    ~Terminal()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    // Sets the same speed for both directions; the check-line test uses it to present a client at
    // a given line speed.
    void setSpeed(speed_t speed)
    {
        termios t{};
        tcgetattr(fd_, &t);
        cfsetispeed(&t, speed);
        cfsetospeed(&t, speed);
        tcsetattr(fd_, TCSANOW, &t);
    }
    // A short or failed write fails the test, but the fatal assertion returns only from send, not
    // from the calling test.
    void send(const QByteArray &b) { ASSERT_EQ(::write(fd_, b.constData(), size_t(b.size())), b.size()); }
    // Reads until 'count' bytes came or 'ms' passed.
    QByteArray receive(int count, int ms)
    {
        QByteArray out;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        // Each pass recomputes the time left, so the total wait stays within 'ms'. Because one
        // read takes up to 4096 bytes, the result can exceed 'count'. For example, receive(2, 300)
        // against a split answer returns the single byte that came within 300 ms.
        while (out.size() < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            pollfd p{fd_, POLLIN, 0};
            // A poll timeout or error ends the loop with whatever arrived so far.
            if (::poll(&p, 1, int(left.count())) <= 0)
                break;
            char buf[4096];
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n > 0)
                out.append(buf, int(n));
        }
        return out;
    }

private:
    // -1 marks a failed open.
    int fd_ = -1;
};

// Starts orva-sim with 'args'; returns its terminal's path (empty when it did not start).
QByteArray startSim(QProcess &sim, const QStringList &args)
{
    // The simulator prints its terminal's path as the first line on its standard output. Start and
    // first output each get up to 5 s.
    sim.start(QStringLiteral(ORVA_SIM_EXE), args);
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000))
        return {};
    const QByteArray path = sim.readLine().trimmed();
    // Any first line not under /dev/ counts as a failed start.
    return path.startsWith("/dev/") ? path : QByteArray();
}

// One control command through the fifo; its first answer line.
QByteArray control(QProcess &sim, const QString &fifo, const QByteArray &command)
{
    // Opening a fifo for writing waits until a reader has it open, so this relies on the simulator
    // already reading it. Each command gets its own open and close.
    QFile ctl(fifo);
    if (!ctl.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {};
    ctl.write(command + '\n');
    ctl.close();
    // An answer line may already sit buffered from an earlier wait, so that is checked before
    // waiting. Empty is returned if no line comes within 2 s.
    if (!sim.canReadLine() && !sim.waitForReadyRead(2000))
        return {};
    return sim.readLine().trimmed();
}

// Always writes to scenario.txt in 'dir', replacing any earlier content, and returns the path in
// local 8-bit encoding, or empty if the file could not be opened.
QByteArray writeScenario(const QTemporaryDir &dir, const QByteArray &text)
{
    const QString path = dir.filePath(QStringLiteral("scenario.txt"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(text);
    return path.toLocal8Bit();
}

// QSerialPort needs an application object on the thread.
std::unique_ptr<QCoreApplication> ensureApplication()
{
    // QCoreApplication keeps a reference to argc and uses argv for its whole life, so both must
    // outlive it; they are static for that reason.
    static int argc = 1;
    static char name[] = "test_sim";
    static char *argv[] = {name, nullptr};
    // Null when an application already exists, so the caller's pointer owns only an application it
    // created, which is destroyed when that test ends.
    if (QCoreApplication::instance())
        return nullptr;
    return std::make_unique<QCoreApplication>(argc, argv);
}

// Sums the process's user and system CPU time, the 14th and 15th fields of /proc/<pid>/stat
// (indices 13 and 14 after splitting on spaces), in clock ticks. Returns -1 if the file cannot be
// read or has too few fields.
long cpuTicks(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 15 ? parts[13].toLong() + parts[14].toLong() : -1;
}

} // namespace

TEST(SimExecutable, ServesTheAutomatonOnAPseudoTerminal)
{
    QTemporaryDir dir;
    const QString scenario = dir.filePath(QStringLiteral("s.txt"));
    {
        QFile f(scenario);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("channels 256\ndetector 2\nmove-time 1\n");
    }
    const QString control = dir.filePath(QStringLiteral("control"));
    QProcess sim;
    sim.start(QStringLiteral(ORVA_SIM_EXE), {QStringLiteral("--scenario"), scenario, QStringLiteral("--control"),
                                             control, QStringLiteral("--speed"), QStringLiteral("50")});
    ASSERT_TRUE(sim.waitForStarted(5000));
    ASSERT_TRUE(sim.waitForReadyRead(5000));
    const QByteArray path = sim.readLine().trimmed();
    ASSERT_TRUE(path.startsWith("/dev/")) << path.toStdString();

    {
        Terminal term(path);
        // Scoped so the terminal descriptor and the fifo writer are both closed before the idle
        // check below measures the simulator's CPU use.
        ASSERT_TRUE(term.ok());
        // A lone 85 is answered with itself; it serves as the liveness probe throughout.
        term.send(B({85}));
        EXPECT_EQ(term.receive(1, 2000), B({85}));

        // A fault switched through the control fifo.
        QFile ctl(control);
        // Unbuffered, so each command reaches the fifo at once; the simulator answers each one
        // with a line on its standard output.
        ASSERT_TRUE(ctl.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        ctl.write("fault silent 85\n");
        ASSERT_TRUE(sim.waitForReadyRead(2000));
        EXPECT_EQ(sim.readLine().trimmed(), QByteArray("ok"));
        term.send(B({85}));
        // With the fault active, no answer comes within 200 ms, while the same probe is answered
        // normally before and after.
        EXPECT_EQ(term.receive(1, 200), QByteArray());
        ctl.write("clear\n");
        ASSERT_TRUE(sim.waitForReadyRead(2000));
        EXPECT_EQ(sim.readLine().trimmed(), QByteArray("ok"));
        // An unknown command yields a line starting with "error:", and the simulator keeps
        // running, as the later commands show.
        ctl.write("bogus\n");
        ASSERT_TRUE(sim.waitForReadyRead(2000));
        EXPECT_TRUE(sim.readLine().startsWith("error:"));

        // A 2-s count (40 ms at this speed) and its data block.
        term.send(B({85}));
        EXPECT_EQ(term.receive(1, 2000), B({85}));
        // The 2 sent here is the count time that status later reports as time-set=2.
        term.send(B({3, 0, 2}));
        EXPECT_EQ(term.receive(1, 2000), B({3}));
        term.send(B({5, 0, 0}));
        EXPECT_EQ(term.receive(2, 3000), B({5, 15}));
        term.send(B({7, 0, 0}));
        // The block must arrive whole, as 1036 bytes within 5 s; byte 1 and the last byte are then
        // checked against the scenario and the count time.
        const QByteArray block = term.receive(1036, 5000);
        ASSERT_EQ(block.size(), 1036);
        EXPECT_EQ(uint8_t(block[1]), 2);
        EXPECT_EQ(uint8_t(block[1035]), 8);   // 2 s = 8 quarter seconds

        ctl.write("status\n");
        ASSERT_TRUE(sim.waitForReadyRead(2000));
        const QByteArray status = sim.readLine();
        EXPECT_TRUE(status.contains("detector=2")) << status.toStdString();
        EXPECT_TRUE(status.contains("time-set=2")) << status.toStdString();
    }

    // Idle, it sleeps in poll() instead of spinning.
    const long before = cpuTicks(sim.processId());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const long after = cpuTicks(sim.processId());
    EXPECT_LE(after - before, 5);

    // Exit code 0 with a normal exit shows that the simulator handles the termination request and
    // shuts down by itself.
    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(5000));
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.exitCode(), 0);
}

TEST(SimExecutable, WithCheckLineIgnoresAClientAtAnotherSpeed)
{
    QProcess sim;
    // --check-line makes the simulator answer only a client whose line is set at the expected
    // speed.
    sim.start(QStringLiteral(ORVA_SIM_EXE), {QStringLiteral("--check-line"), QStringLiteral("--speed"), QStringLiteral("50")});
    ASSERT_TRUE(sim.waitForStarted(5000));
    ASSERT_TRUE(sim.waitForReadyRead(5000));
    const QByteArray path = sim.readLine().trimmed();
    // At 19200 the probe must go unanswered for 200 ms; at 9600 it must come back within 2 s. Each
    // speed gets a fresh open, so no setting carries over from the previous pass.
    for (speed_t speed : {B19200, B9600}) {
        Terminal term(path);
        ASSERT_TRUE(term.ok());
        term.setSpeed(speed);
        term.send(B({85}));
        EXPECT_EQ(term.receive(1, speed == B9600 ? 2000 : 200), speed == B9600 ? B({85}) : QByteArray());
    }
    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(5000));
    EXPECT_EQ(sim.exitCode(), 0);
}

// The program's own kind of port: the line is set before opening (a pseudo-terminal refuses a
// parity change once open), then each command opens, talks and closes.
TEST(SimExecutable, AnswersThroughQSerialPort)
{
    // Kept in scope for the whole test, since QSerialPort needs the application object.
    const auto app = ensureApplication();

    QProcess sim;
    sim.start(QStringLiteral(ORVA_SIM_EXE), {QStringLiteral("--speed"), QStringLiteral("20")});
    ASSERT_TRUE(sim.waitForStarted(5000));
    ASSERT_TRUE(sim.waitForReadyRead(5000));
    const QString path = QString::fromLocal8Bit(sim.readLine().trimmed());
    // Each answer is the first byte of its frame: 85 for the probes and 3 for the three-byte
    // command.
    for (const QByteArray &frame : {B({85}), B({3, 0, 1}), B({85})}) {
        QSerialPort port(path);
        port.setBaudRate(9600);
        port.setParity(QSerialPort::OddParity);
        port.setDataBits(QSerialPort::Data8);
        port.setStopBits(QSerialPort::OneStop);
        ASSERT_TRUE(port.open(QIODevice::ReadWrite)) << port.errorString().toStdString();
        port.write(frame);
        ASSERT_TRUE(port.waitForBytesWritten(2000));
        QByteArray answer;
        // A read may come back empty or partial, so the loop keeps waiting until some bytes arrive
        // or 2 s pass with nothing; every expected answer is a single byte.
        while (answer.isEmpty() && port.waitForReadyRead(2000))
            answer += port.readAll();
        EXPECT_EQ(answer, frame.left(1));
        port.close();
    }
    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(5000));
}

// A split answer in real time: the client reads the first byte alone and the second after the gap.
TEST(SimExecutable, SplitsAnAnswerInTimeOnTheTerminal)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("control"));
    QProcess sim;
    // No --speed is given, so the simulator runs in real time and the split gap is measured in
    // wall-clock time.
    const QByteArray path = startSim(sim, {QStringLiteral("--control"), fifo});
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(control(sim, fifo, "fault lid-open x1"), QByteArray("ok"));
    EXPECT_EQ(control(sim, fifo, "fault split 5 0.5 x1"), QByteArray("ok"));
    Terminal term(path);
    ASSERT_TRUE(term.ok());
    QElapsedTimer sent;
    sent.start();
    term.send(B({5, 0, 0}));
    // The first byte must arrive by itself: asking for two bytes within 300 ms yields only one.
    EXPECT_EQ(term.receive(2, 300), B({5}));   // alone for 300 ms
    EXPECT_EQ(term.receive(1, 2000), B({5}));
    // The second byte comes only after the 0.5-s split, allowing 20 ms of timer slack.
    EXPECT_GE(sent.elapsed(), 480);
    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(5000));
}

// The device vanishing mid-count, seen through the program's kind of port: the terminal hangs
// up, reads report an error, the flushed write a resource error, and it cannot be opened again.
// The simulator itself goes on answering its control fifo.
TEST(SimExecutable, VanishesMidCountAndTheClientSeesAPortError)
{
    const auto app = ensureApplication();

    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("control"));
    QProcess sim;
    // The vanish fault is loaded from the scenario file and runs at speed 2.
    const QByteArray path = startSim(sim, {QStringLiteral("--scenario"),
                                           QString::fromLocal8Bit(writeScenario(dir, "fault vanish 5 0.3\n")),
                                           QStringLiteral("--control"), fifo, QStringLiteral("--speed"),
                                           QStringLiteral("2")});
    ASSERT_FALSE(path.isEmpty());
    QSerialPort port(QString::fromLocal8Bit(path));
    port.setBaudRate(9600);
    ASSERT_TRUE(port.open(QIODevice::ReadWrite));
    // Writes a frame and returns the first chunk of answer, or empty if nothing arrives within 2
    // s.
    auto ask = [&](const QByteArray &frame) {
        port.write(frame);
        port.waitForBytesWritten(1000);
        QByteArray answer;
        while (answer.isEmpty() && port.waitForReadyRead(2000))
            answer += port.readAll();
        return answer;
    };
    EXPECT_EQ(ask(B({3, 0, 10})), B({3}));
    EXPECT_EQ(ask(B({5, 0, 0})), B({5}));
    QElapsedTimer waited;
    waited.start();
    // A timeout from waitForReadyRead is ordinary, so only another error ends the wait, polled
    // every 50 ms; with no such error in 3 s, the test fails.
    while (port.error() == QSerialPort::NoError || port.error() == QSerialPort::TimeoutError) {
        ASSERT_LT(waited.elapsed(), 3000) << "no port error";
        port.waitForReadyRead(50);
    }
    EXPECT_TRUE(port.error() == QSerialPort::ReadError || port.error() == QSerialPort::ResourceError)
        << port.errorString().toStdString();
    // The port stays open after the error with nothing buffered; closing it is left to the caller.
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.bytesAvailable(), 0);
    port.write(B({85}));
    EXPECT_FALSE(port.flush());
    EXPECT_EQ(port.error(), QSerialPort::ResourceError);
    port.close();
    // Reopening fails because the terminal's path no longer exists.
    EXPECT_FALSE(port.open(QIODevice::ReadWrite));
    EXPECT_EQ(port.error(), QSerialPort::DeviceNotFoundError);

    // The control fifo still answers after the device has gone.
    const QByteArray status = control(sim, fifo, "status");
    EXPECT_TRUE(status.contains("vanished=1")) << status.toStdString();
    EXPECT_TRUE(status.contains("counting=1")) << status.toStdString();   // the automaton counts on
    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(5000));
    EXPECT_EQ(sim.exitCode(), 0);
}
