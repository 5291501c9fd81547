// One planchet: the conditions wait, the 15000-s parts and the spectrum file.
#include "MeasurePlanchet.h"
#include "Fakes.h"
#include "RunSupport.h"
#include "DataBlock.h"
#include "Link.h"
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

// Sets up one planchet of method 1 from changer position 2, with a 10-s count, main HV 910 and
// guard HV 510. The main HV is sent to the automaton first and then the record is cleared, so
// commands() lists only what each test causes.
struct PlanchetBench : RunBench {
    PlanchetBench(int detector = 1) : RunBench(1, detector)
    {
        AppState &s = t.ctx.state;
        s.cfg.currentMethod = 1;
        s.currentPlanchet = 2;
        s.requestedTime = 10;
        s.cfg.mainHv = 910;
        s.cfg.guardHv = 510;
        AutomatCommandValue(t.ctx, CommandCode::MainHvScintillation, 910);
        sim->automaton().clearRecord();
    }
};

} // namespace

TEST(MeasurePlanchet, FirstRepeatMovesAndWaitsLaterRepeatsOnlyCount)
{
    PlanchetBench b;
    AppState &s = b.t.ctx.state;
    // The first repeat sends the move of planchet 2, the 10-s time, the start and the block
    // transfer. It shows the conditions wait up to 2/2 s and plays one tone. The planchet counts 2
    // per second, so 10 s give 20.
    const PlanchetOutcome first = MeasurePlanchet(b.t.ctx, 1, QString(), true);
    EXPECT_EQ(b.commands(), (std::vector<QByteArray>{B({113, 2, 0}), W(3, 10), B({5, 0, 0}), B({7, 0, 0})}));
    EXPECT_EQ(first.end, PlanchetEnd::Counted);
    EXPECT_EQ(first.counts.impAco, 20);
    EXPECT_TRUE(b.t.status->texts.contains("Čekejte prosím, ustalují se podmínky pro měření ...  2/ 2 [s]"));
    EXPECT_EQ(b.t.tone->played, (std::vector<std::pair<int, int>>{{500, 100}}));

    b.sim->automaton().clearRecord();
    b.t.status->texts.clear();
    // A later repeat of the same planchet skips the move and the conditions wait: only time, start
    // and transfer go out.
    MeasurePlanchet(b.t.ctx, 2, QString(), true);
    EXPECT_EQ(b.commands(), (std::vector<QByteArray>{W(3, 10), B({5, 0, 0}), B({7, 0, 0})}));
    EXPECT_FALSE(b.t.status->texts.join("|").contains("ustalují"));
    // Each repeat has its own spectrum place.
    int64_t firstSum = 0, secondSum = 0;
    // Each repeat's 1024 channels sum to its own 20 counts, which shows the second repeat did not
    // add into the first.
    for (int c = 0; c < 1024; ++c) {
        firstSum += s.repeatSpectra[0][c];
        secondSum += s.repeatSpectra[1][c];
    }
    EXPECT_EQ(firstSum, 20);
    EXPECT_EQ(secondSum, 20);
}

TEST(MeasurePlanchet, WithoutDetectorNoStartIsSentButTheBlockIsFetched)
{
    PlanchetBench b;
    // With no detector the start frame is left out, but the time is still set and the block is
    // still fetched.
    b.t.ctx.state.cfg.detector = DetectorNone;
    MeasurePlanchet(b.t.ctx, 2, QString(), true);
    EXPECT_EQ(b.commands(), (std::vector<QByteArray>{W(3, 10), B({7, 0, 0})}));
}

TEST(MeasurePlanchet, APlanchetTheMechanicsFailedOnIsNotCounted)
{
    // A missing planchet: the move reports it, the row's window marks it, nothing is counted.
    for (const bool skip : {true, false}) {
        SCOPED_TRACE(skip);
        PlanchetBench b;
        b.sim->automaton().addFault(*sim::Fault::parse(QStringLiteral("mechanics 0x40 x1")));
        const PlanchetOutcome out = MeasurePlanchet(b.t.ctx, 1, QString(), skip);
        EXPECT_EQ(out.command.mechanicsFault, std::optional<uint8_t>(0x40));
        EXPECT_EQ(out.end, skip ? PlanchetEnd::NotCounted : PlanchetEnd::Counted);
        EXPECT_EQ(b.commands().size(), skip ? 1u : 4u);
        EXPECT_EQ(out.counts.impAco, skip ? 0 : 20);
    }
}

TEST(MeasurePlanchet, SpectrumFileIsPatchedAtItsOffsetsKeepingLaterBytes)
{
    PlanchetBench b;
    // The file is prefilled with 20600 bytes of 0xAA. The time sits at offset 0 and repeat 1's
    // 1024 int32 channels start at 2. Repeat 2 starts at 2 + 4*1024 = 4098 and comes back zeroed.
    // The total is at 20482, the main count at 20490 and the two voltages at 20494 and 20496.
    // Bytes from 20498 on keep their 0xAA.
    const QString path = QDir(b.t.ctx.home).filePath("EP/SERIE_02.SPK");
    ASSERT_TRUE(writeFileAtomically(path, QByteArray(20600, char(0xAA))));
    MeasurePlanchet(b.t.ctx, 1, path, true);
    QByteArray bytes;
    ASSERT_TRUE(readWholeFile(path, test::kTestFileLimit, bytes));
    ASSERT_EQ(bytes.size(), 20600);
    ByteReader r(bytes);
    EXPECT_EQ(r.i16(0), 10);
    int64_t sum = 0;
    for (int c = 0; c < 1024; ++c)   // repeat 1
        sum += r.i32(2 + 4 * c);
    EXPECT_EQ(sum, 20);
    EXPECT_EQ(r.i32(2 + 4 * 1024), 0);         // repeat 2 is empty
    EXPECT_EQ(r.i32(20482), 20);
    EXPECT_EQ(r.i32(20490), int32_t(b.sim->automaton().lastCount().main));
    EXPECT_EQ(r.i16(20494), 910);
    EXPECT_EQ(r.i16(20496), 510);
    EXPECT_EQ(uint8_t(bytes[20498]), 0xAA);
    EXPECT_EQ(uint8_t(bytes[20599]), 0xAA);
}

TEST(MeasurePlanchet, PartsOfALongCountAddUpWithoutWrapping)
{
    // 100,000 counts per second in one channel: each 15000-s part holds 1.5e9 counts, within the
    // count range; three parts together do not fit 32 bits and are held at the largest count.
    for (const auto &[rate, held] : {std::pair{100000.0, true}, std::pair{40000.0, false}}) {
        SCOPED_TRACE(rate);
        PlanchetBench b;
        b.sim->automaton().scenario().positions[2] =
            sim::Position{sim::Position::Loaded, {sim::Group{5, 5, rate, QStringLiteral("main")}}};
        AppState &s = b.t.ctx.state;
        s.requestedTime = 3 * MaxCountingPart;
        const PlanchetOutcome out = MeasurePlanchet(b.t.ctx, 1, QString(), true);
        // At 100,000 per second, 3 × 15000 s give 4.5e9, past the int32 maximum of 2147483647, so
        // the sum is held there. At 40,000 per second they give 1.8e9, which fits exactly.
        const int64_t expected = int64_t(rate) * 3 * MaxCountingPart;
        const int32_t top = std::numeric_limits<int32_t>::max();
        EXPECT_EQ(out.counts.impAco, held ? top : expected);
        EXPECT_EQ(s.repeatSpectra[0][4], held ? top : expected);
        EXPECT_EQ(out.counts.time, 3 * MaxCountingPart);
        // The saturated-sum status text appears only when the sum was held.
        EXPECT_EQ(b.t.status->texts.contains(saturatedSumText()), held);
    }
}

TEST(ChamberCommand, FillingCountsDownAndKeepsAStopRequest)
{
    PlanchetBench b;
    // The 90-s filling runs in 0.5-s poll steps. Its status counts down through 90 and 45 and ends
    // with "komora napuštěna", and an Idle run is left Idle.
    b.t.ctx.state.cfg.fillingTime = 90;
    b.t.ctx.state.runState = RunState::Idle;
    b.t.pump->pollStep = 0.5;
    ChamberCommand(b.t.ctx, ChamberStep::Fill);
    const auto &texts = b.t.status->texts;
    EXPECT_TRUE(texts.contains("Automat čeká na napuštění komory t=90 s"));
    EXPECT_TRUE(texts.contains("Automat čeká na napuštění komory t=45 s"));
    EXPECT_EQ(texts.last(), "komora napuštěna");
    EXPECT_EQ(b.t.ctx.state.runState, RunState::Idle);

    // A stop requested at the first poll ends the fill within 10 s. The Stopped state stays set
    // afterwards, so the caller still sees it.
    b.t.pump->onPoll = [&] { b.t.ctx.state.runState = RunState::Stopped; };
    const double start = b.t.clock->seconds;
    ChamberCommand(b.t.ctx, ChamberStep::Fill);
    EXPECT_LT(b.t.clock->seconds - start, 10);
    EXPECT_EQ(b.t.ctx.state.runState, RunState::Stopped);
}
