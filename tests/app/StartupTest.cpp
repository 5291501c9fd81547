/*
 * Checks Main against a RecordingView that logs the splash and the main window, a fake port, and
 * service seams replaced by counters: link checks, detector detections, port dialogs, menu and
 * service modes, and opened method windows. Each test writes AUTOMAT.CFG with storeConfig and then
 * calls run(), which clears the in-memory configuration first, so that Main has to read the file.
 * The cases cover missing wiring, demonstration mode, mapping of the stored method, result
 * folders, print margins, the UPS timer, detector changes, port retries, the service password,
 * recovery of stale copies, INI problems, and folder and device locks.
 */
#include "Bytes.h"
#include "AppTestSupport.h"
#include "DeviceLock.h"
#include "Files.h"
#include "GoneProcess.h"
#include "MenuLogic.h"
#include "OwnPty.h"
#include "QtSerialPort.h"
#include "Startup.h"
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

// steps keeps the order of the splash and the main window across runs; longTimerMs stays -1 until
// Main sets an interval.
struct RecordingView : StartupView {
    QStringList steps;
    qint64 longTimerMs = -1;
    bool waitChecked = false;
    void showSplash() override { steps << "splash"; }
    void showMainWindow() override { steps << "main"; }
    void setLongTimerInterval(qint64 ms) override { longTimerMs = ms; }
    void setWaitForOperatorChecked(bool c) override { waitChecked = c; }
};

class StartupTest : public ::testing::Test {
protected:
    TestContext t;
    RecordingView view;
    std::vector<int> menuModes, serviceModes, opened;
    int linkChecks = 0, detections = 0, portDialogs = 0;
    // Both seams succeed by default; a test replaces them before run() to make the link or the
    // detection fail.
    std::function<bool()> linkAnswer = [] { return true; };
    std::function<bool()> detect = [] { return true; };

    void SetUp() override
    {
        // The link and the detector are reached only through the seams below, which count each
        // call before returning linkAnswer() or detect().
        t.ctx.port = std::make_unique<SilentPort>();
        Services &s = t.ctx.services;
        s.applyMenuState = [this](MenuMode m) { menuModes.push_back(int(m)); };
        s.applyServiceAccess = [this](ServiceAccess m) { serviceModes.push_back(int(m)); };
        s.openMethodWindow = [this](int id) { opened.push_back(id); };
        // The caption is worked out from cfg.detector at call time, so a detector changed during
        // detection appears in it.
        s.updateDetectorCaption = [this] { t.status->setCaption(detectorCaption(t.ctx.state.cfg.detector)); };
        s.linkCheck = [this] {
            ++linkChecks;
            return linkAnswer();
        };
        s.detectDetector = [this] {
            ++detections;
            return detect();
        };
        s.showPortDialog = [this] { ++portDialogs; };
    }

    // The configuration comes from the file alone.
    StartResult run()
    {
        // Tests call run() in loops, so clearing the configuration keeps one case's values out of
        // the next.
        t.ctx.state.cfg = AutomatConfig{};
        return Main(t.ctx, view);
    }
    // Counts boxes whose whole text equals 'text', not boxes that only contain it.
    int count(const QString &text) const { return int(t.dialogs->texts().count(text)); }
};

TEST_F(StartupTest, AnEmptySeamOrSlotEndsTheStartBeforeAnything)
{
    // A fresh context lacks nothing; after the two seams are emptied, both are reported, tone
    // first.
    EXPECT_TRUE(AppContext().missingWiring().isEmpty());   // a context starts fully wired
    storeConfig(t);
    t.ctx.services.tileWindows = nullptr;
    t.ctx.tone.reset();
    EXPECT_EQ(t.ctx.missingWiring(), (QStringList{"tone", "tileWindows"}));
    // Start-up stops before the splash and before any box.
    EXPECT_EQ(run(), StartResult::Ended);
    EXPECT_TRUE(view.steps.isEmpty());
    EXPECT_TRUE(t.dialogs->shown.empty());
}

TEST_F(StartupTest, DemonstrationModeSkipsTheLinkAndSetsMenusFromTheStoredDetector)
{
    struct Case {
        int16_t detector;
        std::vector<int> modes;
    };
    // The menus get mode 0 first, then a mode set by the stored detector: 1 for scintillation and
    // 3 for none.
    for (const Case &c : {Case{DetectorScintillation, {0, 1}}, Case{DetectorNone, {0, 3}}}) {
        menuModes.clear();
        storeConfig(t, [&](AutomatConfig &cfg) {
            cfg.portNumber = 0;
            cfg.detector = c.detector;
        });
        ASSERT_EQ(run(), StartResult::Running);
        EXPECT_EQ(linkChecks, 0);
        EXPECT_EQ(detections, 0);
        EXPECT_FALSE(t.ctx.state.linkUp);
        EXPECT_FALSE(t.status->linkUpVisible);
        EXPECT_TRUE(t.status->noLinkVisible);
        EXPECT_EQ(menuModes, c.modes) << "detector " << c.detector;
        EXPECT_TRUE(t.dialogs->shown.empty());
    }
    // steps is not cleared between the two cases, so each run adds one splash and one main window.
    EXPECT_EQ(view.steps, (QStringList{"splash", "main", "splash", "main"}));
    EXPECT_EQ(t.status->progressMin, 0);
    EXPECT_EQ(t.status->progressMax, 100);
    EXPECT_FALSE(t.status->mainsVisible);
    EXPECT_FALSE(t.status->batteryVisible);
}

TEST_F(StartupTest, StoredMethodIsMappedAndItsWindowOpened)
{
    struct Case {
        int16_t stored;
        int16_t detector;
        std::vector<int> opened;
        int16_t currentAfter;
    };
    const Case cases[] = {
        {25, 1, {5}, 5},     // plateau code of the beta window
        {22, 1, {}, 22},     // no window behind it
        {0, 1, {1}, 1},      // below 1
        {19, 2, {}, 19},     // plateau codes 19 and 20 stay
        {44, 2, {14}, 14},
        {4, 1, {}, 4},       // EK has no window
        {25, 0, {}, 5},      // no detector: every window stays hidden
    };
    // currentAfter shows when the stored code is rewritten: 25 becomes 5 even with no detector,
    // where no window opens, while 22, 19 and 4 are kept as they are.
    for (const Case &c : cases) {
        opened.clear();
        storeConfig(t, [&](AutomatConfig &cfg) {
            cfg.currentMethod = c.stored;
            cfg.detector = c.detector;
        });
        ASSERT_EQ(run(), StartResult::Running);
        EXPECT_EQ(opened, c.opened) << "stored " << c.stored;
        EXPECT_EQ(t.ctx.state.cfg.currentMethod, c.currentAfter) << "stored " << c.stored;
    }
}

TEST_F(StartupTest, OpeningAnOfferedMethodSetsItsFlagButRadiumKeepsItsOwn)
{
    // Plateau code 27 opens window 7 and turns its offerPb210 flag on; offerTrev stays off.
    storeConfig(t, [](AutomatConfig &cfg) { cfg.currentMethod = 27; });   // Pb-210 plateau code
    ASSERT_EQ(run(), StartResult::Running);
    EXPECT_EQ(opened, std::vector<int>{7});
    EXPECT_TRUE(t.ctx.state.cfg.offerPb210);
    EXPECT_FALSE(t.ctx.state.cfg.offerTrev);

    opened.clear();
    storeConfig(t, [](AutomatConfig &cfg) { cfg.currentMethod = MethodRadium; });
    ASSERT_EQ(run(), StartResult::Running);
    EXPECT_EQ(opened, std::vector<int>{2});
    // The radium method opens window 2 but leaves offerRadium off.
    EXPECT_FALSE(t.ctx.state.cfg.offerRadium);
}

TEST_F(StartupTest, MissingResultFoldersAreCreatedAndExistingOnesKept)
{
    const QDir home(t.ctx.home);
    // An existing EP folder with a file in it must survive the folder creation untouched.
    ASSERT_TRUE(home.mkdir("EP"));
    QFile keep(home.filePath("EP/vysledek.DEP"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("x");
    keep.close();
    storeConfig(t);
    ASSERT_EQ(run(), StartResult::Running);
    for (const char *name : {"EP", "EK", "CSN_B", "BETA", "TREV", "PB210", "PO210", "BETA_ALFA", "AERO_BA",
                             "BETA_7613", "ORVA_R", "VSEOB_MERENI_ALFA", "VSEOB_MERENI_BETA"})
        EXPECT_TRUE(QFileInfo(home.filePath(name)).isDir()) << name;
    EXPECT_TRUE(QFile::exists(home.filePath("EP/vysledek.DEP")));
}

TEST_F(StartupTest, AFolderThatCannotBeMadeEndsTheProgramWithTheErrorText)
{
    // A plain file where the TREV folder belongs.
    QFile blocker(QDir(t.ctx.home).filePath("TREV"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    storeConfig(t);
    // Creating a folder over a plain file fails: one error box starting "Nastala chyba - ", the
    // splash closed, "Chyba : 75" in the status, and no method window.
    EXPECT_EQ(run(), StartResult::Ended);
    ASSERT_EQ(t.dialogs->shown.size(), 1u);
    EXPECT_TRUE(t.dialogs->shown[0].text.startsWith("Nastala chyba - "));
    EXPECT_EQ(t.dialogs->shown[0].icon, MsgIcon::Error);
    EXPECT_GE(t.dialogs->splashClosed, 1);
    EXPECT_EQ(t.status->statusText(), "Chyba : 75");
    EXPECT_TRUE(opened.empty());
}

TEST_F(StartupTest, PrintMarginsAndAShortTisk)
{
    storeConfig(t);
    QFile tisk(t.ctx.path("TISK.CFG"));
    ASSERT_TRUE(tisk.open(QIODevice::WriteOnly));
    // TISK.CFG alternates a label line and a value line with a decimal comma; 2,5 is kept, while
    // the stored 0,8 is read back as 1.0.
    tisk.write("Levy okraj\r\n2,5\r\nHorni okraj\r\n0,8\r\n");
    tisk.close();
    ASSERT_EQ(run(), StartResult::Running);
    EXPECT_FLOAT_EQ(t.ctx.state.printMargins.left, 2.5f);
    EXPECT_FLOAT_EQ(t.ctx.state.printMargins.top, 1.0f);

    // Two lines only: reading line 3 fails and the program ends before its window shows.
    view.steps.clear();
    ASSERT_TRUE(tisk.open(QIODevice::WriteOnly | QIODevice::Truncate));
    tisk.write("Levy okraj\r\n2,5\r\n");
    tisk.close();
    EXPECT_EQ(run(), StartResult::Ended);
    // The failed read ends the start after the splash, with status "Chyba : 62".
    EXPECT_EQ(view.steps, QStringList{"splash"});
    ASSERT_EQ(t.dialogs->shown.size(), 1u);
    EXPECT_TRUE(t.dialogs->shown[0].text.startsWith("Nastala chyba - "));
    EXPECT_EQ(t.status->statusText(), "Chyba : 62");
}

TEST_F(StartupTest, NoConfigurationAndNoFileGivenEndsTheProgram)
{
    // No storeConfig here, so AUTOMAT.CFG is missing; answering No to the not-found box ends the
    // start, after the splash only, with a closing notice as the last box.
    t.dialogs->script = {{"Soubor AUTOMAT.CFG nenalezen", MsgResult::No, std::nullopt}};
    EXPECT_EQ(run(), StartResult::Ended);
    EXPECT_EQ(t.dialogs->texts().last(), "Program ORVA-CZ bude ukončen.");
    EXPECT_EQ(view.steps, QStringList{"splash"});
}

TEST_F(StartupTest, LongTimerIntervalFollowsTheCappedPowerFailureMinutes)
{
    // A stored 9999 minutes yields 300 min (300 * 60000 = 18000000 ms); 5 minutes yields 300000
    // ms.
    for (auto [stored, ms] : {std::pair{9999, qint64(300) * 60000}, std::pair{5, qint64(300000)}}) {
        storeConfig(t, [&](AutomatConfig &cfg) { cfg.upsMinutes = stored; });
        ASSERT_EQ(run(), StartResult::Running);
        EXPECT_EQ(view.longTimerMs, ms);
    }
    // The 5 stored for the second run is the value left in the configuration.
    EXPECT_EQ(t.ctx.state.cfg.upsMinutes, 5);
}

TEST_F(StartupTest, ChangedDetectorIsReportedOnceAndShownInTheCaption)
{
    storeConfig(t, [](AutomatConfig &cfg) {
        cfg.portNumber = 1;
        cfg.detector = DetectorScintillation;
    });
    // The first cycle meets the other detector and fails; the second completes.
    detect = [this] {
        if (t.ctx.state.cfg.detector != DetectorProportional) {
            t.ctx.state.cfg.detector = DetectorProportional;
            return false;
        }
        return true;
    };
    ASSERT_EQ(run(), StartResult::Running);
    EXPECT_EQ(linkChecks, 1);
    EXPECT_EQ(detections, 2);
    EXPECT_EQ(count("Došlo ke změně detektoru."), 1);
    EXPECT_EQ(t.dialogs->shown.size(), 1u);
    EXPECT_EQ(t.dialogs->shown[0].title, "Pozor");
    EXPECT_EQ(t.status->caption, "ORVA-CZ - detektor: proporcionální");
    EXPECT_TRUE(t.status->linkUpVisible);
    EXPECT_FALSE(t.status->noLinkVisible);
    EXPECT_EQ(t.ctx.state.previousDetector, DetectorScintillation);
}

TEST_F(StartupTest, DetectionThatFailsTwiceIsReportedOnceAndStartGoesOn)
{
    storeConfig(t, [](AutomatConfig &cfg) { cfg.portNumber = 2; });
    // Both attempts fail, yet start-up goes on: one error box, then method window 1 opens.
    detect = [] { return false; };
    ASSERT_EQ(run(), StartResult::Running);
    EXPECT_EQ(detections, 2);
    EXPECT_EQ(t.dialogs->texts(), QStringList{"Nelze identifikovat detektor ! "});
    EXPECT_EQ(t.dialogs->shown[0].icon, MsgIcon::Error);
    EXPECT_EQ(opened, std::vector<int>{1});
}

TEST_F(StartupTest, SilentAutomatonOffersAnotherPortUntilTheUserGivesUp)
{
    storeConfig(t, [](AutomatConfig &cfg) { cfg.portNumber = 3; });
    // With a silent link, Yes opens one port dialog and leads to a second check; No then ends the
    // retries, the start still runs, and detection is never attempted.
    linkAnswer = [] { return false; };
    const QString question = "ORVA nekomunikuje, chcete zvolit jiný port RS232 ?";
    t.dialogs->script = {{question, MsgResult::Yes, std::nullopt}, {question, MsgResult::No, std::nullopt}};
    ASSERT_EQ(run(), StartResult::Running);
    EXPECT_EQ(linkChecks, 2);
    EXPECT_EQ(portDialogs, 1);
    EXPECT_EQ(detections, 0);
    EXPECT_EQ(count(question), 2);
    EXPECT_EQ(t.dialogs->shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(t.dialogs->shown[0].title, "ORVA");
    EXPECT_TRUE(t.status->noLinkVisible);
    EXPECT_FALSE(t.status->linkUpVisible);
}

TEST_F(StartupTest, ServiceMenuOpensOnlyWithThePasswordOfThisComputer)
{
    struct Case {
        QString stored;
        int mode;
    };
    // Only the exact "KOPRA" gives service mode 0; the lower-case form and blanks give mode 1.
    for (const Case &c : {Case{"KOPRA", 0}, Case{"kopra", 1}, Case{"     ", 1}}) {
        serviceModes.clear();
        storeConfig(t, [&](AutomatConfig &cfg) { cfg.servicePassword = c.stored; });
        ASSERT_EQ(run(), StartResult::Running);
        EXPECT_EQ(serviceModes, std::vector<int>{c.mode}) << c.stored.toStdString();
    }
}

} // namespace

// A kill between writing a copy and renaming it: start-up keeps the newer copy under a recovery
// name, removes the older one, and says which before anything else happens; an ORVA-CZ.INI that is
// no file is reported and its defaults used.
TEST_F(StartupTest, RecoversStaleCopiesAndReportsAnUnreadableIni)
{
    storeConfig(t, [](AutomatConfig &cfg) { cfg.portNumber = 0; });
    const QDir home(t.ctx.home);
    ASSERT_TRUE(home.mkpath("BETA"));
    // The file is opened again after writing so its modification time can be set back by 'age'
    // seconds.
    auto write = [&](const QString &name, const QByteArray &bytes, int age) {
        QFile f(home.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime::currentDateTime().addSecs(-age), QFileDevice::FileModificationTime);
    };
    write("BETA/S.BET", "saved", 600);
    // This copy (60 s old) is newer than BETA/S.BET (600 s), so it is kept under the name
    // S_obnova.BET; the AUTOMAT.CFG copy is older than the file storeConfig just wrote, so it is
    // removed.
    write("BETA/S.BET.~orvaKqPzLm", "newer", 60);
    write("AUTOMAT.CFG.~orvaHbVtRe", "older", 3600);
    // A folder under the INI's name makes loading the settings fail, and that is reported in the
    // first box, before the recovery warning.
    ASSERT_TRUE(home.mkdir("ORVA-CZ.INI"));
    t.ctx.settings.load(home.filePath("ORVA-CZ.INI"));

    ASSERT_EQ(run(), StartResult::Running);
    ASSERT_GE(t.dialogs->shown.size(), 2u);
    EXPECT_TRUE(t.dialogs->shown[0].text.contains("ORVA-CZ.INI"));
    const QString said = t.dialogs->shown[1].text;
    EXPECT_TRUE(said.contains("BETA/S.BET.~orvaKqPzLm -> S_obnova.BET")) << said.toStdString();
    EXPECT_TRUE(said.contains("AUTOMAT.CFG.~orvaHbVtRe")) << said.toStdString();
    EXPECT_EQ(t.dialogs->shown[1].icon, MsgIcon::Warning);
    EXPECT_TRUE(QFile::exists(home.filePath("BETA/S_obnova.BET")));
    EXPECT_FALSE(QFile::exists(home.filePath("AUTOMAT.CFG.~orvaHbVtRe")));
    EXPECT_FALSE(QFile::exists(home.filePath("BETA/S.BET.~orvaKqPzLm")));
}

// A separator in ORVA-CZ.INI the program cannot use is said once at start-up, never ignored unseen.
TEST_F(StartupTest, ReportsASeparatorItCannotUseOnce)
{
    storeConfig(t, [](AutomatConfig &cfg) { cfg.portNumber = 0; });
    ASSERT_TRUE(writeFileAtomically(QDir(t.ctx.home).filePath("ORVA-CZ.INI"), "[display]\ndecimalSeparator=x\n"));
    t.ctx.settings.load(QDir(t.ctx.home).filePath("ORVA-CZ.INI"));
    ASSERT_EQ(run(), StartResult::Running);
    // Exactly one box mentions the separator, and it quotes the value "x".
    ASSERT_EQ(t.dialogs->texts().filter(QStringLiteral("oddělovač")).size(), 1);
    EXPECT_TRUE(t.dialogs->texts().filter(QStringLiteral("oddělovač")).first().contains(QStringLiteral("\"x\"")));
}

// One program per folder and per automaton. A second program is refused before anything: the box
// names the program that holds the folder or the device; nothing is written, sent or shown.
TEST_F(StartupTest, ASecondProgramOnTheFolderOrTheAutomatonEndsBeforeAnything)
{
    // The automaton port is a pseudo-terminal owned by the test, so pty.sent() shows whether
    // start-up wrote anything to the device.
    OwnPty pty;
    ASSERT_FALSE(pty.path.isEmpty());
    t.ctx.settings.setPortDevice(1, pty.path);
    t.ctx.port = std::make_unique<QtSerialPort>(t.ctx.settings);
    storeConfig(t, [](AutomatConfig &cfg) { cfg.portNumber = 1; });
    const QString cfgPath = t.ctx.path(QStringLiteral("AUTOMAT.CFG"));
    const QByteArray stored = fileBytes(cfgPath);
    // The expected holder is this process and host, because the locks in the blocks below are
    // taken by this same process.
    const LockOutcome other{LockResult::InUse, {QCoreApplication::applicationPid(), QSysInfo::machineHostName()}, {}};
    const QString holder = QStringLiteral("(PID %1 na počítači %2)").arg(other.holder.pid).arg(other.holder.host);

    {
        // The folder lock is held only within this block; the refusal comes before the splash, so
        // no view step is recorded.
        LockFile first;
        ASSERT_EQ(first.acquire(folderLockPath(t.ctx.home)).result, LockResult::Taken);
        EXPECT_EQ(run(), StartResult::Ended);
        ASSERT_EQ(t.dialogs->texts(), QStringList{folderRefusedText(t.ctx.home, other)});
        EXPECT_EQ(t.dialogs->shown[0].text, QStringLiteral("Program ORVA-CZ již běží ") + holder + QStringLiteral(" a používá složku ")
                                                + t.ctx.home + QStringLiteral(".\rDruhý program ORVA-CZ nad stejnou složkou spustit nelze."));
        EXPECT_TRUE(view.steps.isEmpty());
    }
    {
        t.dialogs->shown.clear();
        // The device lock is refused after the splash has shown, so the splash is recorded once
        // and then closed.
        DeviceLock first;
        ASSERT_EQ(first.acquire(pty.path).result, LockResult::Taken);
        EXPECT_EQ(run(), StartResult::Ended);
        ASSERT_EQ(t.dialogs->texts(), QStringList{deviceRefusedText(1, pty.path, other)});
        EXPECT_EQ(t.dialogs->shown[0].text, QStringLiteral("Sériový port Com 1 (") + pty.path
                                                + QStringLiteral(") již používá jiný program ORVA-CZ ") + holder
                                                + QStringLiteral(".\rJeden automat může řídit jen jeden program."));
        EXPECT_EQ(view.steps, QStringList{"splash"}) << "the main window never shows";
        EXPECT_GE(t.dialogs->splashClosed, 1);
    }
    // Neither refusal reached a link check or the menus, sent a byte, changed AUTOMAT.CFG or made
    // a result folder.
    EXPECT_EQ(linkChecks, 0);
    EXPECT_TRUE(menuModes.empty());
    EXPECT_TRUE(pty.sent().isEmpty());
    EXPECT_EQ(fileBytes(cfgPath), stored);
    EXPECT_FALSE(QFileInfo::exists(t.ctx.path(QStringLiteral("EP")))) << "no result folders made";

    // Both free again: this program starts and holds them.
    t.dialogs->shown.clear();
    // Both locks were released at the end of their blocks; this run takes them, so fresh
    // acquisitions now get InUse.
    ASSERT_EQ(run(), StartResult::Running);
    EXPECT_TRUE(t.dialogs->shown.empty());
    EXPECT_EQ(LockFile().acquire(folderLockPath(t.ctx.home)).result, LockResult::InUse);
    EXPECT_EQ(DeviceLock().acquire(pty.path).result, LockResult::InUse);
}

// A lock left by a program that ended (killed, or the computer switched off) is taken over: a
// line in the status bar says whose, no box stops the start.
TEST_F(StartupTest, AFolderLockLeftByAProgramThatEndedIsTakenOverWithANote)
{
    storeConfig(t, [](AutomatConfig &cfg) { cfg.portNumber = 0; });
    // A lock file that names a process which has ended, written where the folder lock lives.
    const qint64 gone = goneProcess();
    const QByteArray left = qtLockFileOf(gone);
    ASSERT_FALSE(left.isEmpty());
    ASSERT_TRUE(writeFileAtomically(folderLockPath(t.ctx.home), left));
    ASSERT_EQ(run(), StartResult::Running);
    // The takeover is noted in the status bar with that process's PID and this host, and no box is
    // shown.
    EXPECT_EQ(t.status->statusText(), folderTakenOverText(t.ctx.home, {gone, QSysInfo::machineHostName()}));
    EXPECT_TRUE(t.status->statusText().contains(QStringLiteral("PID %1").arg(gone)));
    EXPECT_TRUE(t.dialogs->shown.empty());
}
