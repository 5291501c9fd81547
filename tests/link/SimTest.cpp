// The command engine against the in-process automaton simulator on the fake clock: one row per
// fault and answer, checked for the state left, the boxes and texts shown and the conversation.
#include "DataBlock.h"
#include "CountStep.h"
#include "Link.h"
#include "SimSupport.h"
#include "TextCodec.h"
#include <QFile>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

sim::Fault fault(const char *text)
{
    QString error;
    auto f = sim::Fault::parse(QString::fromLatin1(text), &error);
    EXPECT_TRUE(f) << text << ": " << error.toStdString();
    return f.value_or(sim::Fault{});
}

int framesWithByte(const sim::Automaton &a, int first)
{
    int n = 0;
    for (const QByteArray &c : a.commands())
        n += uint8_t(c[0]) == first;
    return n;
}

} // namespace

TEST(SimConversation, FaultAndAnswerTable)
{
    struct Row {
        const char *fault;      // "" = none
        int code, p1, p2;
        int measureTime;
        int runState, linkUp, detector;
        const char *box;        // "" = no box
        const char *status;     // a status text that must have been shown
        int sends;              // frames of the command sent
    } rows[] = {
        {"", 3, 2, 88, 600, 0, 1, 1, "", "Čas nastaven.", 1},
        {"silent 85 x2", 2, 0, 100, 0, 0, 1, 1, "", "Kontrola komunikace (3)", 1},   // retries of the link test leave RunState as it was
        {"wrong-echo", 2, 0, 100, 0, 2, 0, 1, "", "Nepřišla odpověď !", 0},
        {"answer 1 2", 1, 4, 226, 0, 0, 1, 1, "Nastala chyba v proceduře komunikace s automatem ORVA !\r", "Přišla odpověď.", 5},
        {"silent 3", 3, 0, 10, 10, 2, 0, 1, "", "Nepřišla žádná odpověď !", 3},
        {"lid-open", 5, 0, 0, 2, 2, 1, 1, "Je otevřené víko, měření nebylo nastartováno!", "Start měření (1)", 1},
        {"lid-open", 55, 0, 0, 2, 2, 1, 1, "", "Je otevřené víko, měření nebylo nastartováno!", 1},
        {"detector-removed", 5, 0, 0, 2, 2, 1, 1, "Byl odebrán detektor, měření bude ukončeno.", "Start měření (1)", 1},
        {"detector-changed 2", 5, 0, 0, 2, 2, 1, 2, "Byl změněn detektor, start musí být opakován.", "Start měření (1)", 1},
        {"chamber-not-ready", 5, 0, 0, 2, 0, 1, 0, "",
         "Byl změněn detektor na polovodičový, start nebyl proveden z důvodu nevyčerpání komory.", 1},
        {"", 5, 0, 0, 2, 0, 1, 1, "", "Měření bylo úspěšně ukončeno...", 1},
        {"end 14", 5, 0, 0, 2, 2, 1, 1, "Měření bylo přerušeno ...,", "START - Přišla odpověď.", 1},
        {"end 99", 5, 0, 0, 2, 2, 1, 1, "Měření bylo přerušeno, neznámý stav automatu !", "START - Přišla odpověď.", 1},
        {"no-end", 5, 0, 0, 2, 4, 1, 1, "", "Měření bylo ukončeno z PC.", 1},
        {"", 8, 0, 0, 0, 0, 1, 1, "", "Automat je připraven.", 1},
        {"mechanics 0x50", 8, 0, 0, 0, 2, 1, 1,
         "Nastala chyba mechaniky :E2 miska neni v poloze,E4 nedostatečný tlak vzduchu,\r\r Měření bylo přerušeno ! ",
         "Automat se inicializuje.", 1},
        {"mechanics 0x40", 9, 3, 0, 0, 0, 1, 1, "", "Miska č.3 najíždí do měřící polohy", 1},
        {"no-status", 9, 0, 0, 0, 2, 1, 1, "Nastala chyba AUTOMATU, neznámý stav ! ", "Nepřišlo stavové slovo z automatu.", 1},
        {"", 7, 0, 0, 0, 0, 1, 1, "", "Přenos dat z automatu do PC (1)", 1},
        {"block-stall 500 5 x1", 7, 0, 0, 0, 0, 1, 1, "", "Nepřišla žádná odpověď !", 2},
        {"block-short 1000", 7, 0, 0, 0, 2, 0, 1, "", "Nepřišla žádná odpověď !", 3},
        {"block-long 4", 7, 0, 0, 0, 0, 1, 1, "", "Přenos dat z automatu do PC (1)", 1},   // 1040 bytes are taken at once
        {"block-endless", 7, 0, 0, 0, 0, 1, 1, "Nastala chyba v proceduře komunikace s automatem ORVA !\r",
         "Přenos dat z automatu do PC (1)", 1},   // a line that keeps sending ends as a failure
        {"stray 0 x1", 7, 0, 0, 0, 0, 1, 1, "", "Kontrola komunikace (2)", 1},   // [0, 85] fails one link test
        {"", 13, 0, 0, 0, 0, 1, 1, "", "Šuple vysunout (1) [00000000]", 1},
        {"silent 125", 11, 0, 0, 0, 2, 0, 1, "", "Nepřišla žádná odpověď !", 3},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << "fault '" << r.fault << "' code " << r.code);
        TestContext t;
        t.pump->pollStep = 0.05;
        sim::SimPort &sim = attachSimulator(t);
        if (*r.fault)
            sim.automaton().addFault(fault(r.fault));
        t.ctx.state.cfg.currentMethod = MethodAlpha4;
        t.ctx.state.measureTime = int16_t(r.measureTime);
        if (r.code == 5 || r.code == 55) {
            AutomatCommandValue(t.ctx, CommandCode::MeasureTime, r.measureTime);   // the time a start counts
            ASSERT_EQ(sim.automaton().countTime(), r.measureTime);
            sim.automaton().clearRecord();
            t.status->texts.clear();
        }
        AutomatCommand(t.ctx, CommandCode(r.code), r.p1, r.p2);

        const AppState &s = t.ctx.state;
        EXPECT_EQ(int(s.runState), r.runState);
        EXPECT_EQ(int(s.linkUp), r.linkUp);
        EXPECT_EQ(s.cfg.detector, r.detector);
        EXPECT_EQ(t.dialogs->texts().join(u'|'), QString::fromUtf8(r.box));
        EXPECT_TRUE(t.status->texts.contains(QString::fromUtf8(r.status))) << t.status->texts.join(u'\n').toStdString();
        const int first = uint8_t(buildFrame(CommandCode(r.code), r.p1, r.p2)[0]);
        EXPECT_EQ(framesWithByte(sim.automaton(), first), r.sends);
    }
}

TEST(SimConversation, FailureNamesItsRowTextAndLogsEveryFrame)
{
    TestContext t;
    sim::SimPort &sim = attachSimulator(t);
    sim.automaton().addFault(fault("answer 1 2"));
    t.ctx.state.cfg.currentMethod = MethodBeta7612;
    t.ctx.state.mainHvSet = 1250;
    const CommandOutcome out = AutomatCommand(t.ctx, CommandCode::MainHvProportional, 4, 226);
    EXPECT_EQ(out.failureText, QStringLiteral("PC-ORVA (komunikace - příkaz č.:1)"));
    EXPECT_TRUE(t.status->statusText() == QStringLiteral("Nastavení VN na hlavním PROPOR. detektoru U=1250,0 [V] (5)")
                || t.status->texts.filter(QStringLiteral("(5)")).size() == 1);

    QFile f(t.ctx.path(QStringLiteral("KOMAUTO.KOM")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = fromCp1250(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 10);   // five frames, five wrong answers
    for (int i = 0; i < 10; i += 2) {
        EXPECT_TRUE(lines[i].startsWith(QStringLiteral("PC -> AUTOMAT :1 4 226  "))) << lines[i].toStdString();
        EXPECT_TRUE(lines[i + 1].startsWith(QStringLiteral("AUTOMAT -> PC :2  "))) << lines[i + 1].toStdString();
        EXPECT_TRUE(lines[i].endsWith(u'\r'));
    }
}

TEST(SimConversation, DetectDetectorAfterAChangeAndAFull1024Transfer)
{
    TestContext t;
    sim::Scenario sc = *sim::Scenario::parse(QStringLiteral("channels 1024\ndetector 1\nbackground 1-1024:0.5\n"));
    sim::SimPort &sim = attachSimulator(t, sc);
    sim.automaton().addFault(fault("detector-changed 2 x1"));
    t.ctx.state.measureTime = 120;
    EXPECT_FALSE(DetectDetector(t.ctx));
    EXPECT_EQ(t.ctx.state.cfg.detector, 2);
    EXPECT_EQ(t.ctx.state.measureTime, 120);
    EXPECT_TRUE(DetectDetector(t.ctx));
    EXPECT_EQ(t.ctx.state.cfg.detector, 2);
    EXPECT_EQ(t.ctx.state.receiveBuffer.size(), 16396);
    // The 1-s count of the detection: what the automaton counted is what was decoded.
    const sim::CountResult &c = sim.automaton().lastCount();
    int64_t sum = 0;
    for (int ch = 0; ch < 1024; ++ch) {
        EXPECT_EQ(t.ctx.state.spectrum[ch], int32_t(c.spectrum[ch])) << ch;
        sum += t.ctx.state.spectrum[ch];
    }
    EXPECT_EQ(sum, int64_t(c.main));
    EXPECT_EQ(t.ctx.state.measureTime, 120);
    EXPECT_TRUE(QFile::exists(t.ctx.path(QStringLiteral("SPEKTRUM.TXT"))));
}

TEST(SimConversation, ShortCountTranscript)
{
    TestContext t;
    sim::SimPort &sim = attachSimulator(t);
    t.ctx.state.requestedTime = 1;
    t.ctx.state.runState = RunState::Measuring;
    EXPECT_TRUE(ShortCountMeasurement(t.ctx).counted());
    EXPECT_EQ(sim.automaton().commands(),
              (std::vector<QByteArray>{QByteArray("\x03\x00\x01", 3), QByteArray("\x05\x00\x00", 3), QByteArray("\x07\x00\x00", 3)}));
    EXPECT_EQ(t.ctx.state.measureTime, 0);
    EXPECT_EQ(sim.automaton().countTime(), 1);
    EXPECT_TRUE(t.dialogs->shown.empty());
    EXPECT_EQ(sim.opens(), sim.closes());   // every command closed what its link test opened
}

TEST(SimConversation, StopWithoutAnswer)
{
    TestContext t;
    sim::SimPort &sim = attachSimulator(t);
    sim.automaton().addFault(fault("no-stop-answer"));
    t.ctx.state.runState = RunState::Measuring;
    StopMeasurement(t.ctx);
    EXPECT_EQ(t.ctx.state.runState, RunState::Stopped);
    EXPECT_EQ(t.status->statusText(), QStringLiteral("Nepřišla odpověď na příkaz STOP."));
    EXPECT_EQ(sim.automaton().count(6), 1);
}

// A link test that needed a retry leaves RunState as it found it: the decode after the transfer
// reads the measured time only when the run is not measuring.
TEST(SimConversation, LinkTestRetryLeavesTheRunStateAsItWas)
{
    for (RunState before : {RunState::Idle, RunState::Measuring}) {
        TestContext t;
        sim::SimPort &sim = attachSimulator(t);
        sim.automaton().addFault(fault("silent 85 x1"));
        t.ctx.state.runState = before;
        EXPECT_TRUE(AutomatCommandValue(t.ctx, CommandCode::MeasureTime, 10).done());
        EXPECT_EQ(t.ctx.state.runState, before);
        EXPECT_EQ(sim.automaton().count(85), 2);
    }
}

// Answers of two bytes judged as a whole however the UART hands them over: in one read, or in
// two reads a character or so apart. A start refused with a reason, and a mechanics acknowledgement
// with its status byte already behind it.
TEST(SimConversation, TwoByteAnswersGiveTheSameOutcomeHoweverTheyArrive)
{
    struct Row {
        const char *fault;
        int code, p1;
        int runState;
        const char *box;       // "" = no box
        const char *status;    // the last status text starts with it
        int sends;
    } rows[] = {
        {"lid-open x1", 5, 0, 2, "Je otevřené víko, měření nebylo nastartováno!", "Start měření (1)", 1},
        {"detector-removed x1", 5, 0, 2, "Byl odebrán detektor, měření bude ukončeno.", "Start měření (1)", 1},
        {"detector-changed 2", 5, 0, 2, "Byl změněn detektor, start musí být opakován.", "Start měření (1)", 1},
        {"joined 113", 9, 3, 0, "", "Automat je připraven.", 1},
        {"joined 112", 8, 0, 0, "", "Automat je připraven.", 1},
        {"joined 118", 13, 0, 0, "", "Šuple vysunout (1) [00000000]", 1},
    };
    for (const Row &r : rows) {
        for (const bool twoReads : {false, true}) {
            SCOPED_TRACE(testing::Message() << r.fault << (twoReads ? ", two reads" : ", one read"));
            TestContext t;
            t.pump->pollStep = 0.001;   // a program that looks as often as a fast event loop
            sim::Scenario sc;
            // FIFO 1 hands every byte over alone; the rest of the answer follows 2 ms later.
            sc.fifo = twoReads ? 1 : 14;
            sim::SimPort &sim = attachSimulator(t, sc);
            sim.automaton().addFault(fault(r.fault));
            const int first = uint8_t(buildFrame(CommandCode(r.code), r.p1, 0)[0]);
            if (twoReads)
                sim.automaton().addFault(fault(QStringLiteral("split %1 0.002 x1").arg(first).toLatin1().constData()));
            t.ctx.state.cfg.currentMethod = MethodAlpha4;
            if (r.code == 5)
                AutomatCommandValue(t.ctx, CommandCode::MeasureTime, 2);
            AutomatCommand(t.ctx, CommandCode(r.code), r.p1, 0);

            const AppState &s = t.ctx.state;
            EXPECT_EQ(int(s.runState), r.runState);
            EXPECT_TRUE(s.linkUp);
            EXPECT_EQ(t.dialogs->texts().join(u'|'), QString::fromUtf8(r.box));
            EXPECT_TRUE(t.status->statusText().startsWith(QString::fromUtf8(r.status))) << t.status->statusText().toStdString();
            EXPECT_EQ(framesWithByte(sim.automaton(), first), r.sends);
            EXPECT_FALSE(sim.automaton().counting());
        }
    }
}

// A stop pressed between the start frame and its answer: the count the automaton began is
// stopped as well, and no end byte is left to arrive later.
TEST(SimConversation, StopBeforeTheStartIsAnsweredStopsTheCount)
{
    TestContext t;
    t.pump->pollStep = 0.001;
    sim::SimPort &sim = attachSimulator(t);
    AutomatCommandValue(t.ctx, CommandCode::MeasureTime, 10);
    t.pump->onPoll = [&] {
        sim.sync();
        if (sim.automaton().counting() && t.ctx.state.runState == RunState::Measuring)
            t.ctx.state.runState = RunState::Stopped;
    };
    EXPECT_EQ(AutomatCommand(t.ctx, CommandCode::Start).result, CommandResult::Stopped);
    EXPECT_EQ(sim.automaton().count(6), 1);
    EXPECT_FALSE(sim.automaton().counting());
    EXPECT_EQ(t.ctx.state.runState, RunState::Stopped);
}
