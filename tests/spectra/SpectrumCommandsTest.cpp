// What the spectrum window does with the automaton and the configuration, against the in-process
// automaton on the fake clock.
#include "ConfigFile.h"
#include "Link.h"
#include "RunSupport.h"
#include "SpectrumCommands.h"
#include "PinnedSeparator.h"
#include <gtest/gtest.h>
#include <numeric>

using namespace orva;
using namespace orva::test;

// Runs a spectrum start on the scintillation bench and checks the order of commands, the wait and
// the SERVIS.SPK record that is saved when no result file is set.
TEST(SpectrumStart, SetsTheVoltagesSettlesAndSavesOnePlanchetBesideTheResult)
{
    RunBench b(1, DetectorScintillation);
    AppState &s = b.t.ctx.state;
    s.runState = RunState::Idle;
    s.resultFilePath.clear();
    s.cfg.currentMethod = 21;           // the discriminator window 1..256
    s.currentPlanchet = 2;              // two counts per second
    // A nonzero value in a repeat row, so the later check on spectra[3][0] shows that the saved
    // record does not carry this stale count.
    s.repeatSpectra[3][0] = 77;         // left from an earlier row
    const double before = b.t.clock->seconds;
    EXPECT_EQ(StartSpectrumMeasurement(b.t.ctx, {910, 10, 510}, &countPlanchetForSpectrum).outcome, StartOutcome::Measured);
    // The expected order is main voltage, guard voltage, planchet move, count time, start, and
    // then the block fetch.
    EXPECT_EQ(b.commands(), (std::vector<QByteArray>{W(4, 910), W(2, 510), B({113, 2, 0}), W(3, 10), B({5, 0, 0}),
                                                      B({7, 0, 0})}));
    EXPECT_TRUE(b.t.status->texts.contains("VN na hlavním detektoru U=910 [V] se ustaluje, čekejte prosím "));
    // This is only a lower bound: 5 s of settling, 2 s for the planchet conditions and the 10 s
    // count, with polling allowed to add more.
    EXPECT_GE(b.t.clock->seconds - before, 5 + 2 + 10);   // settle, conditions, count
    // With the result path cleared, the start points it at SERVIS.SRV in the home folder, and the
    // spectrum is saved as SERVIS.SPK beside it.
    EXPECT_EQ(s.resultFilePath, QDir(b.t.homeDir()).filePath("SERVIS.SRV"));

    const SpectrumLoad servis = loadSpectrumFile(QDir(b.t.homeDir()).filePath("SERVIS.SPK"), SpectrumNameRule::Spk);
    ASSERT_TRUE(servis.record) << servis.message.toStdString();
    const SpectrumRecord &r = *servis.record;
    EXPECT_EQ(r.measureTime, 10);
    EXPECT_EQ(r.mainHv, 910);
    EXPECT_EQ(r.guardHv, 510);
    // Planchet 2 gives two counts a second, so 10 s yields 20 pulses, all of them in spectrum one.
    EXPECT_EQ(r.impAco, 20);
    EXPECT_EQ(std::accumulate(r.spectra[0].begin(), r.spectra[0].end(), int64_t(0)), 20);
    // The stale 77 put in the repeat row before the start does not reach the saved record.
    EXPECT_EQ(r.spectra[3][0], 0);

    // With a result file the spectrum goes beside it; an earlier stop does not block a new start.
    s.resultFilePath = QDir(b.t.homeDir()).filePath("EP/SERIE.DEP");
    s.runState = RunState::Stopped;
    EXPECT_EQ(StartSpectrumMeasurement(b.t.ctx, {910, 10, 510}, &countPlanchetForSpectrum).outcome, StartOutcome::Measured);
    // The spectrum takes the result file's base name with SPK, so SERIE.DEP in EP gives SERIE.SPK
    // in the same folder.
    EXPECT_TRUE(QFile::exists(QDir(b.t.homeDir()).filePath("EP/SERIE.SPK")));
}

// The proportional detector is refused with a warning box, before any command is sent and before
// the measuring callback runs.
TEST(SpectrumStart, TheProportionalDetectorIsRefusedBeforeAnythingIsSent)
{
    RunBench b(1, DetectorProportional);
    b.t.ctx.state.runState = RunState::Idle;
    int measured = 0;
    // Counts its calls so the test can show it was never reached.
    const auto measure = [&](AppContext &, const QString &) -> std::optional<CountSet> {
        ++measured;
        return std::nullopt;
    };
    EXPECT_EQ(StartSpectrumMeasurement(b.t.ctx, {1650, 10, 1550}, measure).outcome, StartOutcome::Refused);
    EXPECT_TRUE(b.commands().empty());
    EXPECT_EQ(measured, 0);
    // The refusal leaves the run Stopped, not Idle.
    EXPECT_EQ(b.t.ctx.state.runState, RunState::Stopped);
    ASSERT_EQ(b.t.dialogs->shown.size(), 1u);
    EXPECT_EQ(b.t.dialogs->shown[0].text, "Pro tento detektor není tato metoda vhodná !");
    EXPECT_EQ(b.t.dialogs->shown[0].title, "Pozor");
}

TEST(SpectrumWorkingPoint, EfficiencyQuestionAndConfigurationWrite)
{
    PinnedSeparator comma;
    TestContext t;
    AppState &s = t.ctx.state;
    s.cfg.changerCapacity = 16;
    s.cfg.standards[1].activity = 0.02f;    // 20 Bq
    s.cfg.standards[1].plateauLength = 150;
    s.cfg.standards[1].relativeSlope = 3;
    s.selectedStandard = 2;
    s.plateauRunning = true;                  // a series waits
    s.runState = RunState::Idle;

    // No: nothing stored, the series keeps waiting.
    t.dialogs->script.push_back({"Parametry spektra:", MsgResult::No, {}});
    EXPECT_FALSE(StandardWorkingPoint(t.ctx, 40, {910, 10, 510}, false));
    EXPECT_FLOAT_EQ(s.standardCounts, 40);
    // The efficiency is stored in the configuration state even when the answer is No.
    EXPECT_FLOAT_EQ(s.cfg.measuredAlphaEfficiency, 0.2f);   // 40 / (0.02 * 1000 * 10)
    EXPECT_TRUE(s.plateauRunning);
    EXPECT_FALSE(QFile::exists(t.ctx.path("AUTOMAT.CFG")));
    ASSERT_EQ(t.dialogs->shown.size(), 1u);
    // The box shows the time, the main voltage and the efficiency to four decimals with the pinned
    // comma, and its lines are joined by CR.
    EXPECT_EQ(t.dialogs->shown[0].text, "Parametry spektra:\r\rČas měření\t: 10  [s] \rVN \t\t: 910  [V] \r"
                                        "Účinnost\t\t: 0,2000  [1/(Bq.s)]\r\rChcete vypočítané parametry zapsat do CFG ?");
    EXPECT_EQ(t.dialogs->shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(t.dialogs->shown[0].buttons, MsgButtons::YesNo);

    // Yes: the record takes the efficiency and the voltages, AUTOMAT.CFG is written, the series goes on.
    t.dialogs->script.push_back({"Parametry spektra:", MsgResult::Yes, {}});
    // With a series waiting, Yes ends the plateau wait and moves the run to Measuring.
    EXPECT_TRUE(StandardWorkingPoint(t.ctx, 40, {910, 10, 510}, false));
    EXPECT_FALSE(s.plateauRunning);
    EXPECT_EQ(s.runState, RunState::Measuring);
    // A fresh context reads AUTOMAT.CFG back from the home folder, which proves the write reached
    // the file and not only the state.
    AppContext stored;
    stored.home = t.homeDir();
    ASSERT_TRUE(readConfig(stored, ConfigOptions{false}).ok());
    const StandardRecord &r = stored.state.cfg.standards[1];
    EXPECT_FLOAT_EQ(r.efficiency, 0.2f);
    // Storing the working point resets the standard's plateau length and relative slope to zero.
    EXPECT_FLOAT_EQ(r.plateauLength, 0);
    EXPECT_FLOAT_EQ(r.relativeSlope, 0);
    EXPECT_EQ(r.mainHv, 910);
    EXPECT_EQ(r.secondaryHv, 510);
    EXPECT_FLOAT_EQ(stored.state.cfg.measuredAlphaEfficiency, 0.2f);

    // Outside a series a Yes starts nothing.
    s.runState = RunState::Idle;
    t.dialogs->script.push_back({"Parametry spektra:", MsgResult::Yes, {}});
    // Idle here means no series is waiting, so a Yes leaves the run as it is.
    EXPECT_TRUE(StandardWorkingPoint(t.ctx, 40, {910, 10, 510}, true));
    EXPECT_EQ(s.runState, RunState::Idle);

    // An efficiency no counter can have (the activity in Bq instead of kBq: 40 counts a second
    // from 2 Bq) is refused before the question; nothing changes.
    s.cfg.standards[1].activity = 0.002f;
    t.dialogs->shown.clear();
    // 0.002 kBq is 2 Bq, so 40 / (2 × 10) = 2, which is above one; the refusal comes before any
    // question and both stored values stay 0.2.
    EXPECT_FALSE(StandardWorkingPoint(t.ctx, 40, {910, 10, 510}, true));
    ASSERT_EQ(t.dialogs->shown.size(), 1u);
    EXPECT_TRUE(t.dialogs->shown[0].text.startsWith("Vypočtená účinnost 2,0000 [1/(Bq.s)] není možná"));
    EXPECT_FLOAT_EQ(s.cfg.measuredAlphaEfficiency, 0.2f);
    EXPECT_FLOAT_EQ(s.cfg.standards[1].efficiency, 0.2f);
}

TEST(SpectrumWorkingPoint, EfficiencyOneAndTheMissingStandard)
{
    // A zero activity or a zero time gives exactly 1.
    EXPECT_DOUBLE_EQ(standardEfficiency(40, 0, 10), 1);      // activity 0
    EXPECT_DOUBLE_EQ(standardEfficiency(40, 0.002f, 0), 1);  // no time
    // 30 / (3 Bq × 100 s) = 0.1.
    EXPECT_NEAR(standardEfficiency(30, 0.003f, 100), 0.1, 1e-6);

    TestContext t;
    // Standard 0 means none is selected; the counts are still stored before the refusal.
    t.ctx.state.selectedStandard = 0;
    // A loaded spectrum says why too, in the status and in a box alike.
    EXPECT_FALSE(StandardWorkingPoint(t.ctx, 55, {910, 10, 510}, true));
    ASSERT_EQ(t.dialogs->shown.size(), 1u);
    EXPECT_EQ(t.dialogs->shown[0].text, "Není definovaný etalon, účinnost spektra ze souboru nelze stanovit.");
    EXPECT_EQ(t.status->statusText(), t.dialogs->shown[0].text);
    EXPECT_FLOAT_EQ(t.ctx.state.standardCounts, 55);
    // With the last argument false the message points to the service mode instead, under the ORVA
    // title.
    EXPECT_FALSE(StandardWorkingPoint(t.ctx, 55, {910, 10, 510}, false));
    ASSERT_EQ(t.dialogs->shown.size(), 2u);
    EXPECT_EQ(t.dialogs->shown[1].text, "Není definovaný etalon, asi jste v servisním režimu.");
    EXPECT_EQ(t.dialogs->shown[1].title, "ORVA");
}

TEST(SpectrumTransfer, FetchesTheBlockOfTheLastCountAsSpectrumOne)
{
    TestContext t;
    orva::sim::Scenario sc = RunBench::scenario(DetectorScintillation);
    sc.channels = 1024;
    attachSimulator(t, sc);
    AppState &s = t.ctx.state;
    // Set above the scenario's 1024 channels, so that the transfer's change to 1024 can be seen.
    s.cfg.adcChannels = 4096;
    s.cfg.currentMethod = 0;
    // Drives the automaton directly to make a last count for the transfer to fetch.
    AutomatCommandValue(t.ctx, CommandCode::MainHvScintillation, 910);   // on the plateau
    AutomatCommand(t.ctx, CommandCode::MovePlanchet, 3, 0);
    AutomatCommandValue(t.ctx, CommandCode::MeasureTime, 10);
    AutomatCommand(t.ctx, CommandCode::Start);
    // The 99s make the zero check on spectra two to five show that the transfer clears older data.
    s.spectrum.fill(99);   // anything older is cleared first
    const SpectrumRecord r = TransferSpectrum(t.ctx);
    EXPECT_EQ(s.cfg.adcChannels, 1024);
    EXPECT_EQ(s.runState, RunState::Idle);
    EXPECT_EQ(r.impAco, 30);   // planchet 3 for 10 s, all channels
    EXPECT_EQ(std::accumulate(r.spectra[0].begin(), r.spectra[0].end(), int64_t(0)), 30);
    for (int k = 1; k < SpectrumCount; ++k)
        EXPECT_EQ(std::count(r.spectra[size_t(k)].begin(), r.spectra[size_t(k)].end(), 0), SpectrumChannels);
    EXPECT_EQ(r.measureTime, s.measureTime);
}
