// Every fault the automaton simulator can play, at every step of a planchet's measurement and of
// the detector detection, ends in a defined state. The series runs in the real method window
// (offscreen) against the in-process automaton on the fake clock; the fault is armed when the run
// reaches row 2, so that row 1 has been measured and must survive whatever follows.
#include "CountStep.h"
#include "HvScan.h"
#include "Link.h"
#include "MeasurePlateau.h"
#include "PlateauReset.h"
#include "ResultFiles.h"
#include "SpectrumCommands.h"
#include "WindowBench.h"
#include <algorithm>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

// Method 3 (ALFA §5): count column 15 for one repeat, total in column 10, note in column 3.
constexpr int Alpha5 = 3;
// Planchet n counts n per second; a 10-s row counts 10 n.
QString countOf(int row) { return QString::number(10 * row); }
// More fake seconds than any fault can cost (the 360-s status-byte wait included): past it the
// run is taken as hung and stopped.
constexpr double HangLimit = 1500;

enum class Step { Move, SetTime, Start, EndByte, Transfer, Return };
const char *stepName(Step s)
{
    static const char *names[] = {"move", "set time", "start", "end byte", "transfer", "return"};
    return names[int(s)];
}

enum class Row2 {
    Counted,   // row 2 measured as if nothing had happened
    Stopped,   // the series stopped on row 2: no counts, a note in the row
    Marked,    // row 2 marked "Er" by the mechanics, no counts; the series goes on
};

struct Cell {
    Step step;
    const char *faults;   // simulator faults separated by ';', armed when the step's row starts
    Row2 row2;
    bool returned;        // the return to the conveyor was sent at the end
};

// Faults armed at the start of row 2 reach row 2's frame of their code first; the return is the
// move after row 2's, hence 'skip 1'. End-byte faults are armed while planchet 2 is counted.
const Cell Cells[] = {
    // The move of planchet 2 (frame 113 2 0, acknowledgement 113, status byte after 2 s).
    {Step::Move, "silent 113 x1", Row2::Counted, true},
    {Step::Move, "silent 113 x3", Row2::Stopped, true},
    {Step::Move, "answer 113 7 x4", Row2::Stopped, true},
    // The late acknowledgement arrives as the status byte of the retried move: a mechanics fault.
    {Step::Move, "delay 113 6 x1", Row2::Stopped, false},
    {Step::Move, "joined 113 x1", Row2::Counted, true},
    {Step::Move, "joined 113 x1; split 113 0.002 x1", Row2::Counted, true},
    {Step::Move, "stray 0 x1", Row2::Counted, true},
    {Step::Move, "stray status 0 x1", Row2::Counted, true},
    {Step::Move, "stray status after 0 x1", Row2::Counted, true},
    {Step::Move, "mechanics 0x40 x1", Row2::Marked, false},   // no planchet, nothing to return
    {Step::Move, "mechanics 0x50 x1", Row2::Stopped, false},
    {Step::Move, "no-status x1", Row2::Stopped, true},
    {Step::Move, "vanish 113 1", Row2::Stopped, false},
    {Step::Move, "reset 113 1", Row2::Stopped, true},
    // Setting the counting time (frame 3 0 10).
    {Step::SetTime, "silent 3 x1", Row2::Counted, true},
    {Step::SetTime, "silent 3 x3", Row2::Stopped, true},
    {Step::SetTime, "answer 3 9 x5", Row2::Stopped, true},
    {Step::SetTime, "answer 3 3 3 x1", Row2::Counted, true},
    {Step::SetTime, "delay 3 6 x1", Row2::Stopped, true},
    {Step::SetTime, "stray after 0 x1", Row2::Counted, true},
    {Step::SetTime, "vanish 3 0", Row2::Stopped, false},
    {Step::SetTime, "reset 3 0", Row2::Stopped, true},   // it restarts at every try
    // The start (frame 5 0 0) and its answer.
    {Step::Start, "silent 5 x1", Row2::Counted, true},
    {Step::Start, "silent 5 x3", Row2::Stopped, true},
    {Step::Start, "answer 5 9 x4", Row2::Counted, true},   // an odd answer, but the count ran and ended
    {Step::Start, "lid-open x1", Row2::Stopped, true},
    {Step::Start, "lid-open x1; split 5 0.002 x1", Row2::Stopped, true},
    {Step::Start, "detector-removed x1", Row2::Stopped, true},
    {Step::Start, "detector-changed 2", Row2::Stopped, true},
    {Step::Start, "chamber-not-ready x1", Row2::Stopped, true},   // once gave row 2 the block of row 1
    {Step::Start, "delay 5 6 x1", Row2::Stopped, true},
    {Step::Start, "vanish 5 0", Row2::Stopped, false},
    {Step::Start, "reset 5 0", Row2::Stopped, true},
    // The end of the count, armed while planchet 2 is counted.
    {Step::EndByte, "end 14 x1", Row2::Stopped, true},
    {Step::EndByte, "end 99 x1", Row2::Stopped, true},
    {Step::EndByte, "no-end x1", Row2::Counted, true},
    {Step::EndByte, "stray end 0 x1", Row2::Counted, true},
    {Step::EndByte, "stray end after 0 x1", Row2::Counted, true},
    // The late end byte spoils the return's status byte: the "Er" it writes reaches the file too.
    {Step::EndByte, "stray end 0 x1; split 5 0.05 x1", Row2::Stopped, true},
    {Step::EndByte, "vanish", Row2::Stopped, false},
    {Step::EndByte, "reset", Row2::Stopped, true},   // once counted the restarted automaton's zeros
    // The transfer of the block (frame 7 0 0).
    {Step::Transfer, "silent 7 x1", Row2::Counted, true},
    {Step::Transfer, "silent 7", Row2::Stopped, true},
    {Step::Transfer, "block-short 500 x1", Row2::Counted, true},
    {Step::Transfer, "block-short 500", Row2::Stopped, true},
    {Step::Transfer, "block-stall 500 5 x1", Row2::Counted, true},
    {Step::Transfer, "block-long 4 x1", Row2::Counted, true},
    {Step::Transfer, "block-endless 3 x1", Row2::Stopped, true},   // once decoded the stream as counts
    {Step::Transfer, "delay 7 4 x1", Row2::Counted, true},
    {Step::Transfer, "vanish 7 0.3", Row2::Stopped, false},
    {Step::Transfer, "reset 7 0.3", Row2::Stopped, true},
    // The return of the last planchet (the move after row 2's).
    {Step::Return, "silent 113 skip 1 x3", Row2::Counted, true},
    {Step::Return, "silent 113 skip 1 x1", Row2::Counted, true},
    {Step::Return, "joined 113 skip 1 x1", Row2::Counted, true},
    {Step::Return, "mechanics 0x50 skip 1 x1", Row2::Counted, true},
    {Step::Return, "no-status skip 1 x1", Row2::Counted, true},
    {Step::Return, "vanish 113 0.5 skip 1", Row2::Counted, true},
    {Step::Return, "reset 113 1 skip 1", Row2::Counted, true},
};

struct Seen {
    bool hung = false;
    QString row2Count, row2Note;
    bool row2Er = false;
    bool returned = false;
};

QString describe(const Cell &c) { return QStringLiteral("%1 / %2").arg(QString::fromLatin1(stepName(c.step)), QString::fromLatin1(c.faults)); }

} // namespace

TEST(FaultMatrix, EverySeriesStepUnderEveryFaultEndsInADefinedState)
{
    int cells = 0;
    for (const Cell &c : Cells) {
        SCOPED_TRACE(describe(c).toStdString());
        ++cells;
        WindowBench wb(Alpha5, 2);
        wb.b.t.dialogs->script.push_back({QStringLiteral("není standard pro stanovení VN"), MsgResult::Yes, {}});
        FakeClock &clock = *wb.b.t.clock;
        const double t0 = clock.monotonic;
        bool armed = false, hung = false;
        wb.b.t.pump->onPoll = [&] {
            if (!armed && (c.step == Step::EndByte ? wb.countingPlanchet(2) : wb.table().currentRow() == 2)) {
                armed = true;
                for (const QString &f : QString::fromLatin1(c.faults).split(u';'))
                    wb.automaton().addFault(*orva::sim::Fault::parse(f.trimmed()));
            }
            if (clock.monotonic - t0 > HangLimit) {
                hung = true;
                wb.state().runState = RunState::Stopped;
            }
        };
        wb.start();
        ASSERT_TRUE(armed);
        EXPECT_FALSE(hung) << "the run did not end on its own";

        // The windows are free again and the run is over.
        EXPECT_FALSE(wb.state().seriesRunning);
        EXPECT_NE(wb.state().runState, RunState::Measuring);
        EXPECT_TRUE(wb.w->button(MethodWindow::Start)->isEnabled());
        EXPECT_TRUE(wb.w->grid()->isEnabled());

        // Row 1 was measured before the fault; row 2 has its own counts or none, never others.
        SampleTable &t = wb.table();
        EXPECT_EQ(t.text(1, 15), countOf(1));
        EXPECT_EQ(t.text(1, 10), countOf(1));
        const QString row2 = t.text(2, 15);
        EXPECT_TRUE(row2.isEmpty() || row2 == countOf(2)) << "row 2 counts " << row2.toStdString();
        EXPECT_EQ(t.text(2, 10), row2);
        switch (c.row2) {
        case Row2::Counted:
            EXPECT_EQ(row2, countOf(2));
            break;
        case Row2::Stopped:
            EXPECT_EQ(row2, QString());
            EXPECT_TRUE(t.text(2, 3).contains(QStringLiteral("POZOR, měření přerušeno")) || t.text(2, 1) == QStringLiteral("Er"))
                << t.text(2, 3).toStdString();
            break;
        case Row2::Marked:
            EXPECT_EQ(row2, QString());
            EXPECT_EQ(t.text(2, 1), QStringLiteral("Er"));
            break;
        }
        EXPECT_EQ(wb.returned(), c.returned);

        // The result file on disk holds what the table holds.
        QFile saved(wb.state().resultFilePath);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        SampleTable reread;
        readResultBytes(Alpha5, saved.readAll(), reread);
        for (int r = 1; r <= 2; ++r) {
            EXPECT_EQ(reread.text(r, 15), t.text(r, 15)) << "row " << r;
            EXPECT_EQ(reread.text(r, 1), t.text(r, 1)) << "row " << r;
        }
    }
    std::printf("fault matrix: %d series cells\n", cells);
}

// The detector detection (start-up, and the test count of every series start) under the faults of
// each of its steps: it ends, says true only with a decoded block behind it, and keeps the
// caller's counting time.
TEST(FaultMatrix, DetectorDetectionUnderEveryFaultEndsInADefinedState)
{
    struct DetectCell {
        const char *step;
        const char *faults;
        bool detected;
        int detector;   // afterwards
    } cells[] = {
        {"link test", "silent 85 x2", true, 1},
        {"link test", "silent 85", false, 1},
        {"link test", "wrong-echo", false, 1},
        {"link test", "vanish 85 0", false, 1},
        {"set time", "silent 3", false, 1},
        {"set time", "answer 3 9", true, 1},   // the time was set all the same; the count ran
        {"set time", "delay 3 6 x1", false, 1},
        {"start", "silent 5", false, 1},
        {"start", "lid-open x1", false, 1},
        {"start", "lid-open x1; split 5 0.002 x1", false, 1},
        {"start", "detector-removed x1", false, 1},
        {"start", "detector-changed 2", false, 2},
        {"start", "chamber-not-ready x1", true, 1},   // nothing counted, but the block names the detector
        {"start", "vanish 5 0", false, 1},
        {"start", "reset 5 0", false, 1},
        {"end byte", "end 14 x1", false, 1},
        {"end byte", "no-end x1", true, 1},
        {"end byte", "stray end 0 x1", true, 1},
        {"end byte", "vanish 5 0.5", false, 1},
        {"end byte", "reset 5 0.5", true, 1},   // ended from here; the block names the detector
        {"transfer", "silent 7", false, 1},
        {"transfer", "block-short 500", false, 1},
        {"transfer", "block-long 4 x1", true, 1},
        {"transfer", "block-endless 3 x1", false, 1},   // once took detector 255 from the stream
        {"transfer", "vanish 7 0.3", false, 1},
        {"transfer", "reset 7 0.3", false, 1},
    };
    int n = 0;
    for (const DetectCell &c : cells) {
        SCOPED_TRACE(testing::Message() << c.step << " / " << c.faults);
        ++n;
        TestContext t;
        t.pump->pollStep = 0.02;
        orva::sim::SimPort &sim = attachSimulator(t);
        for (const QString &f : QString::fromLatin1(c.faults).split(u';'))
            sim.automaton().addFault(*orva::sim::Fault::parse(f.trimmed()));
        t.ctx.state.measureTime = 77;
        const double t0 = t.clock->monotonic;
        bool hung = false;
        t.pump->onPoll = [&] {
            if (t.clock->monotonic - t0 > HangLimit) {
                hung = true;
                t.ctx.state.runState = RunState::Stopped;
            }
        };
        const bool detected = DetectDetector(t.ctx);
        EXPECT_FALSE(hung);
        EXPECT_EQ(detected, c.detected);
        EXPECT_EQ(t.ctx.state.cfg.detector, c.detector);
        EXPECT_EQ(t.ctx.state.measureTime, 77);
        EXPECT_EQ(detected, t.ctx.state.runState != RunState::Stopped);
    }
    std::printf("fault matrix: %d detection cells\n", n);
}

// Every other path that counts (a plateau point, the guard search, the HV scan, the service's
// transfer, the test count before a series) under the faults that once gave a count that was not
// measured: a start the automaton refused, a block that never ends, a restart during the count,
// a device that went away. Each ends on its own, records no count for the point it was on, keeps
// the points before it, and leaves the run stopped.
TEST(FaultMatrix, EveryCountingPathUnderTheCountFaultsRecordsOnlyWhatItMeasured)
{
    enum class Path { PlateauPoint, GuardSearch, HvScan, Transfer, ShortCount };
    const char *pathNames[] = {"plateau point", "guard search", "HV scan", "transfer", "short count"};
    const char *faults[] = {"chamber-not-ready x1", "block-endless 3 x1", "reset 5 0", "vanish 5 0"};
    int cells = 0;
    for (Path path : {Path::PlateauPoint, Path::GuardSearch, Path::HvScan, Path::Transfer, Path::ShortCount}) {
        for (const char *fault : faults) {
            SCOPED_TRACE(QStringLiteral("%1 / %2").arg(QLatin1String(pathNames[int(path)]), QLatin1String(fault)).toStdString());
            ++cells;
            TestContext t;
            orva::sim::Scenario sc = RunBench::scenario(DetectorScintillation);
            sc.curves[QStringLiteral("guard")] = orva::sim::Curve{340, 1, 0};
            sc.guardRate = 100;   // from 350 V on, 3000 counts in 30 s
            orva::sim::SimPort &sim = attachSimulator(t, sc);
            AppState &s = t.ctx.state;
            s.cfg.changerCapacity = 16;
            s.cfg.planchetCount = 16;
            s.cfg.hvSettleTime = 0;
            s.cfg.measureInterval = 0;
            s.cfg.hvAlpha4 = {500, 1500};
            s.cfg.hvSecondary = {300, 1300};
            s.cfg.secondaryTestRate = 500;
            s.cfg.secondaryTestTime = 30;
            for (auto &w : s.cfg.windows)
                w = DiscriminatorWindow{1, 256};
            s.cfg.currentMethod = PlateauAlpha4;
            s.currentPlanchet = 3;
            s.measureTime = 5;
            s.requestedTime = 1;
            t.pump->pollStep = 0.02;
            PlateauModel model;
            ResetPlateauView(t.ctx, model);

            // Armed once the first point has its count; at once for the single counts.
            const int firstColumn = path == Path::GuardSearch ? ColGuardCount : ColMainCount;
            const bool pointwise = path == Path::PlateauPoint || path == Path::GuardSearch || path == Path::HvScan;
            bool armed = false, hung = false;
            const double t0 = t.clock->monotonic;
            const auto arm = [&] {
                armed = true;
                sim.automaton().addFault(*orva::sim::Fault::parse(QString::fromLatin1(fault)));
            };
            if (!pointwise)
                arm();
            t.pump->onPoll = [&] {
                if (!armed && !model.text(1, firstColumn).trimmed().isEmpty())
                    arm();
                if (t.clock->monotonic - t0 > HangLimit) {
                    hung = true;
                    s.runState = RunState::Stopped;
                }
            };
            bool counted = true;
            switch (path) {
            case Path::PlateauPoint:
                counted = MeasurePlateau(t.ctx, model).ranThrough();
                break;
            case Path::GuardSearch:
                counted = MeasureSecondaryWorkingPoint(t.ctx, model).ranThrough();
                break;
            case Path::HvScan: {
                const HvScanResult r = runHvScan(t.ctx, model, HvScanSettings{false, 500, 600, 20, 5});
                counted = r.points == 6;
                break;
            }
            case Path::Transfer: {
                // The service's "Start", then its transfer of the block.
                s.runState = RunState::Idle;
                AutomatCommand(t.ctx, CommandCode::Start);
                const SpectrumRecord r = TransferSpectrum(t.ctx);
                counted = r.impHlav != 0;
                EXPECT_EQ(std::count(r.spectra[0].begin(), r.spectra[0].end(), 0), SpectrumChannels);
                break;
            }
            case Path::ShortCount:
                counted = ShortCountMeasurement(t.ctx).counted();
                break;
            }
            t.pump->onPoll = nullptr;
            EXPECT_TRUE(armed);
            EXPECT_FALSE(hung) << "did not end on its own";
            EXPECT_FALSE(counted);
            EXPECT_NE(s.runState, RunState::Measuring);
            EXPECT_FALSE(s.plateauRunning);
            if (pointwise) {
                // The first point keeps its count; the second has none, or says it failed.
                EXPECT_FALSE(model.text(1, firstColumn).trimmed().isEmpty());
                const QString second = model.text(2, firstColumn).trimmed();
                EXPECT_TRUE(second.isEmpty() || second == QStringLiteral("Er")) << second.toStdString();
                EXPECT_EQ(path == Path::GuardSearch ? model.point(2).guardCount : model.point(2).mainCount, 0.0f);
            }
        }
    }
    std::printf("fault matrix: %d counting-path cells\n", cells);
}
