// The plateau scan, the guard-voltage search and the HV scan against the in-process automaton.
#include "HvScan.h"
#include "MeasurePlateau.h"
#include "Numbers.h"
#include "PlateauFile.h"
#include "PlateauModel.h"
#include "SimSupport.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

// Planchet 1 holds 'rate' counts per second in channels 1..256 whatever the voltage (a curve far
// below the scanned voltages); the guard channel counts 'guardRate' per second times its curve.
sim::Scenario flatScenario(int detector, double rate)
{
    sim::Scenario s;
    s.detector = detector;
    s.curves[QStringLiteral("main")] = sim::Curve{1, 0.1, 0};
    s.curves[QStringLiteral("guard")] = sim::Curve{1, 0.1, 0};
    s.guardRate = 0;
    s.positions[1] = sim::Position{sim::Position::Loaded, {sim::Group{1, 256, rate}}};
    return s;
}

struct Measure : ::testing::Test {
    TestContext t;
    sim::SimPort *sim = nullptr;
    PlateauModel model;
    std::vector<MenuMode> menuStates;

    void attach(const sim::Scenario &scenario)
    {
        sim = &attachSimulator(t, scenario);
        AppState &s = t.ctx.state;
        s.cfg.changerCapacity = 16;
        s.cfg.planchetCount = 16;
        s.cfg.measureInterval = 0;
        s.cfg.hvSettleTime = 0;
        for (auto &w : s.cfg.windows)
            w = DiscriminatorWindow{1, 256};
        s.currentPlanchet = 1;
        s.measureTime = 1;
        t.ctx.services.applyMenuState = [this](MenuMode mode) { menuStates.push_back(mode); };
        t.pump->pollStep = 0.05;
    }
    std::vector<int> volts(uint8_t code) const
    {
        std::vector<int> out;
        for (const QByteArray &c : sim->automaton().commands())
            if (uint8_t(c[0]) == code)
                out.push_back(uint8_t(c[1]) * 256 + uint8_t(c[2]));
        return out;
    }
    int points() const
    {
        int n = 0;
        for (int i = 1; i <= PlateauCapacity; ++i)
            n += model.point(i).mainHv != 0;
        return n;
    }
};

} // namespace

TEST_F(Measure, VoltageStepsAndPointCounts)
{
    struct Case { int16_t min, max; int step, points, first, last; };
    const Case cases[] = {
        {300, 1300, 10, 100, 300, 1290},   // stops after point 100, before 1300
        {500, 560, 1, 61, 500, 560},       // 0.6 V becomes a step of 1
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.min * 10000 + c.max);
        attach(flatScenario(DetectorScintillation, 5));
        AppState &s = t.ctx.state;
        s.cfg.currentMethod = 21;
        s.cfg.hvAlpha4 = {c.min, c.max};
        s.runState = RunState::Measuring;
        MeasurePlateau(t.ctx, model);
        EXPECT_NE(s.runState, RunState::Stopped);
        EXPECT_EQ(s.plateauStep, c.step);
        EXPECT_EQ(points(), c.points);
        EXPECT_EQ(model.point(1).mainHv, c.first);
        EXPECT_EQ(model.point(c.points).mainHv, c.last);
        EXPECT_EQ(model.point(c.points).mainCount, 5.0f);
        EXPECT_EQ(model.label(c.points), leadingBlank(c.last));
        EXPECT_EQ(model.text(c.points, ColMainCount), " 5");
        // Main voltage 0 first, then one scintillation command per point; planchet 1 under the detector.
        const std::vector<int> sent = volts(4);
        ASSERT_EQ(int(sent.size()), c.points + 1);
        EXPECT_EQ(sent.front(), 0);
        EXPECT_EQ(sent.back(), c.last);
        EXPECT_EQ(sim->automaton().planchet(), 1);
        EXPECT_EQ(sim->automaton().count(5), c.points);
        EXPECT_EQ(s.plateauRunning, 0);
        EXPECT_EQ(s.plateauTime, 1);
    }
}

TEST_F(Measure, ARangeOf50VoltsOrLessMeasuresNothing)
{
    attach(flatScenario(DetectorScintillation, 5));
    t.ctx.state.cfg.currentMethod = 21;
    t.ctx.state.cfg.hvAlpha4 = {500, 540};   // 0.4 V becomes 0
    MeasurePlateau(t.ctx, model);
    ASSERT_FALSE(t.dialogs->shown.empty());
    EXPECT_EQ(t.dialogs->shown.back().text, QStringLiteral("Krok napětí je příliš malý, zvolte jiné VN-MIN a VN-MAX."));
    EXPECT_EQ(t.dialogs->shown.back().title, QStringLiteral("Pozor"));
    EXPECT_EQ(sim->automaton().count(5), 0);
    EXPECT_EQ(menuStates.back(), MenuMode::Ready);
}

TEST_F(Measure, ACountRateAtTheLimitStopsTheScan)
{
    // Scintillation detector, 10 s per point: 6667 counts are 666.7 per second, at or above
    // 20000/30 = 666.6666870117188; 6666 counts pass.
    for (double rate : {666.7, 666.6}) {
        SCOPED_TRACE(rate);
        attach(flatScenario(DetectorScintillation, rate));
        AppState &s = t.ctx.state;
        s.cfg.currentMethod = 21;
        s.cfg.hvAlpha4 = {500, 600};
        s.measureTime = 10;
        s.runState = RunState::Measuring;
        t.dialogs->shown.clear();
        // Stop the passing scan during its third transfer.
        t.pump->onPoll = [this] {
            if (sim->automaton().count(7) >= 3)
                t.ctx.state.runState = RunState::Stopped;
        };
        MeasurePlateau(t.ctx, model);
        t.pump->onPoll = nullptr;
        EXPECT_EQ(s.runState, RunState::Stopped);
        const bool limit = rate > 666.65;
        EXPECT_EQ(t.dialogs->texts().contains(QStringLiteral("Měření plata je přerušeno, odezva je velmi vysoká.")), limit);
        EXPECT_EQ(model.point(1).mainCount, limit ? 6667.0f : 6666.0f);
        EXPECT_EQ(points(), limit ? 1 : 2);
    }
}

TEST_F(Measure, AStopKeepsThePointsMeasuredSoFar)
{
    attach(flatScenario(DetectorProportional, 20));
    AppState &s = t.ctx.state;
    s.cfg.currentMethod = 23;   // Mereni3's plateau code scans its method's "Alfa 5" range
    s.cfg.hvAlpha5 = {1000, 2000};
    s.cfg.hvBeta = {3000, 4000};
    t.pump->onPoll = [this] {
        // Stop pressed during the third count, once the program waits for its end.
        if (sim->automaton().count(5) == 3 && sim->automaton().counting()
            && t.status->statusText().startsWith(QStringLiteral("Probíhá měření")))
            t.ctx.state.runState = RunState::Stopped;
    };
    MeasurePlateau(t.ctx, model);
    EXPECT_EQ(s.runState, RunState::Stopped);
    EXPECT_EQ(points(), 2);
    EXPECT_EQ(model.point(2).mainHv, 1010.0f);
    EXPECT_EQ(model.point(2).mainCount, 20.0f);
    EXPECT_EQ(model.value(SeriesCounts, 2), 20.0f);
    EXPECT_EQ(model.text(3, ColMainHv), " 1020");   // the point under way shows its voltage only
    EXPECT_EQ(model.text(3, ColMainCount), "");
    EXPECT_EQ(menuStates.back(), MenuMode::Ready);                // the main window unlocked
    EXPECT_EQ(s.plateauRunning, 0);
    EXPECT_EQ(volts(1).front(), 0);                 // proportional: operation 1
    EXPECT_EQ(sim->automaton().count(6), 1);        // the running count was stopped
}

TEST_F(Measure, GuardVoltageSearch)
{
    // No planchet; the secondary channel counts 8 per second below 'reach' volts and 20 from there
    // on: 480 and 1200 counts in 60 s against 500 imp/min × 60 s = 500. Steps of 12 V from 300 V.
    struct Case { int reach; int16_t guard; bool message; };
    const Case cases[] = {
        {400, 396, false},    // 408 V is the first step to reach the rate; the step before is 396 V
        {300, 0, false},      // the first step reaches it: the row before is the header row
        {9999, 0, true},      // none reaches it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reach);
        attach(flatScenario(DetectorProportional, 0));
        AppState &s = t.ctx.state;
        s.cfg.hvSecondary = {300, 1500};
        s.cfg.secondaryTestRate = 500;
        s.cfg.secondaryTestTime = 60;
        s.measureTime = 17;
        s.cfg.guardHv = 555;
        t.dialogs->shown.clear();
        t.pump->onPoll = [this, &c] {
            sim->automaton().scenario().guardRate = sim->automaton().guardHv() >= c.reach ? 20 : 8;
        };
        MeasureSecondaryWorkingPoint(t.ctx, model);
        t.pump->onPoll = nullptr;
        EXPECT_EQ(s.cfg.guardHv, c.guard);
        EXPECT_EQ(s.measureTime, 17);
        EXPECT_EQ(sim->automaton().planchet(), 0);
        EXPECT_EQ(sim->automaton().guardHv(), c.guard);   // left where the series is to count
        EXPECT_EQ(t.dialogs->texts().contains(QStringLiteral("Vedlejší kanál není nastaven ...")), c.message);
        EXPECT_EQ(s.runState == RunState::Stopped, c.message);
        EXPECT_EQ(model.text(1, ColGuardHv), " 300");
        EXPECT_EQ(model.point(1).guardHv, 300.0f);
        EXPECT_EQ(model.point(1).guardCount, c.reach <= 300 ? 1200.0f : 480.0f);
        EXPECT_EQ(volts(2).front(), 0);   // the first counting at 0 V
    }
}

TEST_F(Measure, AGuardSearchLeavesNothingBehindForTheNextPlateau)
{
    // A search whose range gives no step (49 V / 100 rounds to 0) ends at once and still gives
    // the time per point back: the plateau file would otherwise record the guard test time.
    attach(flatScenario(DetectorProportional, 0));
    AppState &s = t.ctx.state;
    s.cfg.hvSecondary = {300, 349};
    s.cfg.secondaryTestTime = 60;
    s.measureTime = 17;
    MeasureSecondaryWorkingPoint(t.ctx, model);
    EXPECT_EQ(s.measureTime, 17);

    // Guard columns of an earlier search do not reach a plateau scanned after a reset.
    model.point(1).guardHv = 300;
    model.point(1).guardCount = 480;
    sim::Scenario sc = flatScenario(DetectorScintillation, 0);
    sc.background = {sim::Group{1, 256, 7}};
    attach(sc);
    runHvScan(t.ctx, model, HvScanSettings{false, 400, 420, 4, 1});
    const QString path = QDir(t.ctx.home).filePath(QStringLiteral("scan.plp"));
    ASSERT_TRUE(SavePlateau(t.ctx, model, path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes.mid(804, 4), QByteArray(4, '\0'));    // guard voltage of point 1
    EXPECT_EQ(bytes.mid(1204, 4), QByteArray(4, '\0'));   // guard count of point 1
}

TEST_F(Measure, HvScanStepsAndPoints)
{
    // The scan moves no planchet: what it counts is the background.
    struct Case { int min, max, step; int used, points, categories, rows; };
    const Case cases[] = {
        {400, 420, 11, 4, 6, 6, 7},          // at least five steps: 4 V, 400..420
        {400, 1500, 11, 11, 101, 101, 102},  // point 101 (1500 V) shown, not kept
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.max);
        sim::Scenario sc = flatScenario(DetectorScintillation, 0);
        sc.background = {sim::Group{1, 256, 7}};
        attach(sc);
        HvScanSettings settings;
        settings.minimum = c.min;
        settings.maximum = c.max;
        settings.step = c.step;
        settings.seconds = 1;
        const HvScanResult r = runHvScan(t.ctx, model, settings);
        EXPECT_EQ(r.step, c.used);
        EXPECT_EQ(r.points, c.points);
        EXPECT_EQ(model.categoryCount(), c.categories);
        EXPECT_EQ(model.rowCount(), c.rows);
        EXPECT_EQ(model.label(c.points), leadingBlank(c.max));
        EXPECT_EQ(model.text(c.points, ColMainHv), leadingBlank(c.max));
        EXPECT_EQ(model.text(c.points, ColMainCount), " 7");
        EXPECT_EQ(t.ctx.state.runState, RunState::Stopped);   // a finished scan leaves the program stopped
        const int kept = qMin(c.points, PlateauCapacity);
        EXPECT_EQ(model.point(kept).mainHv, float(c.min + (kept - 1) * c.used));
        EXPECT_EQ(volts(4).back(), c.max);
    }
    EXPECT_EQ(model.point(100).mainHv, 1489.0f);
}

TEST_F(Measure, HvScanOfTheSecondaryDetectorAndBadLimits)
{
    sim::Scenario sc = flatScenario(DetectorScintillation, 7);
    sc.guardRate = 3;
    attach(sc);
    t.ctx.state.plateauTime = 30;   // left by a plateau loaded earlier
    HvScanSettings settings{true, 200, 210, 13, 2};
    const HvScanResult r = runHvScan(t.ctx, model, settings);
    EXPECT_EQ(r.step, 2);
    EXPECT_EQ(t.ctx.state.plateauTime, 2);   // the analysis and a saved file take this scan's time
    EXPECT_EQ(volts(2), (std::vector<int>{200, 202, 204, 206, 208, 210}));
    EXPECT_TRUE(volts(4).empty());
    EXPECT_EQ(model.text(1, ColGuardHv), " 200");
    EXPECT_EQ(model.text(1, ColGuardCount), " 6");
    EXPECT_EQ(model.text(1, ColMainHv), "");
    EXPECT_EQ(model.value(SeriesCounts, 1), 6.0f);   // the chart still shows them as series 1
    EXPECT_EQ(model.point(1).mainCount, 6.0f);

    const int frames = int(sim->automaton().commands().size());
    const HvScanResult bad = runHvScan(t.ctx, model, HvScanSettings{false, 500, 502, 11, 1});
    EXPECT_TRUE(bad.badLimits);
    EXPECT_EQ(t.dialogs->shown.back().text, QStringLiteral("Jsou špatně zadané meze měření VN !"));
    EXPECT_EQ(int(sim->automaton().commands().size()), frames);
}
