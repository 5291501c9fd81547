// The mechanics service against the in-process automaton: the service-menu items that send one
// command, the service window and the planchet move, as the automaton receives them.
#include "AppTestSupport.h"
#include "PlanchetMoveDialog.h"
#include "ServiceItems.h"
#include "ServiceWindow.h"
#include "SimSupport.h"
#include <QFile>
#include <QListWidget>
#include "TextCodec.h"
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

// Each test gets the application object, an in-process automaton attached to the context's port,
// and a 16-place changer; the password set here is one that leaves the service items 2, 3 and 8 to
// 10 locked, as ServiceWindowFollowsTheServiceModeAndThePassword checks.
class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        // attachSimulator returns a reference owned elsewhere; the fixture keeps only a pointer to
        // it, used by commands() and by the tests to add faults and clear the record.
        sim = &attachSimulator(t);
        t.ctx.state.cfg.changerCapacity = 16;
        t.ctx.state.cfg.servicePassword = "abcde";   // not the password of this computer
    }
    // Command frames the automaton received, link tests left out.
    std::vector<QByteArray> commands() const { return sim->automaton().commands(); }
    // Answers every question with 'answer' and remembers what was asked.
    AskValue answering(const QString &answer)
    {
        // The recorded line puts the lambda's second argument first, then the first and the third,
        // joined by " | ", which is the order the expected strings in
        // ItemsSendTheirCommandAndKeepTheValueTheyAskedFor follow.
        return [this, answer](const QString &prompt, const QString &title, const QString &def) {
            asked << title + " | " + prompt + " | " + def;
            return answer;
        };
    }

    TestContext t;
    sim::SimPort *sim = nullptr;
    QStringList asked;
};

TEST_F(ServiceTest, ItemsSendTheirCommandAndKeepTheValueTheyAskedFor)
{
    AppState &s = t.ctx.state;
    s.cfg.scintillationHv = 800;
    s.cfg.proportionalHv = 1650;
    s.cfg.serviceMeasureTime = 10;
    s.guardHvSet = 900;

    // The answer 20000 is not kept: the measuring time becomes 16382, and the frame below carries
    // it as high byte 0x3F and low byte 0xFE (0x3F * 256 + 0xFE = 16382).
    runServiceCommand(t.ctx, ServiceEntry::MeasureTime, answering("20000"));
    EXPECT_EQ(s.cfg.serviceMeasureTime, 16382);
    EXPECT_EQ(s.measureTime, 16382);
    // Both voltages are sent, and mainHv follows the last one set: the proportional 1700 (6 * 256
    // + 164) replaces the scintillation 1500 (5 * 256 + 220) in mainHv and mainHvSet.
    runServiceCommand(t.ctx, ServiceEntry::ScintillationHv, answering("1500"));
    runServiceCommand(t.ctx, ServiceEntry::ProportionalHv, answering("1700"));
    EXPECT_EQ(s.cfg.proportionalHv, 1700);
    EXPECT_EQ(s.cfg.scintillationHv, 1500);
    EXPECT_EQ(s.cfg.mainHv, 1700);
    EXPECT_EQ(s.mainHvSet, 1700);
    runServiceCommand(t.ctx, ServiceEntry::GuardHv, answering("950"));
    EXPECT_EQ(s.cfg.guardHv, 950);
    EXPECT_EQ(s.guardHvSet, 950);
    runServiceCommand(t.ctx, ServiceEntry::InitConveyor, {});

    // Each asked line shows the value before the change as its default (10, 800, 1650, 900);
    // InitConveyor asks nothing, so it adds no line here.
    EXPECT_EQ(asked, (QStringList{"čas měření [s] | Čas měření | 10",
                                  "Vysoké napětí [V] | VN hlavního SCINTI. detektoru | 800",
                                  "Vysoké napětí [V] | VN hlavního PROPOR. detektoru | 1650",
                                  "Vysoké napětí [V] | VN ACO-sondy | 900"}));
    EXPECT_EQ(commands(), (std::vector<QByteArray>{commandFrame(3, 0x3F, 0xFE), commandFrame(4, 5, 220), commandFrame(1, 6, 164),
                                                   commandFrame(2, 3, 182), commandFrame(112, 0, 0)}));
}

TEST_F(ServiceTest, AnAnswerWithoutAWholeNumberSendsNothing)
{
    t.ctx.state.cfg.proportionalHv = 1650;
    // None of these five answers is a whole number the item takes, so nothing reaches the
    // automaton and the stored 1650 stays.
    for (const char *answer : {"", "abc", "-5", "70000", "16 00"})
        runServiceCommand(t.ctx, ServiceEntry::ProportionalHv, answering(answer));
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(t.ctx.state.cfg.proportionalHv, 1650);
    EXPECT_EQ(t.dialogs->shown.size(), 4u);   // the empty answer is a cancel, not an error
}

TEST_F(ServiceTest, StartAndStopFromTheMenu)
{
    runServiceCommand(t.ctx, ServiceEntry::MeasureTime, answering("2"));
    runServiceCommand(t.ctx, ServiceEntry::Start, {});
    EXPECT_EQ(t.ctx.state.runState, RunState::Measuring);
    runServiceCommand(t.ctx, ServiceEntry::Stop, {});
    EXPECT_EQ(t.ctx.state.runState, RunState::Idle);
    // Start sends frame 5 after the measuring time frame (2 s); Stop is the single byte 6, not a
    // three-part command frame.
    EXPECT_EQ(commands(), (std::vector<QByteArray>{commandFrame(3, 0, 2), commandFrame(5, 0, 0), QByteArray(1, 6)}));
}

TEST_F(ServiceTest, ServiceWindowFollowsTheServiceModeAndThePassword)
{
    // The same checks run twice: once with this computer's password (every option opens) and once
    // with another one (options 2, 3 and 8 and above stay disabled).
    for (const bool password : {false, true}) {
        sim->automaton().clearRecord();
        t.ctx.state.cfg.servicePassword = password ? "KOPRA" : "abcde";
        ServiceWindow w(t.ctx);
        w.show();
        // Until the service mode is switched on, all 11 options, OK and Off are disabled and only
        // On is enabled.
        for (int i = 0; i < 11; ++i)
            EXPECT_FALSE(w.option(i)->isEnabled());
        EXPECT_TRUE(w.option(0)->isChecked());
        EXPECT_TRUE(w.onButton()->isEnabled());
        EXPECT_FALSE(w.offButton()->isEnabled());
        EXPECT_FALSE(w.okButton()->isEnabled());

        // Switching the mode on sends frame 125, and from then on the window cannot be closed,
        // neither by Close nor by Esc.
        w.onButton()->click();
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(w.option(i)->isEnabled(), password || !(i == 2 || i == 3 || i >= 8)) << i;
        EXPECT_FALSE(w.onButton()->isEnabled());
        EXPECT_FALSE(w.closeButton()->isEnabled());
        w.reject();   // Esc: the window stays while the service mode is on
        EXPECT_TRUE(w.isVisible());

        w.option(6)->setChecked(true);
        w.okButton()->click();
        EXPECT_EQ(t.status->statusText(), "Čelisti otevřít (1) [00000000]");
        // Option 9 sends frame 124 only when the password matches; otherwise OK sends nothing for
        // it, so the expected list is one frame shorter.
        w.option(9)->setChecked(true);   // "kolotoč"
        w.okButton()->click();
        w.offButton()->click();
        EXPECT_TRUE(w.closeButton()->isEnabled());
        const std::vector<QByteArray> expected =
            password ? std::vector<QByteArray>{commandFrame(125, 0, 0), commandFrame(121, 0, 0), commandFrame(124, 0, 0), commandFrame(126, 0, 0)}
                     : std::vector<QByteArray>{commandFrame(125, 0, 0), commandFrame(121, 0, 0), commandFrame(126, 0, 0)};
        EXPECT_EQ(commands(), expected) << "password " << password;
        // Closing the window after the mode is off returns a measuring state to Idle.
        t.ctx.state.runState = RunState::Measuring;
        w.closeButton()->click();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(t.ctx.state.runState, RunState::Idle);
    }
}

TEST_F(ServiceTest, WithoutALinkTheServiceModeStaysOff)
{
    // A default-constructed fault makes the automaton answer nothing, so On fails, linkUp stays 0
    // and the window stays closable with OK disabled.
    sim->automaton().addFault(sim::Fault{});   // silent to everything
    ServiceWindow w(t.ctx);
    w.onButton()->click();
    EXPECT_EQ(t.ctx.state.linkUp, 0);
    EXPECT_TRUE(w.onButton()->isEnabled());
    EXPECT_FALSE(w.okButton()->isEnabled());
    EXPECT_TRUE(w.closeButton()->isEnabled());
}

TEST_F(ServiceTest, ChamberAndPlanchetMove)
{
    t.ctx.state.cfg.fillingTime = 5;
    ServiceWindow w(t.ctx);
    // A request the automaton does not confirm says so, in the status and the log alike.
    w.evacuateButton()->click();
    // Evacuation gets no confirmation; the status says so, and the log records the frame sent
    // without the text for a missing answer.
    EXPECT_EQ(t.status->statusText(), "Vyčerpání komory: požadavek odeslán, automat jej nepotvrzuje.");
    QFile log(t.ctx.path("KOMAUTO.KOM"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = fromCp1250(log.readAll());
    EXPECT_TRUE(logged.startsWith("PC -> AUTOMAT :85 ")) << logged.toStdString();
    EXPECT_FALSE(logged.contains("Nepřišla odpověď")) << logged.toStdString();
    const double before = t.clock->seconds;
    w.fillButton()->click();
    // The fake clock must move past the 5-s fillingTime, which shows that the filling waits out
    // its time instead of returning at once.
    EXPECT_GT(t.clock->seconds - before, 5.0);   // the filling is counted down
    EXPECT_EQ(t.status->statusText(), "komora napuštěna");

    t.ctx.state.cfg.changerCapacity = 32;
    PlanchetMoveDialog d(t.ctx);
    // Capacity 32 gives 33 rows: row 0 and the planchets 1 to 32, with row 0 selected at first.
    ASSERT_EQ(d.list()->count(), 33);
    EXPECT_EQ(d.list()->item(32)->text(), "32");
    EXPECT_EQ(d.list()->currentRow(), 0);
    d.list()->setCurrentRow(5);
    d.okButton()->click();
    d.list()->setCurrentRow(0);
    d.okButton()->click();
    // Row 5 sends 113 with position 5; row 0 sends 113 with position 0 and leaves currentPlanchet
    // at 0.
    EXPECT_EQ(commands(), (std::vector<QByteArray>{commandFrame(113, 5, 0), commandFrame(113, 0, 0)}));
    EXPECT_EQ(t.ctx.state.currentPlanchet, 0);
}

// After a stop, a mechanics fault or a missing answer the next item is sent as if nothing had
// happened (it used to send one link byte and give up silently), or says why it could not be.
TEST_F(ServiceTest, AnItemAfterAFaultStartsAfreshOrSaysWhyNot)
{
    AppState &s = t.ctx.state;
    // This mechanics fault fires once, so only the first InitConveyor ends in the Stopped state;
    // the next item must still send its own frame and return an empty text.
    sim->automaton().addFault(*sim::Fault::parse(QStringLiteral("mechanics 0x50 x1")));
    runServiceCommand(t.ctx, ServiceEntry::InitConveyor, {});
    ASSERT_EQ(s.runState, RunState::Stopped);
    sim->automaton().clearRecord();
    EXPECT_EQ(runServiceCommand(t.ctx, ServiceEntry::ProportionalHv, answering("1700")), QString());
    EXPECT_EQ(commands(), std::vector<QByteArray>{commandFrame(1, 6, 164)});

    sim->automaton().addFault(*sim::Fault::parse(QStringLiteral("silent 112")));
    // A silent answer to frame 112 is reported as the returned text, and the run state stays
    // Stopped instead of being reset.
    EXPECT_EQ(runServiceCommand(t.ctx, ServiceEntry::InitConveyor, {}),
              QStringLiteral("Nepřišla žádná odpověď na příkaz č.:8"));
    EXPECT_EQ(s.runState, RunState::Stopped);
    sim->automaton().clearFaults();
    sim->automaton().clearRecord();
    EXPECT_EQ(runServiceCommand(t.ctx, ServiceEntry::MeasureTime, answering("5")), QString());
    EXPECT_EQ(commands(), std::vector<QByteArray>{commandFrame(3, 0, 5)});

    // The service window and the planchet move likewise.
    s.runState = RunState::Stopped;
    // runState is set to Stopped before each of the next two steps, so both the window's On button
    // and movePlanchet are checked starting from a stopped series.
    ServiceWindow w(t.ctx);
    w.onButton()->click();
    EXPECT_TRUE(w.offButton()->isEnabled());
    s.runState = RunState::Stopped;
    sim->automaton().clearRecord();
    movePlanchet(t.ctx, 4);
    EXPECT_EQ(commands(), std::vector<QByteArray>{commandFrame(113, 4, 0)});
}

} // namespace
