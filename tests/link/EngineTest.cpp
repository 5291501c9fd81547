// The command engine, the link test, the short cycles and the stop against a scripted far end on
// the fake clock: the conversation, the state left behind, the texts shown and the log.
#include "DataBlock.h"
#include "Bytes.h"
#include "CountStep.h"
#include "Link.h"
#include "Numbers.h"
#include "ScriptPort.h"
#include "TextCodec.h"
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

// Fixture for the engine tests: a ScriptPort on the fake clock is moved into the context as its
// port, and the configuration gives port 1, a scintillation detector, 256 channels and method
// Alpha4. Each frame the engine writes goes first to the test's script; only if the script is
// empty or returns false does the default automaton below answer it.
class LinkTest : public ::testing::Test {
protected:
    LinkTest()
    {
        // The context owns the port through the unique_ptr; the raw pointer kept in port stays
        // valid only while t lives, which is the fixture's whole lifetime.
        auto p = std::make_unique<ScriptPort>(*t.clock);
        port = p.get();
        t.ctx.port = std::move(p);
        AutomatConfig &c = t.ctx.state.cfg;
        c.portNumber = 1;
        c.detector = DetectorScintillation;
        c.adcChannels = 256;
        c.currentMethod = MethodAlpha4;
        // Tests change behaviour only by setting script, so the default answers below apply to
        // every frame a test does not take over.
        port->onWrite = [this](const QByteArray &f) {
            if (script && script(f))
                return;
            automat(f);
        };
    }

    // A well-behaved automaton: echoes the probe, acknowledges, counts, sends its block and
    // reports a ready mechanics.
    void automat(const QByteArray &f)
    {
        // The first byte is read as unsigned so that codes above 127, such as 112 to 124, compare
        // as positive numbers.
        const int b = uint8_t(f[0]);
        // Single-byte frames (the probe and the stop) are echoed unchanged after 20 ms; every
        // longer frame is switched on its first byte.
        if (f.size() == 1) {
            port->sendAfter(0.02, f);   // probe 85 and stop 6 come back
            return;
        }
        // Codes 1 to 4 and every code not listed get only their echo; 112, 113 and 114 to 124 also
        // get statusByte afterwards, 2 s or 1 s later.
        switch (b) {
        case 1: case 2: case 3: case 4: port->sendAfter(0.02, B({b})); break;
        case 5:
            port->sendAfter(0.02, B({5}));
            // The end byte 15 comes countSeconds plus 0.1 s after the start is written, e.g. 3.1 s
            // when countSeconds is 3; setting countSeconds to 1e9 keeps it from ever arriving
            // within a test.
            port->sendAfter(countSeconds + 0.1, B({15}));
            break;
        // A transfer is answered with the whole of block in one piece after 50 ms.
        case 7: port->sendAfter(0.05, block); break;
        case 112: port->sendAfter(0.02, B({112})); port->sendAfter(2, B({statusByte})); break;
        case 113: port->sendAfter(0.02, B({113})); port->sendAfter(2, B({statusByte})); break;
        default:
            port->sendAfter(0.02, B({b}));
            if (b >= 114 && b <= 124)
                port->sendAfter(1, B({statusByte}));
        }
    }

    // Texts of every message box the engine showed, in order.
    QStringList boxes() const { return t.dialogs->texts(); }
    // True if the text appeared in the status bar at any point, not only as the last one.
    bool statusSeen(const QString &text) const { return t.status->texts.contains(text); }
    AppState &st() { return t.ctx.state; }

    TestContext t;
    ScriptPort *port = nullptr;
    // Set by a test to take over frames; it may schedule its own answers on port before returning
    // true.
    std::function<bool(const QByteArray &)> script;   // true: handled, no default answer
    // Seconds between the start acknowledgement and the end byte 15.
    double countSeconds = 1;
    // Mechanics status sent after the service and mechanics commands; 0 is what the tests treat as
    // ready.
    int statusByte = 0;
    // A 1036-byte zero block, the size the transfer tests expect in receiveBuffer; tests may set
    // single bytes in it before the transfer.
    QByteArray block = QByteArray(1036, 0);
};

// Strips the trailing date and time of a log line: "PC -> AUTOMAT :3 2 88 " stays.
QString body(const QString &line)
{
    // Finds the first " dd-dd-dddd " with its surrounding spaces; everything before it is kept, so
    // the trailing space after the last logged byte stays in the result. A line with no such date
    // is returned whole.
    const int date = int(line.indexOf(QRegularExpression(QStringLiteral(" \\d\\d-\\d\\d-\\d{4} "))));
    return date < 0 ? line : line.left(date);
}

// Returns an empty list when the file cannot be opened, so a missing log compares equal to an
// empty expectation.
QStringList readLog(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    // The log is decoded as CP1250 and split on CRLF; SkipEmptyParts drops the empty piece after
    // the final line ending.
    for (const QString &l : fromCp1250(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        out << body(l);
    return out;
}

} // namespace

// The script swallows the first two probes (++probes gives 1 and 2, both below 3), so only the
// third probe reaches the default echo, and the status bar shows one numbered text per attempt
// before the answer.
TEST_F(LinkTest, LinkCheckCountsAttemptsUntilTheEchoComes)
{
    int probes = 0;
    // Returning true without sending anything is how a script makes the automaton silent.
    script = [&](const QByteArray &f) { return f == B({85}) && ++probes < 3; };   // silent twice
    EXPECT_TRUE(LinkCheck(t.ctx));
    EXPECT_EQ(t.status->texts, (QStringList{"Kontrola komunikace (1)", "Kontrola komunikace (2)",
                                            "Kontrola komunikace (3)", "Přišla odpověď."}));
    EXPECT_TRUE(st().linkUp);
    EXPECT_TRUE(port->isOpen());   // left open for the command
}

// Every frame comes back doubled, e.g. 85 85 for the probe, which the link test must not take as
// an echo; after four such attempts it fails and a Measuring run drops to Idle.
TEST_F(LinkTest, LinkCheckRejectsADoubleEchoAndGivesUpAfterFour)
{
    script = [&](const QByteArray &f) {
        port->sendAfter(0.02, f + f);
        return true;
    };
    st().runState = RunState::Measuring;
    EXPECT_FALSE(LinkCheck(t.ctx));
    EXPECT_EQ(port->written.size(), 4u);
    EXPECT_EQ(t.status->statusText(), QStringLiteral("Nepřišla odpověď !"));
    EXPECT_FALSE(st().linkUp);
    EXPECT_EQ(st().runState, RunState::Idle);
}

// The clock starts 5 ms before 86400, so the wait crosses midnight where the time of day wraps to
// 0; the poll count bounds the test so a wait that never ends is caught as a failure, not a hang.
TEST_F(LinkTest, LinkCheckAtMidnightEndsTheWaitInsteadOfHanging)
{
    t.clock->seconds = 86399.995;
    script = [](const QByteArray &) { return true; };
    const long before = t.pump->polls;
    EXPECT_FALSE(LinkCheck(t.ctx));
    EXPECT_LT(t.pump->polls - before, 500);   // four silent attempts of about one second each
}

// 600 is split into a high and a low byte: 2 * 256 + 88 = 600, so the frame is code 3, then 2,
// then 88. The port is closed again once the command has finished, and the log holds the frame
// sent and the one-byte echo.
TEST_F(LinkTest, SetTimeSendsSplitValueAndLogsBothWays)
{
    st().measureTime = 600;
    AutomatCommandValue(t.ctx, CommandCode::MeasureTime, 600);
    EXPECT_EQ(port->commands(), (std::vector<QByteArray>{B({3, 2, 88})}));
    EXPECT_EQ(t.status->statusText(), QStringLiteral("Čas nastaven."));
    EXPECT_TRUE(statusSeen(QStringLiteral("Nastavení času měření t=600 [s] (1)")));
    EXPECT_FALSE(port->isOpen());
    EXPECT_EQ(readLog(t.ctx.path("KOMAUTO.KOM")), (QStringList{"PC -> AUTOMAT :3 2 88 ", "AUTOMAT -> PC :3 "}));
}

// With a result file set, the log takes its base name with the extension KOM in the same folder,
// and the default KOMAUTO.KOM is not created.
TEST_F(LinkTest, LogGoesBesideTheResultFile)
{
    st().resultFilePath = t.ctx.path(QStringLiteral("12031015.BET"));
    AutomatCommand(t.ctx, CommandCode::GuardHv, 3, 32);
    EXPECT_EQ(readLog(t.ctx.path("12031015.KOM")).size(), 2);
    EXPECT_FALSE(QFile::exists(t.ctx.path("KOMAUTO.KOM")));
}

// Every command frame is answered with byte 2 instead of its own code; the probes still get the
// default echo, so only the command fails, five times in all.
TEST_F(LinkTest, WrongAnswerFiveTimesIsAFailureWithBoxAndRowText)
{
    script = [&](const QByteArray &f) {
        if (f.size() == 3)
            port->sendAfter(0.02, B({2}));
        return f.size() == 3;
    };
    st().cfg.currentMethod = MethodAlpha5;
    const CommandOutcome out = AutomatCommand(t.ctx, CommandCode::MainHvProportional, 4, 226);
    EXPECT_EQ(out.result, CommandResult::Failed);
    EXPECT_EQ(port->commands().size(), 5u);
    // Either decimal separator is accepted, since the voltage text depends on the locale the test
    // runs in.
    EXPECT_TRUE(statusSeen(QStringLiteral("Nastavení VN na hlavním PROPOR. detektoru U=0,0 [V] (5)"))
                || statusSeen(QStringLiteral("Nastavení VN na hlavním PROPOR. detektoru U=0.0 [V] (5)")));
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Nastala chyba v proceduře komunikace s automatem ORVA !\r")});
    EXPECT_EQ(t.dialogs->shown[0].title, QStringLiteral("ORVA"));
    // The text is the run's to note in the row it measures; the engine touches no table.
    EXPECT_EQ(out.failureText, QStringLiteral("PC-ORVA (komunikace - příkaz č.:1)"));
    EXPECT_TRUE(t.status->noLinkVisible);
    EXPECT_FALSE(port->isOpen());
}

// Probes are echoed but command frames get no answer; after three silent attempts the result is
// NoAnswer, a Measuring run becomes Stopped, and no box is shown.
TEST_F(LinkTest, SilenceToACommandStopsTheRunAfterThreeAttemptsWithoutBox)
{
    script = [](const QByteArray &f) { return f.size() == 3; };
    st().runState = RunState::Measuring;
    EXPECT_EQ(AutomatCommand(t.ctx, CommandCode::MeasureTime, 0, 10).result, CommandResult::NoAnswer);
    EXPECT_EQ(port->commands().size(), 3u);
    EXPECT_EQ(t.status->texts.count(QStringLiteral("Nepřišla žádná odpověď !")), 3);
    EXPECT_EQ(st().runState, RunState::Stopped);
    EXPECT_FALSE(st().linkUp);
    EXPECT_TRUE(boxes().isEmpty());
}

// With every frame unanswered the link test fails first, so no command frame is written at all and
// the result is NoLink.
TEST_F(LinkTest, DeadLineAtTheLinkTestStopsTheRun)
{
    script = [](const QByteArray &) { return true; };
    st().runState = RunState::Measuring;
    EXPECT_EQ(AutomatCommand(t.ctx, CommandCode::MeasureTime, 0, 10).result, CommandResult::NoLink);
    EXPECT_TRUE(port->commands().empty());
    EXPECT_FALSE(st().linkUp);
    EXPECT_EQ(st().runState, RunState::Stopped);   // the run must not go on to record counts
    EXPECT_TRUE(t.status->noLinkVisible);
}

// Each row runs in a fresh context so that detector, run state and dialogs from one row cannot
// leak into the next; the far end echoes probes and answers every command with the row's two
// bytes.
TEST_F(LinkTest, StartAnswersTable)
{
    struct Row {
        int code;
        QByteArray answer;
        int detectorBefore;
        // Run state is held as an int here and compared after casting the engine's value.
        int runState, detectorAfter;
        CommandResult result;
        const char *box;
        const char *status;
    } rows[] = {
        {5, B({5, 5}), 1, 2, 1, CommandResult::Stopped, "Je otevřené víko, měření nebylo nastartováno!", nullptr},
        {55, B({5, 5}), 1, 2, 1, CommandResult::Stopped, "", "Je otevřené víko, měření nebylo nastartováno!"},
        {5, B({5, 2}), 1, 2, 2, CommandResult::Stopped, "Byl změněn detektor, start musí být opakován.", nullptr},
        {5, B({5, 3}), 1, 2, 1, CommandResult::Stopped, "Byl odebrán detektor, měření bude ukončeno.", nullptr},
        {5, B({5, 4}), 1, 0, 0, CommandResult::Refused, "",
         "Byl změněn detektor na polovodičový, start nebyl proveden z důvodu nevyčerpání komory."},
    };
    for (const Row &r : rows) {
        TestContext fresh;
        SCOPED_TRACE(testing::Message() << "code " << r.code << " answer " << r.answer.toHex().constData());
        auto p = std::make_unique<ScriptPort>(*fresh.clock);
        ScriptPort *sp = p.get();
        fresh.ctx.port = std::move(p);
        fresh.ctx.state.cfg.portNumber = 1;
        fresh.ctx.state.cfg.detector = int16_t(r.detectorBefore);
        const QByteArray answer = r.answer;
        // The lambda captures answer and sp by reference; both live until the end of this loop
        // iteration, which outlasts the command.
        sp->onWrite = [&](const QByteArray &f) { sp->sendAfter(0.02, f.size() == 1 ? f : answer); };
        EXPECT_EQ(AutomatCommand(fresh.ctx, CommandCode(r.code)).result, r.result);
        EXPECT_EQ(int(fresh.ctx.state.runState), r.runState);
        EXPECT_EQ(fresh.ctx.state.cfg.detector, r.detectorAfter);
        EXPECT_EQ(fresh.dialogs->texts().join(u'|'), QString::fromUtf8(r.box));
        if (r.status) {
            EXPECT_EQ(fresh.status->statusText(), QString::fromUtf8(r.status));
        }
        EXPECT_TRUE(fresh.ctx.state.linkUp);
        EXPECT_FALSE(sp->isOpen());
        // Exactly one command frame goes out for each row, so none of these answers makes the
        // engine resend the start.
        EXPECT_EQ(sp->commands().size(), 1u);
    }
}

// Every start frame is answered with 5 1 while probes still get the default echo; the start is
// sent four times before the engine gives up with the start failure text and the error box.
TEST_F(LinkTest, StartAnsweredWithTheSameDetectorIsResentThenFails)
{
    script = [&](const QByteArray &f) {
        if (f.size() == 3)
            port->sendAfter(0.02, B({5, 1}));
        return f.size() == 3;
    };
    EXPECT_EQ(AutomatCommand(t.ctx, CommandCode::Start).failureText, QStringLiteral("PC-ORVA (start)"));
    EXPECT_EQ(port->commands().size(), 4u);
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Nastala chyba v proceduře komunikace s automatem ORVA !\r")});
}

// With countSeconds equal to measureTime the end byte 15 arrives on time; the countdown shows 3 s
// and later 1 s, and the log holds the start frame, its echo and the end byte.
TEST_F(LinkTest, MeasurementEndsNormallyAndCountsDown)
{
    st().measureTime = 3;
    st().repeatIndex = 2;
    st().currentPlanchet = 7;
    countSeconds = 3;
    EXPECT_EQ(AutomatCommand(t.ctx, CommandCode::Start).result, CommandResult::Done);
    EXPECT_EQ(st().runState, RunState::Idle);
    EXPECT_EQ(t.status->statusText(), QStringLiteral("Měření bylo úspěšně ukončeno..."));
    EXPECT_TRUE(statusSeen(QStringLiteral("Probíhá měření, zbývající čas:3 s    Opakované měření č.:2   Miska č.7")));
    EXPECT_TRUE(statusSeen(QStringLiteral("Probíhá měření, zbývající čas:1 s    Opakované měření č.:2   Miska č.7")));
    EXPECT_EQ(readLog(t.ctx.path("KOMAUTO.KOM")),
              (QStringList{"PC -> AUTOMAT :5 0 0 ", "AUTOMAT -> PC :5 ", "AUTOMAT -> PC :15 "}));
    EXPECT_FALSE(port->isOpen());
}

// Any end byte other than 15 stops the run with a warning box; only 14 is followed by a stop frame
// 6, while the unknown byte 99 is not.
TEST_F(LinkTest, EndBytesOtherThanFifteen)
{
    struct Row {
        int byte;
        const char *box;
        bool stopSent;
    } rows[] = {{14, "Měření bylo přerušeno ...,", true}, {99, "Měření bylo přerušeno, neznámý stav automatu !", false}};
    for (const Row &r : rows) {
        TestContext fresh;
        auto p = std::make_unique<ScriptPort>(*fresh.clock);
        ScriptPort *sp = p.get();
        fresh.ctx.port = std::move(p);
        fresh.ctx.state.cfg.portNumber = 1;
        fresh.ctx.state.measureTime = 2;
        // r is captured by reference and stays valid for the whole iteration in which the command
        // runs.
        sp->onWrite = [&](const QByteArray &f) {
            if (f.size() == 1) {
                sp->sendAfter(0.02, f);
            } else {
                sp->sendAfter(0.02, B({5}));
                sp->sendAfter(1, B({r.byte}));
            }
        };
        AutomatCommand(fresh.ctx, CommandCode::Start);
        EXPECT_EQ(fresh.ctx.state.runState, RunState::Stopped);
        EXPECT_EQ(fresh.dialogs->texts(), QStringList{QString::fromUtf8(r.box)});
        EXPECT_EQ(fresh.dialogs->shown[0].title, QStringLiteral("Pozor..."));
        EXPECT_EQ(sp->written.back() == B({6}), r.stopSent) << r.byte;
    }
}

// No end byte arrives, so the PC ends the count itself 60 s past the measuring time: measureTime
// goes from 10 to 10 + 60 = 70 and a stop frame 6 is sent.
TEST_F(LinkTest, MissingEndByteIsEndedFromThePcSixtySecondsLate)
{
    st().measureTime = 10;
    st().runState = RunState::Measuring;
    countSeconds = 1e9;
    EXPECT_EQ(AutomatCommand(t.ctx, CommandCode::Start).result, CommandResult::EndedFromPc);
    EXPECT_EQ(st().runState, RunState::EndedFromPc);
    EXPECT_TRUE(statusSeen(QStringLiteral("Měření bylo ukončeno z PC.")));
    EXPECT_EQ(st().measureTime, 70);
    EXPECT_EQ(port->commands().back(), B({6}));   // the stop went out
}

// The count starts at 86395 s and runs 70 s, so the clock ends near 86395 + 70 - 86400 = 65, below
// 80; the remaining-time countdown must still reach 0 across the wrap.
TEST_F(LinkTest, MeasurementAcrossMidnightKeepsCountingDown)
{
    t.clock->seconds = 86400 - 5;
    st().measureTime = 10;
    countSeconds = 1e9;   // no end byte: ends 60 s late, measured across midnight
    AutomatCommand(t.ctx, CommandCode::Start);
    EXPECT_EQ(st().runState, RunState::EndedFromPc);
    EXPECT_EQ(st().measureTime, 70);
    EXPECT_TRUE(statusSeen(QStringLiteral("Probíhá měření, zbývající čas:0 s    Opakované měření č.:0   Miska č.0")));
    EXPECT_LT(t.clock->seconds, 80);
}

// On the 2000th poll the wall clock jumps forward an hour; the count still lasts until the end
// byte, so measureTime stays 100 and no stop frame is sent.
TEST_F(LinkTest, ACountOverADaylightSavingChangeEndsByItsEndByte)
{
    st().measureTime = 100;
    countSeconds = 100;
    int polls = 0;
    t.pump->onPoll = [&] {
        if (++polls == 2000)
            t.clock->seconds += 3600;   // the wall clock springs forward 20 s into the count
    };
    AutomatCommand(t.ctx, CommandCode::Start);
    EXPECT_EQ(st().runState, RunState::Idle);
    EXPECT_EQ(st().measureTime, 100);
    EXPECT_EQ(t.status->statusText(), QStringLiteral("Měření bylo úspěšně ukončeno..."));
    EXPECT_EQ(port->commands().back(), B({5, 0, 0}));   // no stop sent
}

// Setting the run state to Stopped from a poll stands in for the user's STOP; the engine sends
// frame 6, keeps about 20 s as the measured time and leaves the port open.
TEST_F(LinkTest, UserStopDuringTheMeasurement)
{
    st().measureTime = 100;
    countSeconds = 100;
    int polls = 0;
    t.pump->onPoll = [&] {
        if (++polls == 2000)   // 20 s into the count
            st().runState = RunState::Stopped;
    };
    EXPECT_EQ(AutomatCommand(t.ctx, CommandCode::Start).result, CommandResult::Stopped);
    EXPECT_EQ(st().runState, RunState::Stopped);
    EXPECT_EQ(t.status->statusText(), QStringLiteral("Měření bylo ukončeno příkazem STOP !"));
    EXPECT_NEAR(st().measureTime, 20, 1);
    EXPECT_EQ(port->commands().back(), B({6}));
    EXPECT_TRUE(port->isOpen());   // a stop leaves the port open
}

// The first transfer delivers only 1000 of the 1036 bytes; the engine waits 3 s after the last
// byte, runs the link test and fetches again, so the gap between the two transfers is about 0.5 +
// 3 + 0.05 s.
TEST_F(LinkTest, StalledBlockTimesOutAfterThreeSecondsAndIsFetchedAgain)
{
    int transfers = 0;
    double firstByteAt = 0, retryAt = 0;
    script = [&](const QByteArray &f) {
        if (f != B({7, 0, 0}))
            return false;
        if (++transfers == 1) {
            firstByteAt = t.clock->seconds;
            // 1000 bytes is short of the 1036 the engine waits for, so this answer never completes
            // on its own.
            port->sendAfter(0.5, QByteArray(1000, 1));
        } else {
            retryAt = t.clock->seconds;
            port->sendAfter(0.5, block);
        }
        return true;
    };
    const CommandOutcome out = AutomatCommand(t.ctx, CommandCode::Transfer);
    EXPECT_EQ(out.result, CommandResult::Done);
    EXPECT_EQ(out.answer, block);
    EXPECT_EQ(transfers, 2);
    EXPECT_NEAR(retryAt - firstByteAt, 0.5 + 3 + 0.05, 0.2);   // 3 s after the last byte, then the link test
    EXPECT_TRUE(statusSeen(QStringLiteral("Nepřišla žádná odpověď !")));
    EXPECT_EQ(st().receiveBuffer.size(), 1036);
    EXPECT_EQ(t.status->progressMax, 1036);
    EXPECT_FALSE(t.status->progressVisible);
    EXPECT_TRUE(st().linkUp);
    const QStringList log = readLog(t.ctx.path("KOMAUTO.KOM"));
    ASSERT_EQ(log.size(), 3);   // frame, frame again, the block
    // The block's log line is shortened with " ... " rather than listing every byte.
    EXPECT_TRUE(log[2].contains(QStringLiteral(" ... ")));
}

// A byte more in front of a 256-channel block ends the wait like the block itself (it used to
// cost a three-second time-out and a second transfer); the decoder keeps the last 1036 bytes.
TEST_F(LinkTest, StrayByteBeforeTheBlockIsTakenWithIt)
{
    // The first transfer answers with one extra byte in front of the block, 1037 bytes in all; it
    // is accepted at once, so a single transfer happens and the decoder still parses the answer.
    int transfers = 0;
    script = [&](const QByteArray &f) {
        if (f != B({7, 0, 0}))
            return false;
        port->sendAfter(0.05, ++transfers == 1 ? B({0}) + block : block);
        return true;
    };
    const CommandOutcome out = AutomatCommand(t.ctx, CommandCode::Transfer);
    EXPECT_EQ(transfers, 1);
    EXPECT_TRUE(out.done());
    EXPECT_EQ(out.answer, B({0}) + block);
    EXPECT_TRUE(ParseDataBlock(t.ctx, out.answer));
}

// Each command is echoed with its first byte, and 5 s later the row's mechanics status arrives.
// 0x00 leaves a Measuring run going; 0x40 also leaves it going but is reported as a mechanics
// fault; 0x50 stops the run with an error box and a stop frame.
TEST_F(LinkTest, MechanicsStatusAfterInitAndMove)
{
    struct Row {
        int code, p1, status;
        RunState runState;
        QStringList boxes;
        bool marked;
        const char *text;
    } rows[] = {
        {8, 0, 0x00, RunState::Measuring, {}, false, "Automat je připraven."},
        {9, 3, 0x40, RunState::Measuring, {}, true, "Miska č.3 najíždí do měřící polohy"},
        {9, 0, 0x50, RunState::Stopped,
         {QStringLiteral("Nastala chyba mechaniky :E2 miska neni v poloze,E4 nedostatečný tlak vzduchu,\r\r Měření bylo přerušeno ! ")},
         true, nullptr},
    };
    for (const Row &r : rows) {
        TestContext fresh;
        auto p = std::make_unique<ScriptPort>(*fresh.clock);
        ScriptPort *sp = p.get();
        fresh.ctx.port = std::move(p);
        fresh.ctx.state.cfg.portNumber = 1;
        fresh.ctx.state.cfg.currentMethod = MethodBeta7612;
        fresh.ctx.state.runState = RunState::Measuring;
        sp->onWrite = [&](const QByteArray &f) {
            // Probes are echoed whole; a command frame gets only its code byte back.
            sp->sendAfter(0.02, f.size() == 1 ? f : f.left(1));
            if (f.size() == 3)
                sp->sendAfter(5, B({r.status}));
        };
        const CommandOutcome out = AutomatCommand(fresh.ctx, CommandCode(r.code), r.p1);
        SCOPED_TRACE(r.code);
        EXPECT_EQ(fresh.ctx.state.runState, r.runState);
        EXPECT_EQ(fresh.dialogs->texts(), r.boxes);
        // The fault is reported for the run to mark its row; the engine marks nothing.
        EXPECT_EQ(out.mechanicsFault, r.marked ? std::optional<uint8_t>(uint8_t(r.status)) : std::nullopt);
        if (r.text) {
            EXPECT_TRUE(fresh.status->texts.contains(QString::fromUtf8(r.text)));
        }
        // Only the move command, code 9, records its parameter as the current planchet; after the
        // init command it stays 0.
        EXPECT_EQ(fresh.ctx.state.currentPlanchet, r.code == 9 ? r.p1 : 0);
        if (r.runState == RunState::Stopped) {
            EXPECT_EQ(sp->written.back(), B({6}));   // the run's count was stopped
        }
    }
}

// With a poll step of 0.5 s the six-minute wait takes few polls; the script acknowledges init with
// 112 but never sends the status byte, so the engine stops the run, shows the unknown-state box
// and logs the missing answer as the last line.
TEST_F(LinkTest, StatusByteThatNeverComesEndsAfterSixMinutes)
{
    t.pump->pollStep = 0.5;
    script = [&](const QByteArray &f) {
        if (f.size() != 3)
            return false;
        port->sendAfter(0.02, B({112}));
        return true;
    };
    AutomatCommand(t.ctx, CommandCode::InitMechanics);
    EXPECT_EQ(st().runState, RunState::Stopped);
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Nastala chyba AUTOMATU, neznámý stav ! ")});
    EXPECT_TRUE(statusSeen(QStringLiteral("Nepřišlo stavové slovo z automatu.")));
    EXPECT_EQ(readLog(t.ctx.path("KOMAUTO.KOM")).last(), QStringLiteral("AUTOMAT -> PC :Nepřišla odpověď na příkaz č.:8"));
}

// The status byte is shown in the status text as eight binary digits, so 0x02 becomes 00000010,
// after the attempt number.
TEST_F(LinkTest, ServiceMechanicsCommandShowsTheStatusBits)
{
    statusByte = 0x02;
    AutomatCommand(t.ctx, CommandCode::DrawerOut);
    EXPECT_EQ(t.status->statusText(), QStringLiteral("Šuple vysunout (1) [00000010]"));
    EXPECT_TRUE(st().linkUp);
}

// During a command the engine turns on the long timer, shows the battery icon when mains power is
// off, and locks the buttons once before unlocking them, in that order.
TEST_F(LinkTest, EngineLocksButtonsAndWatchesThePower)
{
    bool timerOn = false;
    int timerCalls = 0;
    t.ctx.services.setLongTimerEnabled = [&](bool on) {
        timerOn = on;
        ++timerCalls;
    };
    t.power->mains = false;
    AutomatCommand(t.ctx, CommandCode::GuardHv);
    EXPECT_TRUE(timerOn);
    EXPECT_GT(timerCalls, 0);
    EXPECT_TRUE(t.status->batteryVisible);
    EXPECT_EQ(t.hooks->locks, (std::vector<bool>{true, false}));
}

// Port 0 is demonstration mode: nothing is written to the port, the link stays down, yet both
// frames are still logged. The fabricated count is floor(6 * 0.5 + 1) = 4 per second, times the 5
// s measuring time = 20.
TEST_F(LinkTest, DemonstrationModeCountsOnTheClockAndFabricatesData)
{
    st().cfg.portNumber = 0;
    st().measureTime = 5;
    st().repeatIndex = 1;
    st().currentPlanchet = 2;
    EXPECT_EQ(AutomatCommand(t.ctx, CommandCode::Start).result, CommandResult::Demo);
    EXPECT_TRUE(statusSeen(QStringLiteral("DEMO - Probíhá měření, zbývající čas:5 s    Opakované měření č.:1   Miska č.2")));
    EXPECT_EQ(t.status->statusText(), QStringLiteral("Měření bylo ukončeno."));
    EXPECT_EQ(st().measureTime, 5);
    const CommandOutcome out = AutomatCommand(t.ctx, CommandCode::Transfer);
    EXPECT_FALSE(st().linkUp);
    EXPECT_TRUE(t.status->noLinkVisible);
    EXPECT_TRUE(out.answer.isEmpty());
    EXPECT_EQ(ParseDataBlock(t.ctx, out.answer, [] { return 0.5; }).value().impAco, 4 * 5);   // floor(6 * 0.5 + 1) * MeasureTime
    EXPECT_TRUE(port->written.empty());
    EXPECT_EQ(readLog(t.ctx.path("KOMAUTO.KOM")), (QStringList{"PC -> AUTOMAT :5 0 0 ", "PC -> AUTOMAT :7 0 0 "}));
}

// The first start is answered with 5 2, so the first call reports failure, stores detector 2 and
// switches the menu to mode 1; the second call gets the default answers and block byte 1 set to 2,
// succeeds, and leaves measureTime at 300.
TEST_F(LinkTest, DetectDetectorFollowsAChangedDetectorOnTheSecondCall)
{
    st().measureTime = 300;
    int starts = 0;
    block[1] = char(2);
    script = [&](const QByteArray &f) {
        if (f == B({5, 0, 0}) && ++starts == 1) {
            port->sendAfter(0.02, B({5, 2}));   // the automaton has a proportional detector
            return true;
        }
        return false;
    };
    int menuMode = -1;
    t.ctx.services.applyMenuState = [&](MenuMode m) { menuMode = int(m); };
    EXPECT_FALSE(DetectDetector(t.ctx));
    EXPECT_EQ(st().cfg.detector, 2);
    EXPECT_EQ(menuMode, 1);
    EXPECT_TRUE(DetectDetector(t.ctx));
    EXPECT_EQ(st().cfg.detector, 2);
    EXPECT_EQ(st().measureTime, 300);
}

// A short count sends the time 1 as 3 0 1, then the start and the transfer, in that order, with no
// box shown.
TEST_F(LinkTest, ShortCountConversation)
{
    st().requestedTime = 1;
    st().runState = RunState::Measuring;
    block[1035] = char(4);   // one second counted, in quarters
    EXPECT_TRUE(ShortCountMeasurement(t.ctx).counted());
    EXPECT_EQ(port->commands(), (std::vector<QByteArray>{B({3, 0, 1}), B({5, 0, 0}), B({7, 0, 0})}));
    EXPECT_EQ(st().measureTime, 0);
    EXPECT_TRUE(t.dialogs->shown.empty());
}

// With no answer the stop waits 3 s on the fake clock, then still sets Stopped, keeps the port
// open and logs only the stop frame.
TEST_F(LinkTest, StopWithoutAnswerStillStops)
{
    script = [](const QByteArray &) { return true; };
    st().runState = RunState::Measuring;
    const double start = t.clock->seconds;
    StopMeasurement(t.ctx);
    EXPECT_EQ(st().runState, RunState::Stopped);
    EXPECT_EQ(t.status->statusText(), QStringLiteral("Nepřišla odpověď na příkaz STOP."));
    EXPECT_NEAR(t.clock->seconds - start, 3, 0.05);
    EXPECT_TRUE(port->isOpen());
    EXPECT_EQ(readLog(t.ctx.path("KOMAUTO.KOM")), QStringList{"PC -> AUTOMAT :6 "});
}

// After the first refresh succeeds, closing the port and silencing the far end makes the second
// refresh fail and take the link down.
TEST_F(LinkTest, LinkRefreshShowsTheOutcome)
{
    LinkRefresh(t.ctx);
    EXPECT_EQ(t.status->statusText(), QStringLiteral("Komunikace navázána !"));
    EXPECT_TRUE(t.status->linkUpVisible);
    script = [](const QByteArray &) { return true; };
    port->close();
    LinkRefresh(t.ctx);
    EXPECT_EQ(t.status->statusText(), QStringLiteral("Komunikace nenavázána !"));
    EXPECT_TRUE(t.status->noLinkVisible);
    EXPECT_FALSE(st().linkUp);
}

// The port starts closed; the stop goes out as the single frame 6 with no probe before it, and the
// run stops without a box.
TEST_F(LinkTest, StopCommandGoesOutWithoutALinkTestEvenOnAClosedPort)
{
    ASSERT_FALSE(port->isOpen());
    st().runState = RunState::Measuring;
    AutomatCommand(t.ctx, CommandCode::Stop);
    EXPECT_EQ(port->written, (std::vector<QByteArray>{B({6})}));
    EXPECT_EQ(st().runState, RunState::Stopped);
    EXPECT_EQ(t.status->statusText(), QStringLiteral("STOP !"));
    EXPECT_TRUE(t.dialogs->shown.empty());
}
