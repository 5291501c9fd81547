// The orva-sim executable through its pseudo-terminal: a short smoke test at 50 times the speed.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

QByteArray B(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes)
        out.append(char(b));
    return out;
}

class Terminal {
public:
    explicit Terminal(const QByteArray &path)
    {
        fd_ = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd_ >= 0) {
            termios t{};
            tcgetattr(fd_, &t);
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
    void setSpeed(speed_t speed)
    {
        termios t{};
        tcgetattr(fd_, &t);
        cfsetispeed(&t, speed);
        cfsetospeed(&t, speed);
        tcsetattr(fd_, TCSANOW, &t);
    }
    void send(const QByteArray &b) { ASSERT_EQ(::write(fd_, b.constData(), size_t(b.size())), b.size()); }
    // Reads until 'count' bytes came or 'ms' passed.
    QByteArray receive(int count, int ms)
    {
        QByteArray out;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (out.size() < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            pollfd p{fd_, POLLIN, 0};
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
    int fd_ = -1;
};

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
        ASSERT_TRUE(term.ok());
        term.send(B({85}));
        EXPECT_EQ(term.receive(1, 2000), B({85}));

        // A fault switched through the control fifo.
        QFile ctl(control);
        ASSERT_TRUE(ctl.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        ctl.write("fault silent 85\n");
        ASSERT_TRUE(sim.waitForReadyRead(2000));
        EXPECT_EQ(sim.readLine().trimmed(), QByteArray("ok"));
        term.send(B({85}));
        EXPECT_EQ(term.receive(1, 200), QByteArray());
        ctl.write("clear\n");
        ASSERT_TRUE(sim.waitForReadyRead(2000));
        EXPECT_EQ(sim.readLine().trimmed(), QByteArray("ok"));
        ctl.write("bogus\n");
        ASSERT_TRUE(sim.waitForReadyRead(2000));
        EXPECT_TRUE(sim.readLine().startsWith("error:"));

        // A 2-s count (40 ms at this speed) and its data block.
        term.send(B({85}));
        EXPECT_EQ(term.receive(1, 2000), B({85}));
        term.send(B({3, 0, 2}));
        EXPECT_EQ(term.receive(1, 2000), B({3}));
        term.send(B({5, 0, 0}));
        EXPECT_EQ(term.receive(2, 3000), B({5, 15}));
        term.send(B({7, 0, 0}));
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

    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(5000));
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.exitCode(), 0);
}

TEST(SimExecutable, WithCheckLineIgnoresAClientAtAnotherSpeed)
{
    QProcess sim;
    sim.start(QStringLiteral(ORVA_SIM_EXE), {QStringLiteral("--check-line"), QStringLiteral("--speed"), QStringLiteral("50")});
    ASSERT_TRUE(sim.waitForStarted(5000));
    ASSERT_TRUE(sim.waitForReadyRead(5000));
    const QByteArray path = sim.readLine().trimmed();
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
