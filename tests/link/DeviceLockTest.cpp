// The serial device as one program's alone: one holder per device under any of its names (two
// holders in one process as two programs), a lock left by a program that ended taken over, and
// the port that never opens a device another program holds. On a pseudo-terminal of the test's
// own, whose master side shows what a port sent.
#include "Bytes.h"
#include "DeviceLock.h"
#include "Fakes.h"
#include "GoneProcess.h"
#include "Link.h"
#include "OwnPty.h"
#include "QtSerialPort.h"
#include "TestApp.h"
#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

QByteArray ownHolder()
{
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
}

} // namespace

TEST(DeviceLock, OneHolderPerDeviceUnderAnyOfItsNames)
{
    OwnPty pty;
    ASSERT_FALSE(pty.path.isEmpty());
    QTemporaryDir dir;
    const QString alias = dir.filePath(QStringLiteral("ttyORVA"));
    ASSERT_TRUE(QFile::link(pty.path, alias));
    const QString file = DeviceLock::lockFileFor(pty.path);
    EXPECT_EQ(DeviceLock::lockFileFor(alias), file);
    EXPECT_TRUE(file.startsWith(DeviceLock::lockFolder() + u'/')) << file.toStdString();

    DeviceLock first, second;
    EXPECT_EQ(first.acquire(pty.path).result, LockResult::Taken);
    EXPECT_EQ(first.acquire(pty.path).result, LockResult::Taken) << "its own holder takes it again at once";
    EXPECT_EQ(fileBytes(file), ownHolder());

    // flock belongs to the open file, not to the process: a second holder here is refused as a
    // second program would be.
    const LockOutcome refused = second.acquire(alias);
    EXPECT_EQ(refused.result, LockResult::InUse);
    EXPECT_EQ(refused.holder.pid, QCoreApplication::applicationPid());
    EXPECT_EQ(refused.holder.host, QSysInfo::machineHostName());
    EXPECT_FALSE(second.held());

    first.release();
    EXPECT_FALSE(QFile::exists(file)) << "let go, the lock file goes";
    EXPECT_EQ(second.acquire(alias).result, LockResult::Taken);
    EXPECT_EQ(first.acquire(pty.path).result, LockResult::InUse);

    // A device that is not there has nothing to lock, and nothing can be sent to it either.
    DeviceLock none;
    EXPECT_EQ(none.acquire(QStringLiteral("/dev/orva-cz-no-such-device")).result, LockResult::Free);
    EXPECT_FALSE(none.held());
}

// A program killed while it held the device leaves its file, with its PID, behind; its lock went
// with it. The next program takes the device and says whose lock it took over.
TEST(DeviceLock, LockLeftByAProgramThatEndedIsTakenOver)
{
    OwnPty pty;
    const qint64 gone = goneProcess();
    const QString file = DeviceLock::lockFileFor(pty.path);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
        f.write(QByteArray::number(gone) + "\nlab-pc\n");
    }
    DeviceLock lock;
    const LockOutcome o = lock.acquire(pty.path);
    EXPECT_EQ(o.result, LockResult::TakenOver);
    EXPECT_EQ(o.holder.pid, gone);
    EXPECT_EQ(o.holder.host, "lab-pc");
    EXPECT_EQ(fileBytes(file), ownHolder());
}

// Two programs' ports on one terminal (in one process here): the second is refused at its
// configuration and at every open, also while the first has its port closed between commands;
// the first's port change lets the device go, and asking for it back is refused with a box.
TEST(DeviceLock, TheSecondPortOnADeviceNeverOpensIt)
{
    testApp();
    OwnPty pty, other;
    TestContext a, b;
    for (TestContext *t : {&a, &b}) {
        t->ctx.settings.setPortDevice(1, pty.path);
        t->ctx.settings.setPortDevice(2, other.path);
        t->ctx.port = std::make_unique<QtSerialPort>(t->ctx.settings);
        t->ctx.state.cfg.portNumber = 1;
        t->ctx.state.cfg.portSettings = QStringLiteral("9600,O,8,1");
        t->ctx.state.cfg.changerCapacity = 16;
        t->ctx.state.cfg.planchetCount = 16;
    }
    EXPECT_EQ(configurePort(a.ctx).result, LockResult::Taken);
    EXPECT_TRUE(a.ctx.state.linkUp);
    const LockOutcome refused = configurePort(b.ctx);
    EXPECT_EQ(refused.result, LockResult::InUse);
    EXPECT_FALSE(b.ctx.state.linkUp);

    ASSERT_TRUE(a.ctx.port->open()) << a.ctx.port->errorText().toStdString();
    EXPECT_TRUE(a.ctx.port->write(QByteArray(1, char(85))));
    a.ctx.port->close();
    EXPECT_EQ(pty.sent(), QByteArray(1, char(85)));

    EXPECT_FALSE(b.ctx.port->open());
    EXPECT_FALSE(b.ctx.port->isOpen());
    EXPECT_EQ(b.ctx.port->error(), PortError::Other);
    EXPECT_TRUE(b.ctx.port->errorText().contains(QStringLiteral("in use by ORVA-CZ (PID %1").arg(QCoreApplication::applicationPid())))
        << b.ctx.port->errorText().toStdString();

    applyPortChoice(a.ctx, 2, QStringLiteral("9600,O,8,1"));
    EXPECT_TRUE(a.ctx.port->isOpen()) << "the new device is claimed and opened";
    EXPECT_EQ(configurePort(b.ctx).result, LockResult::Taken) << "the old one is free";
    ASSERT_TRUE(b.ctx.port->open());
    b.ctx.port->close();

    applyPortChoice(a.ctx, 1, QStringLiteral("9600,O,8,1"));
    EXPECT_FALSE(a.ctx.port->isOpen());
    EXPECT_FALSE(a.ctx.state.linkUp);
    EXPECT_EQ(a.dialogs->texts(), QStringList{deviceRefusedText(1, pty.path, refused)});
    EXPECT_EQ(a.ctx.state.cfg.portNumber, 1) << "the choice stands all the same";
    EXPECT_TRUE(pty.sent().isEmpty());
}
