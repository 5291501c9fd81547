// What the port dialog itself decides: preselection, the service gate, what OK stores.
#include "ConfigFile.h"
#include "Link.h"
#include "PortDialog.h"
#include "ScriptPort.h"
#include "TestApp.h"
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

struct DialogFixture {
    DialogFixture()
    {
        testApp();
        auto p = std::make_unique<ScriptPort>(*t.clock);
        port = p.get();
        t.ctx.port = std::move(p);
        t.ctx.state.cfg.portNumber = 2;
        t.ctx.state.cfg.changerCapacity = 16;
        t.ctx.state.cfg.planchetCount = 16;
    }
    TestContext t;
    ScriptPort *port;
};

} // namespace

TEST(PortDialog, PreselectsFromThePortSettingsAndGatesByPassword)
{
    struct Row {
        const char *settings, *speed, *parity, *dataBits, *stopBits;
        const char *password;
        bool listsEnabled;
    } rows[] = {
        {"9600,O,8,1", "9600", "Lichá", "8", "1", "KOPRA", true},
        {"19200,n,8,1.5", "19200", "Žádná", "8", "1.5", "XXXXX", false},
        {"115200,e,7,2", "115200", "Sudá", "7", "2", "", false},
    };
    for (const Row &r : rows) {
        DialogFixture f;
        f.port->setSettings(QString::fromLatin1(r.settings));
        f.t.ctx.state.cfg.servicePassword = QString::fromLatin1(r.password);
        PortDialog d(f.t.ctx);
        SCOPED_TRACE(r.settings);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Nastavení komunikace"));
        EXPECT_EQ(d.portList()->currentText(), QStringLiteral("Com2"));
        EXPECT_EQ(d.speedList()->currentText(), QString::fromLatin1(r.speed));
        EXPECT_EQ(d.parityList()->currentText(), QString::fromUtf8(r.parity));
        EXPECT_EQ(d.dataBitList()->currentText(), QString::fromLatin1(r.dataBits));
        EXPECT_EQ(d.stopBitList()->currentText(), QString::fromLatin1(r.stopBits));
        EXPECT_EQ(d.speedList()->isEnabled(), r.listsEnabled);
        EXPECT_EQ(d.stopBitList()->isEnabled(), r.listsEnabled);
        EXPECT_TRUE(d.portList()->isEnabled());
    }
}

TEST(PortDialog, OkStoresLowerCaseParityAndWritesTheConfiguration)
{
    DialogFixture f;
    f.port->setSettings(QStringLiteral("9600,O,8,1"));
    PortDialog d(f.t.ctx);
    d.portList()->setCurrentIndex(3);
    d.okButton()->click();
    EXPECT_EQ(f.t.ctx.state.cfg.portNumber, 3);
    EXPECT_EQ(f.t.ctx.state.cfg.portSettings, QStringLiteral("9600,o,8,1"));
    EXPECT_EQ(f.port->portNumber(), 3);
    EXPECT_TRUE(f.port->isOpen());
    ASSERT_FALSE(findConfigFile(f.t.ctx.home).isEmpty());
    AppContext again;
    again.home = f.t.ctx.home;
    ASSERT_TRUE(readConfig(again, ConfigOptions{false}).ok());
    EXPECT_EQ(again.state.cfg.portNumber, 3);
    EXPECT_EQ(again.state.cfg.portSettings, QStringLiteral("9600,o,8,1"));
}

TEST(PortDialog, ComOffStoresNoPortAndLeavesItClosed)
{
    DialogFixture f;
    f.port->open();
    PortDialog d(f.t.ctx);
    d.portList()->setCurrentIndex(0);
    d.okButton()->click();
    EXPECT_EQ(f.t.ctx.state.cfg.portNumber, 0);
    EXPECT_FALSE(f.port->isOpen());
}

// A port change after a fault: the old device is closed first, and the link test runs on the new
// port at once (it used to stay dead until the program was restarted).
TEST(PortDialog, APortChangeClosesTheOldDeviceAndTestsTheNewOne)
{
    DialogFixture f;
    f.port->onWrite = [&f](const QByteArray &frame) {
        if (frame == QByteArray(1, char(85)))
            f.port->sendAfter(0.01, frame);
    };
    f.port->open();                              // the old device
    f.t.ctx.state.runState = RunState::Stopped;  // a stop or a missing answer before
    f.t.ctx.state.linkUp = false;
    PortDialog d(f.t.ctx);
    d.portList()->setCurrentIndex(3);
    d.okButton()->click();
    EXPECT_EQ(f.port->closes, 1);
    EXPECT_EQ(f.port->portNumber(), 3);
    EXPECT_TRUE(f.t.ctx.state.linkUp);
    EXPECT_EQ(f.t.ctx.state.runState, RunState::Idle);
    EXPECT_EQ(f.t.status->statusText(), QStringLiteral("Komunikace navázána !"));
    EXPECT_TRUE(f.t.status->linkUpVisible);
}

// The dialog names the device each "Com N" is on this computer, and after OK the link light
// tells at once whether the automaton answers there.
TEST(PortDialog, ShowsTheDeviceAndTheLinkLightFollowsTheChoice)
{
    DialogFixture f;
    f.t.ctx.settings.setPortDevice(3, QStringLiteral("/dev/pts/7"));
    PortDialog d(f.t.ctx);
    EXPECT_EQ(d.deviceLabel()->text(), f.t.ctx.settings.portDevice(2));
    d.portList()->setCurrentIndex(3);
    EXPECT_EQ(d.deviceLabel()->text(), QStringLiteral("/dev/pts/7"));
    d.portList()->setCurrentIndex(0);
    EXPECT_TRUE(d.deviceLabel()->text().contains(QStringLiteral("demonstrační")));

    // "Volba portu RS232": the automaton answers the link test on the new port, so the link light
    // shows at once, not the no-link one.
    f.port->onWrite = [&f](const QByteArray &frame) {
        if (frame == QByteArray(1, char(85)))
            f.port->sendAfter(0.01, frame);
    };
    auto choose = [&f](int index) {
        f.t.ctx.services.showPortDialog = [&f, index] {
            PortDialog d(f.t.ctx);
            d.portList()->setCurrentIndex(index);
            d.okButton()->click();
        };
        choosePort(f.t.ctx);
    };
    choose(3);
    EXPECT_TRUE(f.t.status->linkUpVisible);
    EXPECT_FALSE(f.t.status->noLinkVisible);

    // "Com OFF": the no-link light at once.
    choose(0);
    EXPECT_FALSE(f.t.status->linkUpVisible);
    EXPECT_TRUE(f.t.status->noLinkVisible);
}
