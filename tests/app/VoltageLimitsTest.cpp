// Every path that sends a high voltage, each asked for one outside what the detector or the method
// allows: refused with a message that names the allowed range, and nothing sent. The in-process
// automaton records what reached it; the command line runs as the built program.
#include "AppTestSupport.h"
#include "CliRun.h"
#include "HvScan.h"
#include "MeasurePlateau.h"
#include "PlateauCommands.h"
#include "PlateauModel.h"
#include "PlateauReset.h"
#include "RunDescription.h"
#include "SampleTable.h"
#include "ServiceItems.h"
#include "SimSupport.h"
#include "SpectrumCommands.h"
#include "StartWorkingPoint.h"
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

// A scintillation detector (0..1500 V) with a proportional one's limits configured too: the
// §5 window's "Alfa 5" 500..2500 V, the guard's 300..1500 V.
struct Bench {
    TestContext t;
    // Points at the simulator that attachSimulator hooked into t; voltages() reads the commands
    // its automaton recorded.
    sim::SimPort *sim;
    PlateauModel model;
    // Each case builds a fresh Bench, so the configuration changes one case makes never reach the
    // next.
    explicit Bench(int detector)
    {
        ensureApplication();
        sim::Scenario sc;
        sc.detector = detector;
        sim = &attachSimulator(t, sc);
        AppState &s = t.ctx.state;
        s.cfg.changerCapacity = 16;
        s.cfg.planchetCount = 16;
        s.cfg.hvSettleTime = 0;
        // The ranges the messages quote: Alfa 5 500..2500 V, §4 0..1000 V and the guard 300..1500
        // V.
        s.cfg.hvAlpha5 = {500, 2500};
        s.cfg.hvAlpha4 = {0, 1000};
        s.cfg.hvSecondary = {300, 1500};
        // Cases that need another method, or none, set it themselves before sending.
        s.cfg.currentMethod = MethodAlpha5;
        t.pump->pollStep = 0.05;
        ResetPlateauView(t.ctx, model);
    }
    // The voltages that reached the automaton (commands 1, 2 and 4).
    std::vector<int> voltages() const
    {
        std::vector<int> out;
        // Only three-byte commands with code 1, 2 or 4 count. The voltage is big-endian in bytes 1
        // and 2: 2500 V arrives as 9 and 196, because 9*256+196 = 2500. Each byte is cast to
        // uint8_t first, because a QByteArray element is a char, which may be signed, and 196
        // would otherwise turn negative.
        for (const QByteArray &c : sim->automaton().commands())
            if (c.size() == 3 && (c[0] == 1 || c[0] == 2 || c[0] == 4))
                out.push_back(uint8_t(c[1]) * 256 + uint8_t(c[2]));
        return out;
    }
};

// The returned AskValue ignores its three string arguments and always returns a, so the service
// command reads a as if it had been typed.
AskValue answer(const QString &a)
{
    return [a](const QString &, const QString &, const QString &) { return a; };
}

} // namespace

TEST(VoltageLimits, EveryPathRefusesAVoltageOutsideTheRangeAndSendsNothing)
{
    // Each case gives the trace name, the detector the Bench is built for, the action that tries
    // to send, and the exact text the refusal dialog must show.
    struct Case {
        const char *path;
        int detector;
        std::function<void(Bench &)> send;
        const char *refusal;   // the message
    };
    const Case cases[] = {
        {"service item 3, scintillation detector", DetectorScintillation,
         [](Bench &b) { runServiceCommand(b.t.ctx, ServiceEntry::ScintillationHv, answer("9999")); },
         "Vysoké napětí 9999 V pro hlavní SCINTI. detektor je mimo povolený rozsah 0 až 1500 V, nebylo nastaveno."},
        {"service item 8, proportional detector under the §5 window", DetectorProportional,
         [](Bench &b) { runServiceCommand(b.t.ctx, ServiceEntry::ProportionalHv, answer("2600")); },
         "Vysoké napětí 2600 V pro hlavní PROPOR. detektor je mimo povolený rozsah 500 až 2500 V, nebylo nastaveno."},
        {"service item 9, guard", DetectorProportional,
         [](Bench &b) { runServiceCommand(b.t.ctx, ServiceEntry::GuardHv, answer("1600")); },
         "Vysoké napětí 1600 V pro ACO sondu je mimo povolený rozsah 300 až 1500 V, nebylo nastaveno."},
        {"HV scan, main detector", DetectorScintillation,
         [](Bench &b) {
             // With no method, only the detector's own 0..1500 V applies, so the scan's 1600 V is
             // refused although the scan also covers allowed voltages.
             b.t.ctx.state.cfg.currentMethod = NoMethod;
             EXPECT_TRUE(runHvScan(b.t.ctx, b.model, HvScanSettings{false, 400, 1600, 11, 10}).refused);
         },
         "Vysoké napětí 1600 V pro hlavní SCINTI. detektor je mimo povolený rozsah 0 až 1500 V, nebylo nastaveno."},
        {"HV scan, guard (no method: the probe's own range)", DetectorScintillation,
         [](Bench &b) {
             b.t.ctx.state.cfg.currentMethod = NoMethod;
             EXPECT_TRUE(runHvScan(b.t.ctx, b.model, HvScanSettings{true, 200, 1600, 13, 10}).refused);
         },
         "Vysoké napětí 1600 V pro ACO sondu je mimo povolený rozsah 0 až 1500 V, nebylo nastaveno."},
        {"plateau scan beyond the detector", DetectorScintillation,
         [](Bench &b) {
             // The §4 range is widened past the detector, and the refusal names the overlap
             // 500..1500 V, so both limits are applied together.
             b.t.ctx.state.cfg.hvAlpha4 = {500, 2000};
             b.t.ctx.state.cfg.currentMethod = PlateauAlpha4;
             EXPECT_EQ(MeasurePlateau(b.t.ctx, b.model).end, ScanEnd::OutOfRange);
         },
         "Vysoké napětí 2000 V pro hlavní SCINTI. detektor je mimo povolený rozsah 500 až 1500 V, nebylo nastaveno."},
        {"\"Nastav\" in the plateau window", DetectorScintillation,
         [](Bench &b) {
             AppState &s = b.t.ctx.state;
             s.cfg.currentMethod = MethodAlpha4;
             s.cfg.mainHv = 1200;   // marked above the §4 limits 0..1000
             // The standard's activity, today's reference date, the marker on row 1 and a count
             // there are filled in, so the voltage is what the refusal turns on.
             s.cfg.standards[0].activity = 1;
             s.cfg.standards[0].referenceDate = b.t.clock->now().date().toString(QStringLiteral("dd.MM.yyyy"));
             s.plateauMarker = 1;
             b.model.setText(1, ColMainCount, QStringLiteral("1000"));
             EXPECT_FALSE(plateauSetWorkingPoint(b.t.ctx, b.model).stored);
         },
         "Vysoké napětí 1200 V pro hlavní SCINTI. detektor je mimo povolený rozsah 0 až 1000 V, nebylo nastaveno."},
        {"start-of-series dialogue", DetectorProportional,
         [](Bench &b) {
             AppState &s = b.t.ctx.state;
             // 2600 V is above Alfa 5's 2500 V. The run is marked Measuring so that the dialogue
             // can be seen stopping it, and the scripted Yes answers the question that contains
             // "stanovit VN ze souboru".
             s.cfg.proportionalHv = 2600;
             s.runState = RunState::Measuring;
             b.t.dialogs->script.push_back({QStringLiteral("stanovit VN ze souboru"), MsgResult::Yes, {}});
             SampleTable table;
             table.resize(3, 22);
             EXPECT_EQ(RunHvDialogue(b.t.ctx, *runDescriptionFor(MethodAlpha5), table, true, b.model), WorkingPointEnd::Ended);
             EXPECT_EQ(s.runState, RunState::Stopped);
         },
         "Vysoké napětí 2600 V pro hlavní PROPOR. detektor je mimo povolený rozsah 500 až 2500 V, nebylo nastaveno."},
        {"spectrum window's START", DetectorScintillation,
         [](Bench &b) {
             b.t.ctx.state.cfg.currentMethod = PlateauAlpha4;
             // Fails the test if it is ever called, so the refusal must come before any counting.
             const auto measure = [](AppContext &, const QString &) -> std::optional<CountSet> {
                 ADD_FAILURE() << "nothing may be counted";
                 return std::nullopt;
             };
             // PlateauAlpha4 takes the hvAlpha4 limits, 0..1000 V in this Bench, so 1200 V is
             // refused.
             EXPECT_EQ(StartSpectrumMeasurement(b.t.ctx, {1200, 10, 900}, measure).outcome, StartOutcome::Refused);
         },
         "Vysoké napětí 1200 V pro hlavní SCINTI. detektor je mimo povolený rozsah 0 až 1000 V, nebylo nastaveno."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        Bench b(c.detector);
        // A copy taken before the action, so the stored voltages can be compared after it.
        const AutomatConfig before = b.t.ctx.state.cfg;
        c.send(b);
        // No voltage command of any kind reached the automaton, not only the refused one.
        EXPECT_EQ(b.voltages(), std::vector<int>{});
        EXPECT_TRUE(b.t.dialogs->texts().contains(QString::fromUtf8(c.refusal))) << b.t.dialogs->texts().join('|').toStdString();
        // The voltages the program keeps stay as they were.
        const AutomatConfig &after = b.t.ctx.state.cfg;
        EXPECT_EQ(after.scintillationHv, before.scintillationHv);
        EXPECT_EQ(after.guardHv, before.guardHv);
        EXPECT_EQ(after.standards[0].mainHv, before.standards[0].mainHv);
    }

    // Within the range, and down to 10 V to switch off, the voltage goes.
    Bench b(DetectorProportional);
    // 2500 V is Alfa 5's upper bound and goes, so the bound itself is allowed.
    runServiceCommand(b.t.ctx, ServiceEntry::ProportionalHv, answer("2500"));
    // 10 V is below the 500 V minimum yet goes, as the switch-off value. Both voltages arrive in
    // the order sent.
    runServiceCommand(b.t.ctx, ServiceEntry::ProportionalHv, answer("10"));
    EXPECT_EQ(b.voltages(), (std::vector<int>{2500, 10}));
}

// "command" on the command line checks the same limits, those of the folder's current method.
TEST(VoltageLimits, TheCommandLineChecksTheSameLimits)
{
    TestContext t;
    // Stores a configuration under t.ctx.home, which the separately run program reads through
    // --home.
    storeConfig(t, [](AutomatConfig &c) {
        c.detector = DetectorProportional;
        c.currentMethod = MethodAlpha5;
        c.hvAlpha5 = {500, 2500};
    });
    // 2600 V = 10 * 256 + 40.
    const CliRun r = orvaCz({QStringLiteral("command"), QStringLiteral("--home"), t.ctx.home, QStringLiteral("1"),
                             QStringLiteral("10"), QStringLiteral("40")});
    // Exit code 2 and an empty stdout: the command was refused and nothing was sent.
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("code 1 takes P1*256+P2 from 500 to 2500 V"))) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
}
