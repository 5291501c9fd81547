// Whole series against the in-process automaton with the fake clock.
#include "RunSupport.h"
#include "Fakes.h"
#include "Link.h"
#include "TextCodec.h"
#include "MethodRegistry.h"
#include "BetaResultFiles.h"
#include "ResultFiles.h"
#include "StartSeries.h"
#include "TableCommands.h"
#include "PinnedSeparator.h"
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

// One expectation row per method window: the test sends the row's method through a four-row series
// and checks that exactly one frame carries the main voltage and at most one carries the guard
// voltage. For method 5, W(1, 920) is the frame {1, 3, 152} (920 = 3 × 256 + 152), and W(2, 520)
// is {2, 2, 8}.
struct WindowCase {
    int method;
    int mainCommand;      // 4 or 1 with the scintillation detector
    int mainHv;
    int guardHv;          // 0: no guard voltage sent
    QString promptStart;  // empty: no question
};

// Standard records hold 900 + 10 (n-1) / 500 + 10 (n-1); method 12 keeps the present 777 / 333.
const WindowCase Windows[] = {
    {1, 4, 910, 510, "Na misce č.1 není standard pro stanovení VN,\rChcete nastavit U =  910 ?"},
    {2, 4, 910, 510, "Metoda neumožňuje měřit pracovní bod hlavního detektoru,\rChcete nastavit U =  910"},
    {3, 4, 900, 500, "Na misce č.1 není standard pro stanovení VN,\rChcete nastavit U =  900"},
    {5, 1, 920, 520, "Na misce č.1 není standard pro stanovení VN,\rChcete nastavit Hlavní U =  920 a Vedlejší U =  520"},
    {6, 4, 930, 0, "Na misce č.1 není standard pro stanovení VN,\rChcete nastavit U =  930"},
    {7, 1, 920, 520, "Na misce č.1 není standard pro stanovení VN,\rChcete nastavit U =  920"},
    {9, 4, 910, 510, "Chcete nastavit U =  910 ? - stlačte 'ANO'"},
    {10, 1, 900, 500, ""},
    {12, 4, 777, 333, "Na misce č.1 není standard pro stanovení VN,\rChcete nastavit Hlavní U =  777 a Vedlejší U =  333"},
    {13, 4, 940, 540, "Na misce č.1 není standard pro stanovení VN,\rChcete nastavit U =  940"},
    {14, 4, 950, 550, "Na misce č.1 není standard pro stanovení VN,\rChcete nastavit U =  950"},
};

// Parametrised over the Windows table. The fixture holds one PinnedSeparator for the whole of each
// case, as the plain tests below do by declaring one locally.
class WholeSeries : public ::testing::TestWithParam<WindowCase> {
protected:
    test::PinnedSeparator comma;
};

} // namespace

// Row 1 of every case carries no standard, so every window except method 10 asks the high-voltage
// question, and the bench's standing Yes answers it.
TEST_P(WholeSeries, MeasuresWritesAndSavesEveryRowOfTheWindow)
{
    const WindowCase w = GetParam();
    // The description supplies the columns and flags the expectations depend on: count and total
    // columns, per-row evaluation codes, initOnEntry, planchetEveryRow and variant.
    const RunDescription &d = *runDescriptionFor(w.method);
    RunBench b(4);
    AppState &s = b.t.ctx.state;
    // No standard record holds 777 or 333. Per the table, method 12 is the only window whose
    // voltages can come from these present settings.
    s.cfg.scintillationHv = s.cfg.proportionalHv = 777;
    s.cfg.guardHv = 333;
    // Row 2 gets the window's first per-row evaluation code, or VZO when the window has none. That
    // row is what produces the (true, 2) evaluation expected further down.
    const QString standardSample = d.perRowEvalCodes.isEmpty() ? QStringLiteral("VZO") : d.perRowEvalCodes.first();
    // Planchet n counts n per second. Row 1 (planchet 1, 10 s, 2 repeats) therefore gives 10 and
    // 10 with a total of 20.
    b.row(1, "POZ", 10, 2);
    b.row(2, standardSample, 10, 1);
    b.row(3, "vzo", 20, 1);   // lower case is measured too
    b.row(4, "ABC", 10, 1);   // not a code of the window: skipped

    // run() dereferences the same description and returns SeriesRun::completed().
    const bool completed = b.run(w.method);
    EXPECT_TRUE(completed);

    // The question, its title, and the voltages it set.
    const auto &shown = b.t.dialogs->shown;
    // An empty promptStart marks the window that asks nothing. In that case no dialog of any kind
    // may appear.
    if (w.promptStart.isEmpty()) {
        EXPECT_TRUE(shown.empty());
    } else {
        ASSERT_FALSE(shown.empty());
        EXPECT_TRUE(shown[0].text.startsWith(w.promptStart)) << shown[0].text.toStdString();
        EXPECT_EQ(shown[0].title, "Pozor...");
        EXPECT_EQ(shown[0].buttons, MsgButtons::YesNoCancel);
    }
    // The main voltage is sent once, before any planchet moves. Sending it again per row would add
    // frames with the same operation code and fail this comparison.
    EXPECT_EQ(b.commandsWith(uint8_t(w.mainCommand)), std::vector<QByteArray>{W(w.mainCommand, w.mainHv)});
    if (w.guardHv)
        EXPECT_EQ(b.commandsWith(2), std::vector<QByteArray>{W(2, w.guardHv)});
    else
        EXPECT_TRUE(b.commandsWith(2).empty());

    // Planchets moved in order and returned at the end; counting times as the rows ask.
    EXPECT_EQ(b.commandsWith(113), (std::vector<QByteArray>{B({113, 1, 0}), B({113, 2, 0}), B({113, 3, 0}), B({113, 0, 0})}));
    // One time frame per repeat. Row 1 has two repeats of 10 s, row 2 one of 10 s and row 3 one of
    // 20 s. Row 4 sends nothing, so there are four frames, matching the four operation-5 and four
    // operation-7 frames below.
    EXPECT_EQ(b.commandsWith(3), (std::vector<QByteArray>{W(3, 10), W(3, 10), W(3, 10), W(3, 20)}));
    EXPECT_EQ(b.commandsWith(5).size(), 4u);
    EXPECT_EQ(b.commandsWith(7).size(), 4u);
    // Operation 112 appears once only for windows whose description sets initOnEntry.
    EXPECT_EQ(b.commandsWith(112).size(), d.initOnEntry ? 1u : 0u);

    // Planchet n counts n per second.
    const int k1 = d.countColumnBase + 1, k2 = d.countColumnBase + 2;
    // Worked counts: row 2 is planchet 2 for 10 s (20), and row 3 is planchet 3 for 20 s (60). Row
    // 4's code is not the window's, so its cells stay empty.
    EXPECT_EQ(b.table.text(1, k1), "10");
    EXPECT_EQ(b.table.text(1, k2), "10");
    EXPECT_EQ(b.table.text(1, d.totalColumn), formatNumber(20, d.totalFormat));
    EXPECT_EQ(b.table.text(2, k1), "20");
    EXPECT_EQ(b.table.text(3, k1), "60");
    EXPECT_EQ(b.table.text(3, d.totalColumn), formatNumber(60, d.totalFormat));
    EXPECT_EQ(b.table.text(4, k1), "");
    EXPECT_EQ(b.table.text(4, d.totalColumn), "");

    // Saved after every row; the file on disk holds the last row's counts.
    EXPECT_GE(b.saves, 4);
    // The bench's saveTable writes dump() as tab-separated lines, so the 60 appears between tabs
    // once row 3 has been saved.
    EXPECT_TRUE(b.savedFile().contains("\t60\t"));
    // The start planchet left behind after a completed series differs with the description's
    // planchetEveryRow flag: 4 when it is set, 3 otherwise.
    EXPECT_EQ(s.startPlanchet, d.planchetEveryRow ? 4 : 3);
    EXPECT_EQ(s.runState, RunState::Idle);

    // The spectrum file of row 3: 20 s and 60 counts in repeat 1's channels.
    const QString ext = d.variant == RunVariant::Aerosol ? ".SPA" : ".SPK";
    QByteArray spk;
    ASSERT_TRUE(readWholeFile(QDir(b.t.ctx.home).filePath("EP/SERIE_03" + ext), test::kTestFileLimit, spk));
    ASSERT_EQ(spk.size(), SpectrumFileSize);
    ByteReader r(spk);
    // The leading 16-bit value is the counting time of the row, 20 s.
    EXPECT_EQ(r.i16(0), 20);
    // The first 1024 32-bit values after the time hold all 60 counts, since row 3 has only one
    // repeat.
    int64_t sum = 0;
    for (int c = 0; c < 1024; ++c)
        sum += r.i32(2 + 4 * c);
    EXPECT_EQ(sum, 60);
    EXPECT_EQ(r.i32(20482), 60);

    // Evaluations: after the standard-sample row, and at the end of the completed series.
    std::vector<std::pair<bool, int>> evals;
    // Each evaluation is reduced to (fromRun, row) so that order and origin can be compared as one
    // list.
    for (const auto &e : b.evaluations)
        evals.emplace_back(e.fromRun, e.row);
    std::vector<std::pair<bool, int>> expected;
    // The expected list is built from the description: a per-row evaluation after row 2 if the
    // window has evaluation codes, then (false, 0) at the end if it evaluates the finished series.
    if (!d.perRowEvalCodes.isEmpty())
        expected.emplace_back(true, 2);
    if (d.finalEvaluation)
        expected.emplace_back(false, 0);
    EXPECT_EQ(evals, expected);
    // The status line reports evaluated results and the end of measurement exactly when the
    // description asks for them.
    EXPECT_EQ(b.t.status->texts.contains("Výsledky jsou vyhodnoceny"), d.finalEvaluation);
    EXPECT_EQ(b.t.status->texts.contains("Měření ukončeno"), d.showEnded);
    // Locked at the start, unlocked at the end; the command engine's own lock never touches it.
    EXPECT_EQ(b.hooks->seriesLocks, (std::vector<bool>{true, false}));
    // Every call reached the window, every row mark a row of its table.
    EXPECT_EQ(b.hooks->refused, QStringList());
}

// The name generator gives each case a readable suffix such as "method12", so a failing window can
// be identified from the test name.
INSTANTIATE_TEST_SUITE_P(Windows, WholeSeries, ::testing::ValuesIn(Windows),
                         [](const auto &info) { return "method" + std::to_string(info.param.method); });

namespace {

// Builds a fault that fires once (remaining = 1), with value as the payload the automaton reports
// for that kind.
orva::sim::Fault fault(orva::sim::FaultKind kind, int value = 0)
{
    orva::sim::Fault f;
    f.kind = kind;
    f.value = value;
    f.remaining = 1;
    return f;
}

// Counts exact frame matches, e.g. how often planchet 17 was moved to.
int countOf(const std::vector<QByteArray> &frames, const QByteArray &frame)
{
    return int(std::count(frames.begin(), frames.end(), frame));
}

} // namespace

// Row 1 asks for five 100 s repeats. The poll hook notes the clock time when the third count
// (operation 5) is running, then presses Stop more than 30 s later. The runState check keeps it
// from pressing Stop twice.
TEST(SeriesRun, StopDuringRepeatThreeOfFiveKeepsTwoRepeatsAndReturnsThePlanchet)
{
    test::PinnedSeparator comma;
    RunBench b(2);
    b.row(1, "POZ", 100, 5);
    b.row(2, "VZO", 100, 1);
    auto &sim = b.sim->automaton();
    double thirdStart = -1;
    b.t.pump->onPoll = [&] {
        // thirdStart is recorded only once; later polls just compare the clock against it.
        if (thirdStart < 0 && sim.count(5) == 3 && sim.counting())
            thirdStart = b.t.clock->seconds;
        if (thirdStart >= 0 && b.t.clock->seconds - thirdStart > 30 && b.t.ctx.state.runState == RunState::Measuring)
            b.t.ctx.state.runState = RunState::Stopped;   // the Stop button
    };
    // A stopped series is not completed, so run() returns false.
    EXPECT_FALSE(b.run(5));   // Mereni4

    // The repeats cell is rewritten to the two finished repeats, 100 + 100 = 200 in the total
    // column.
    EXPECT_EQ(b.table.text(1, 5), "2");
    EXPECT_EQ(b.table.text(1, 15), "100");
    EXPECT_EQ(b.table.text(1, 16), "100");
    EXPECT_EQ(b.table.text(1, 17), "");   // the interrupted repeat has no count
    EXPECT_EQ(b.table.text(1, 18), "");
    EXPECT_EQ(b.table.text(1, 10), "200");
    // The description stays; the note follows it.
    EXPECT_TRUE(b.table.text(1, 3).startsWith("popis vzorku v misce č.1 — POZOR, měření přerušeno t[s]=3"))
        << b.table.text(1, 3).toStdString();
    EXPECT_EQ(b.table.text(2, 15), "");   // the next row is not measured
    // Stopping while counting sends operation 6 to the automaton before the planchet goes back
    // with 113 0 0.
    EXPECT_GE(sim.count(6), 1);           // the count was stopped on the automaton
    EXPECT_EQ(b.commands().back(), B({113, 0, 0}));
    EXPECT_TRUE(b.evaluations.empty());
    // The interrupted row stays the start planchet, so a resumed series measures row 1 again.
    EXPECT_EQ(b.t.ctx.state.startPlanchet, 1);   // a resumed series starts at the stopped row
    EXPECT_EQ(b.t.ctx.state.runState, RunState::Idle);
    // What is on disk already holds the interrupted row.
    const QString onDisk = fromCp1250(b.savedFile());
    EXPECT_TRUE(onDisk.contains("\tpopis vzorku v misce č.1 — POZOR, měření přerušeno t[s]=3"));
    EXPECT_TRUE(onDisk.contains("\t200\t"));
    EXPECT_FALSE(b.hooks->seriesLocks.back());
}

// A 60 s conditions wait runs after each planchet arrives. The hook presses Stop 20 s after the
// first move command, before any count starts.
TEST(SeriesRun, StopDuringTheConditionsWaitCountsNothing)
{
    RunBench b(1);
    b.t.ctx.state.cfg.measureInterval = 60;
    b.row(1, "POZ", 10, 2);
    auto &sim = b.sim->automaton();
    double moved = -1, stoppedAt = -1;
    b.t.pump->onPoll = [&] {
        if (moved < 0 && sim.count(113) == 1)
            moved = b.t.clock->seconds;
        if (moved >= 0 && stoppedAt < 0 && b.t.clock->seconds - moved > 20) {
            stoppedAt = b.t.clock->seconds;
            b.t.ctx.state.runState = RunState::Stopped;
        }
    };
    // Only the absence of count frames and the note matter here, so the return value is not
    // checked.
    b.run(1);
    EXPECT_TRUE(b.commandsWith(3).empty());
    EXPECT_TRUE(b.commandsWith(5).empty());
    EXPECT_EQ(b.table.text(1, 16), "");
    EXPECT_EQ(b.table.text(1, 11), "");
    // The repeats cell reads 1 after the stop, although the row asked for 2.
    EXPECT_EQ(b.table.text(1, 5), "1");
    EXPECT_EQ(b.table.text(1, 3), "popis vzorku v misce č.1 — POZOR, měření přerušeno t[s]=10");
    EXPECT_EQ(b.commands().back(), B({113, 0, 0}));
    // The counter showed the seconds of the wait (it starts after the planchet has arrived) and
    // the stop ended it within a second.
    EXPECT_TRUE(b.t.status->texts.contains("Čekejte prosím, ustalují se podmínky pro měření ...  17/ 60 [s]"));
    EXPECT_FALSE(b.t.status->texts.contains("Čekejte prosím, ustalují se podmínky pro měření ...  18/ 60 [s]"));
}

// The fault is added once row 1's two repeats have been read (two operation-7 frames), so it hits
// the move to planchet 2.
TEST(SeriesRun, MissingPlanchetIsMarkedErAndSkippedWhileTheSeriesGoesOn)
{
    RunBench b(3);
    for (int r = 1; r <= 3; ++r)
        b.row(r, "VZO", 10, 2);
    auto &sim = b.sim->automaton();
    bool added = false;
    b.t.pump->onPoll = [&] {
        if (!added && sim.count(7) == 2) {   // row 1 done
            sim.addFault(fault(orva::sim::FaultKind::Mechanics, 0x40));
            added = true;
        }
    };
    EXPECT_TRUE(b.run(3));
    // The code cell becomes Er and the automaton's message is appended to the description. Row 2
    // is skipped and the series goes on.
    EXPECT_EQ(b.table.text(2, 1), "Er");
    EXPECT_EQ(b.table.text(2, 3), "popis vzorku v misce č.2 — E2 miska neni v poloze,");
    EXPECT_EQ(b.table.text(2, 15), "");   // not counted
    EXPECT_EQ(b.table.text(2, 16), "");
    // Row 3 is still counted at planchet 3 for 10 s, giving 30.
    EXPECT_EQ(b.table.text(3, 15), "30");
    EXPECT_EQ(b.commandsWith(3).size(), 4u);   // rows 1 and 3 only
    EXPECT_EQ(b.commands().back(), B({113, 0, 0}));
}

// The same missing-planchet fault, with a payload that also reports low air pressure, ends the
// series instead of skipping the row.
TEST(SeriesRun, MechanicsFaultStopsTheSeriesWithoutNoteAndWithoutReturn)
{
    RunBench b(3);
    for (int r = 1; r <= 3; ++r)
        b.row(r, "VZO", 10, 1);
    auto &sim = b.sim->automaton();
    bool added = false;
    b.t.pump->onPoll = [&] {
        if (!added && sim.count(7) == 1) {
            sim.addFault(fault(orva::sim::FaultKind::Mechanics, 0x50));
            added = true;
        }
    };
    EXPECT_FALSE(b.run(3));
    EXPECT_EQ(b.table.text(2, 1), "Er");
    // The fault follows the description; no interruption note over it.
    EXPECT_EQ(b.table.text(2, 3), "popis vzorku v misce č.2 — E2 miska neni v poloze,E4 nedostatečný tlak vzduchu,");
    EXPECT_EQ(b.table.text(2, 15), "");
    // No 113 0 0 after a mechanics fault: the changer is not asked to return the planchet.
    EXPECT_EQ(b.commandsWith(113), (std::vector<QByteArray>{B({113, 1, 0}), B({113, 2, 0})}));   // no return
    EXPECT_TRUE(b.t.dialogs->texts().join("|").contains("Nastala chyba mechaniky :"));
    EXPECT_TRUE(b.evaluations.empty());
    EXPECT_FALSE(b.hooks->seriesLocks.back());
    // The Er row has already been saved to disk when the series ends.
    EXPECT_TRUE(b.savedFile().contains("Er\t"));
}

// Each case arms a one-shot fault before the run starts, so it is reported at the first status
// exchange.
TEST(SeriesRun, LidOpenOrDetectorChangedAtTheStartEndsTheSeriesInOrder)
{
    struct Case {
        orva::sim::FaultKind kind;
        int value;
        QString box;
        int detectorAfter;
    };
    const Case cases[] = {
        {orva::sim::FaultKind::LidOpen, 0, "Je otevřené víko, měření nebylo nastartováno!", 1},
        {orva::sim::FaultKind::DetectorChanged, 2, "Byl změněn detektor, start musí být opakován.", 2},
    };
    for (const Case &c : cases) {
        RunBench b(2);
        b.row(1, "POZ", 10, 1);
        b.row(2, "VZO", 10, 1);
        b.sim->automaton().addFault(fault(c.kind, c.value));
        EXPECT_FALSE(b.run(5));
        EXPECT_TRUE(b.t.dialogs->texts().contains(c.box)) << c.box.toStdString();
        // Only the detector-change case leaves the detector number reported by the fault in the
        // configuration.
        EXPECT_EQ(b.t.ctx.state.cfg.detector, c.detectorAfter);
        EXPECT_EQ(b.table.text(1, 15), "");
        EXPECT_EQ(b.table.text(1, 10), "");
        // Nothing was counted, yet row 1 gets the interruption note and the planchet is still
        // returned.
        EXPECT_EQ(b.table.text(1, 3), "popis vzorku v misce č.1 — POZOR, měření přerušeno t[s]=10");
        EXPECT_EQ(b.table.text(2, 15), "");
        EXPECT_EQ(b.commands().back(), B({113, 0, 0}));
        EXPECT_FALSE(b.hooks->seriesLocks.back());
    }
}

// The automaton has 32 positions but the configuration loads 16 at a time, so the table is
// measured in two loadings. Each row counts 1 s at n per second, giving n in column 16.
TEST(SeriesRun, SecondLoadingOfA32TableOnA16Changer)
{
    for (bool yes : {false, true}) {
        // The automaton has the positions; the configuration says 16 at once.
        RunBench b(32, 1, 32);
        b.t.ctx.state.cfg.changerCapacity = 16;
        b.t.ctx.state.cfg.measureInterval = 0;
        for (int r = 1; r <= 32; ++r)
            b.row(r, "VZO", 1, 1);
        // The first scripted answer takes the high-voltage question. The second answers the
        // message about the last planchet of the loading: Yes continues with rows 17..32, No ends
        // the series uncompleted.
        b.t.dialogs->script.push_back({"Na misce", MsgResult::Yes, {}});
        b.t.dialogs->script.push_back({"Byla změřena poslední miska série,\rzadejte další sérii a stiskněte 'Ano'",
                                       yes ? MsgResult::Yes : MsgResult::No, {}});
        EXPECT_EQ(b.run(1), yes);
        const auto loading = std::count_if(b.t.dialogs->shown.begin(), b.t.dialogs->shown.end(),
                                           [](const auto &s) { return s.title == "Upozornění"; });
        // The loading message, titled Upozornění, appears exactly once for 32 rows on a 16-place
        // changer.
        EXPECT_EQ(loading, 1);
        EXPECT_EQ(b.table.text(16, 16), "16");
        EXPECT_EQ(b.table.text(17, 16), yes ? "17" : "");
        EXPECT_EQ(countOf(b.commands(), B({113, 17, 0})), yes ? 1 : 0);
        // The final evaluation runs only when the second loading was accepted and the series
        // completed.
        EXPECT_EQ(b.evaluations.size(), yes ? 1u : 0u);
        EXPECT_EQ(b.commands().back(), B({113, 0, 0}));
    }
}

// The stored start planchet of 5 makes the series ask where to begin. Each case gives the typed
// answer, or none for a cancelled question, and the planchet the first move should go to.
TEST(SeriesRun, FirstPlanchetQuestionAndResumedSeries)
{
    struct Case {
        std::optional<QString> answer;
        int first;
    };
    // The cases pin how answers are read. 20 and 0 lie outside rows 1..8 and fall back to 1, as do
    // an empty answer and a cancel. "2,5" gives 2 and "3.5" gives 4.
    const Case cases[] = {{QString("5"), 5}, {QString("20"), 1}, {QString("0"), 1}, {QString(""), 1},
                          {std::nullopt, 1}, {QString("2,5"), 2}, {QString("3.5"), 4}};
    for (const Case &c : cases) {
        RunBench b(8);
        for (int r = 1; r <= 8; ++r)
            b.row(r, "VZO", 10, 1);
        b.t.ctx.state.startPlanchet = 5;
        b.t.dialogs->script.push_back({"Pokud stlačíte Ok", MsgResult::Ok, c.answer});
        b.run(3);   // Mereni3
        ASSERT_FALSE(b.t.dialogs->shown.empty());
        EXPECT_EQ(b.t.dialogs->shown[0].title, "První měřená miska");
        EXPECT_EQ(b.t.dialogs->shown[0].text,
                  "Pokud stlačíte Ok, bude zahájeno měření od uvedené misky, Zrušit znamená start od první misky");
        // The high-voltage question comes before any planchet moves, also when starting further down.
        EXPECT_TRUE(b.t.dialogs->shown[1].text.startsWith("Na misce č.1 není standard"));
        const auto moves = b.commandsWith(113);
        ASSERT_FALSE(moves.empty());
        EXPECT_EQ(moves.front(), B({113, c.first, 0})) << (c.answer ? c.answer->toStdString() : "cancel");
        // Rows first..8 plus the return. For example, first = 5 gives moves 5, 6, 7, 8, 0, which
        // is 8 - 5 + 2 = 5 frames.
        EXPECT_EQ(int(moves.size()), 8 - c.first + 2);
        for (int r = 1; r < c.first; ++r)
            EXPECT_EQ(b.table.text(r, 15), "");
        // Row 8 is always reached: planchet 8 for 10 s gives 80.
        EXPECT_EQ(b.table.text(8, 15), "80");
    }
}

TEST(SeriesRun, BetaAlfaMeasuresTwoBlocksWithTheirVoltages)
{
    test::PinnedSeparator comma;
    const int n = 3;
    RunBench b(2 * n + 1, 2);
    AppState &s = b.t.ctx.state;
    // planchetCount is n rather than the seven rows of the table. Start planchet 4 triggers the
    // restart notice as the first dialog.
    s.cfg.planchetCount = n;
    s.startPlanchet = 4;
    const QStringList codes = {"URA", "VZO", "POZ", "", "KCL", "VZO", "POZ"};
    for (int r = 1; r <= 2 * n + 1; ++r) {
        b.row(r, codes[r - 1], 10, 1);
        b.table.setText(r, 0, r <= n ? QString("%1 alfa").arg(r) : r > n + 1 ? QString("%1 beta").arg(r - n - 1) : "");
    }
    // Yes to the voltage summary that lists the beta, guard and alpha voltages.
    b.t.dialogs->script.push_back({QStringLiteral("Chcete pokračovat v měření ?"), MsgResult::Yes, {}});
    EXPECT_TRUE(b.run(8));

    const auto &shown = b.t.dialogs->shown;
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Měření bylo přerušeno na misce č.: 4\r\nBude opět odstartováno od 1. misky.");
    EXPECT_EQ(shown[1].text, "Napětí pro měření BETA : 920 [V]\rNapětí pro vedlejší detektor : 520 [V]\r"
                             "Napětí pro měření ALFA : 900 [V]\rChcete pokračovat v měření ?");
    EXPECT_EQ(shown[1].icon, MsgIcon::Question);

    // Voltages of entry 1 before the alpha block, of entry 3 before the beta block (proportional:
    // operation 1 and the settle wait), and the planchet numbers from the header cells.
    std::vector<QByteArray> seq;
    for (const auto &c : b.commands())
        if (c[0] == 1 || c[0] == 2 || c[0] == char(113))
            seq.push_back(c);
    // Each block gets its own voltages, followed by planchets 1..3, and there is a single return
    // at the end. The proportional detector uses operation 1, and each voltage change brings one
    // settle wait, giving the two counted below.
    const std::vector<QByteArray> expected = {W(1, 900), W(2, 500), B({113, 1, 0}), B({113, 2, 0}), B({113, 3, 0}),
                                              W(1, 920), W(2, 520), B({113, 1, 0}), B({113, 2, 0}), B({113, 3, 0}),
                                              B({113, 0, 0})};
    EXPECT_EQ(seq, expected);
    EXPECT_EQ(b.settleWaits, 2);
    EXPECT_EQ(b.table.text(4, 15), "");
    EXPECT_EQ(b.table.text(1, 15), "10");
    // Row 7 is beta planchet 3: 10 s × 3 = 30.
    EXPECT_EQ(b.table.text(7, 15), "30");
    EXPECT_EQ(b.table.text(7, 10), "30");
    // Spectra are named after table rows: the alpha block writes .SPA and the beta block .SPB.
    EXPECT_TRUE(QFile::exists(QDir(b.t.ctx.home).filePath("EP/SERIE_01.SPA")));
    EXPECT_TRUE(QFile::exists(QDir(b.t.ctx.home).filePath("EP/SERIE_05.SPB")));
    EXPECT_FALSE(b.table.background(1, 0).isValid());
    std::vector<std::pair<bool, int>> evals;
    for (const auto &e : b.evaluations)
        evals.emplace_back(e.fromRun, e.row);
    // The URA row (1) and the KCL row (5) are each evaluated during the run, and the completed
    // series is evaluated once more.
    EXPECT_EQ(evals, (std::vector<std::pair<bool, int>>{{true, 1}, {true, 5}, {false, 0}}));
    EXPECT_TRUE(b.t.status->texts.contains("Měření ukončeno"));
}

// Three ways the start can refuse voltages. Each must end before any count frame, with the changer
// returned and the series buttons unlocked.
TEST(SeriesRun, ARefusedVoltageEndsBeforeAnyCount)
{
    {   // Cancel in the high-voltage question.
        RunBench b(2);
        b.row(1, "POZ");
        b.t.dialogs->script.push_back({"Na misce", MsgResult::Cancel, {}});
        EXPECT_FALSE(b.run(1));
        EXPECT_TRUE(b.t.dialogs->texts().contains("Hodnota VN nebyla stanovena, měření bude ukončeno"));
        EXPECT_TRUE(b.commandsWith(4).empty());
        EXPECT_TRUE(b.commandsWith(3).empty());
        EXPECT_EQ(b.commands().back(), B({113, 0, 0}));
        EXPECT_FALSE(b.hooks->seriesLocks.back());
    }
    {   // No, the file dialog cancelled, and No to trying again: nothing is sent.
        // Declining the question leads to the file dialog. An empty path counts as cancelled, and
        // No to repeating the step ends the run without sending any voltage.
        RunBench b(2);
        b.row(1, "POZ");
        b.t.dialogs->script.push_back({"Na misce", MsgResult::No, {}});
        b.t.dialogs->script.push_back({"Načtení hodnot", MsgResult::Ok, QString()});
        b.t.dialogs->script.push_back({"Chcete opakovat tento krok ?", MsgResult::No, {}});
        EXPECT_FALSE(b.run(1));
        EXPECT_TRUE(b.commandsWith(4).empty());
        EXPECT_TRUE(b.commandsWith(2).empty());
        EXPECT_TRUE(b.commandsWith(3).empty());
    }
    {   // A spectrum standard while the spectrum part is absent.
        // An SPE standard in row 1 ends the run with a status text and no dialog.
        RunBench b(2);
        b.row(1, "SPE", 10, 1);
        b.row(2, "POZ", 10, 1);
        EXPECT_FALSE(b.run(1));
        EXPECT_TRUE(b.t.dialogs->shown.empty());
        EXPECT_TRUE(b.t.status->texts.contains("Standard na misce č.:1 nelze změřit (SPE), měření končí"));
        EXPECT_TRUE(b.commandsWith(3).empty());
        EXPECT_EQ(b.commands().back(), B({113, 0, 0}));
    }
}

// Both methods start at planchet 3 on a proportional detector. Method 3 sends the record's main
// and guard voltages with operation 1 and waits once. Method 6 sends only W(4, 930) and does not
// wait.
TEST(SeriesRun, ProportionalDetectorYesSetsGuardAndWaitsExceptInTrev)
{
    for (int method : {3, 6}) {
        RunBench b(4, 2);
        for (int r = 1; r <= 4; ++r)
            b.row(r, "VZO", 10, 1);
        b.t.ctx.state.startPlanchet = 3;
        b.t.dialogs->script.push_back({"Pokud", MsgResult::Ok, QString("3")});
        b.run(method);
        std::vector<QByteArray> hv;
        for (const auto &c : b.commands())
            if (c[0] == 1 || c[0] == 2 || c[0] == 4)
                hv.push_back(c);
        if (method == 3) {
            EXPECT_EQ(hv, (std::vector<QByteArray>{W(1, 900), W(2, 500)}));
            EXPECT_EQ(b.settleWaits, 1);
        } else {
            EXPECT_EQ(hv, (std::vector<QByteArray>{W(4, 930)}));
            EXPECT_EQ(b.settleWaits, 0);
        }
        EXPECT_EQ(b.commandsWith(113).front(), B({113, 3, 0}));
    }
}

// Rows longer than 15000 s are counted in parts of at most 15000 s, each part with its own start.
// For example, 40000 s is counted as 15000 + 15000 + 10000. The spectrum's time field then holds
// the value listed per case.
TEST(SeriesRun, LongRowIsCountedIn15000SecondParts)
{
    struct Case {
        int seconds;
        std::vector<QByteArray> times;
        int fileTime;
    };
    const Case cases[] = {{40000, {W(3, 15000), W(3, 15000), W(3, 10000)}, 10000},
                          {30000, {W(3, 15000), W(3, 15000)}, 0},
                          {15000, {W(3, 15000)}, 15000}};
    for (const Case &c : cases) {
        RunBench b(1);
        // A coarser poll step keeps the fake clock from stepping 0.02 s through many hours of
        // counting.
        b.t.pump->pollStep = 0.5;
        b.row(1, "POZ", c.seconds, 1);
        EXPECT_TRUE(b.run(1));
        EXPECT_EQ(b.commandsWith(3), c.times);
        EXPECT_EQ(b.commandsWith(5).size(), c.times.size());
        EXPECT_EQ(b.table.text(1, 16), QString::number(c.seconds));
        QByteArray spk;
        ASSERT_TRUE(readWholeFile(QDir(b.t.ctx.home).filePath("EP/SERIE_01.SPK"), test::kTestFileLimit, spk));
        ByteReader r(spk);
        EXPECT_EQ(r.i16(0), c.fileTime);
        int64_t sum = 0;
        for (int ch = 0; ch < 1024; ++ch)
            sum += r.i32(2 + 4 * ch);
        // Planchet 1 counts 1 per second, so the channel sum of repeat 1 equals the row's seconds.
        EXPECT_EQ(sum, c.seconds);   // the three spectra summed into repeat 1's place
        EXPECT_EQ(r.i32(20482), c.seconds);
    }
    // A window with a 16-bit time cannot take 40000 s: the run stops before counting the row.
    RunBench b(2);
    b.row(1, "POZ", 40000, 1);
    b.row(2, "POZ", 10, 1);
    // Method 3 is the window with the 16-bit time: row 1 is refused before any time frame, and row
    // 2 is never reached.
    EXPECT_FALSE(b.run(3));
    EXPECT_TRUE(b.commandsWith(3).empty());
    EXPECT_EQ(b.table.text(2, 15), "");
    EXPECT_EQ(b.commands().back(), B({113, 0, 0}));
    EXPECT_EQ(b.t.ctx.state.runState, RunState::Idle);
}

// The window entry point, runSeriesFromWindow, is stopped during row 4. The saved result file must
// then carry the start planchet, so that loading it and starting again resumes at row 4.
TEST(StartSeries, InterruptedSeriesIsSavedWithItsStartPlanchetAndResumes)
{
    RunBench b(6);
    const MethodDescription *md = methodDescription(3);
    ASSERT_NE(md, nullptr);
    AppState &s = b.t.ctx.state;
    // newTable lays out six rows for method 3. The rows are then given codes so every one is
    // measured.
    newTable(*md, b.table, b.t.ctx, "6");
    for (int r = 1; r <= 6; ++r)
        b.row(r, "VZO", 10, 1);
    QDir(b.t.ctx.home).mkpath("CSN_B");
    s.resultFilePath = QDir(b.t.ctx.home).filePath("CSN_B/SERIE.CSN");
    auto &sim = b.sim->automaton();
    b.t.pump->onPoll = [&] {
        if (sim.count(5) == 5 && sim.counting())   // the test count, then rows 1..3, then row 4
            s.runState = RunState::Stopped;
    };
    s.runState = RunState::Measuring;
    runSeriesFromWindow(b.t.ctx, *md, b.table);

    const auto cmds = b.commands();
    ASSERT_GE(cmds.size(), 4u);
    // Before any planchet moves, the series sends a 1 s test count, its read-out frames and the
    // mechanics initialisation.
    EXPECT_EQ(cmds[0], W(3, 1));   // the one-second test count, then the mechanics
    EXPECT_EQ(cmds[1], B({5, 0, 0}));
    EXPECT_EQ(cmds[2], B({7, 0, 0}));
    EXPECT_EQ(cmds[3], B({112, 0, 0}));
    EXPECT_EQ(s.cfg.planchetCount, 6);
    EXPECT_EQ(s.startPlanchet, 4);

    // The file on disk carries the rows measured so far and where to go on.
    SampleTable fresh;
    // Reset to 1 so that reading 4 back after LoadTable can only come from the file.
    s.startPlanchet = 1;
    ASSERT_EQ(LoadTable(b.t.ctx, 3, fresh, s.resultFilePath).status, LoadStatus::Loaded);
    EXPECT_EQ(s.startPlanchet, 4);
    EXPECT_EQ(fresh.text(3, 15), "30");
    // Row 4 was interrupted after counting had begun, so its note ends with the seconds counted
    // rather than a fixed value.
    EXPECT_TRUE(fresh.text(4, 3).startsWith("popis vzorku v misce č.4 — POZOR, měření přerušeno t[s]="));   // the seconds counted
    EXPECT_EQ(fresh.text(5, 15), "");

    // Resumed from the loaded table at planchet 4.
    b.t.pump->onPoll = nullptr;
    // Clearing the automaton's record lets the move list below contain only the resumed series.
    sim.clearRecord();
    b.t.dialogs->script.push_back({"Pokud stlačíte Ok", MsgResult::Ok, QString("4")});
    s.runState = RunState::Measuring;
    runSeriesFromWindow(b.t.ctx, *md, fresh);
    // Resumed at the answer 4: rows 4..6 are measured and the planchet returned. Row 3's saved
    // count is kept.
    EXPECT_EQ(b.commandsWith(113), (std::vector<QByteArray>{B({113, 4, 0}), B({113, 5, 0}), B({113, 6, 0}), B({113, 0, 0})}));
    EXPECT_EQ(fresh.text(6, 15), "60");
    EXPECT_EQ(fresh.text(3, 15), "30");
    EXPECT_EQ(fresh.text(4, 3), "popis vzorku v misce č.4") << "measured again: the note is gone";
}

// A save that reports failure stops the series right after the first row, which has already been
// counted and returned.
TEST(SeriesRun, ARefusedSaveEndsTheSeriesInOrder)
{
    RunBench b(3);
    for (int r = 1; r <= 3; ++r)
        b.row(r, "VZO");
    b.t.dialogs->script.push_back({"Na misce", MsgResult::Yes, {}});
    RunTarget target = b.target();
    // Replaces only the bench's saveTable. Evaluation still goes through the bench.
    target.saveTable = [&b] {
        ++b.saves;
        return false;   // the file cannot be written (the failure has been shown)
    };
    SeriesRun run(b.t.ctx, *runDescriptionFor(3), target);
    run.run();
    EXPECT_FALSE(run.completed());
    // Planchet 1 was counted and went back; nothing more was measured without a file.
    EXPECT_EQ(b.commandsWith(113), (std::vector<QByteArray>{B({113, 1, 0}), B({113, 0, 0})}));
    EXPECT_EQ(b.table.text(2, 15), QString());
}

// The sample numbers in column 2 exceed 65535. The series must still write and reread its ABM
// file, and the number the file's field cannot hold comes back empty.
TEST(StartSeries, BetaAlfaSeriesWithSampleNumbersBeyond16BitsReachesItsFile)
{
    RunBench b(5);
    const MethodDescription *md = methodDescription(8);
    ASSERT_NE(md, nullptr);
    AppState &s = b.t.ctx.state;
    // With "2" as the planchet count, newTable makes rows 1-2 alpha, row 3 the separator and rows
    // 4-5 beta, so only those four rows get codes.
    newTable(*md, b.table, b.t.ctx, "2");   // rows 1-2 alfa, 3 separator, 4-5 beta
    for (int r : {1, 2, 4, 5}) {
        b.row(r, "VZO", 10, 1);
        b.table.setText(r, 2, QString::number(240114 + r));
    }
    QDir(b.t.ctx.home).mkpath("BETA_ALFA");
    s.resultFilePath = QDir(b.t.ctx.home).filePath("BETA_ALFA/SERIE.ABM");
    b.t.dialogs->script.push_back({"Chcete pokračovat v měření ?", MsgResult::Yes, {}});
    s.runState = RunState::Measuring;
    runSeriesFromWindow(b.t.ctx, *md, b.table);

    QByteArray bytes;
    ASSERT_TRUE(readWholeFile(s.resultFilePath, test::kTestFileLimit, bytes));
    SampleTable back;
    ASSERT_TRUE(readAbmFile(bytes, back).ok());
    EXPECT_FALSE(b.table.text(5, 15).isEmpty());
    EXPECT_EQ(back.text(5, 15), b.table.text(5, 15));   // the last planchet's counts are on disk
    EXPECT_EQ(back.text(4, 1), QStringLiteral("VZO"));
    EXPECT_EQ(back.text(1, 2), QString());              // the number the field cannot hold
}

// The lower-case "ser" row is a service row. No window moves to it (two 113 frames: row 1 and the
// return), but each window reports it differently.
TEST(SeriesRun, ServiceRowsAndTheReentryLine)
{
    for (int method : {1, 3, 5}) {
        RunBench b(2);
        b.row(1, "POZ", 10, 1);
        b.row(2, "ser", 10, 1);
        // With a run already entered, each window's handling of the re-entry is checked through
        // the Opakovani inic line in the KOM log.
        b.t.ctx.state.runEntered = true;   // a run already entered
        EXPECT_TRUE(b.run(method));
        EXPECT_EQ(b.commandsWith(113).size(), 2u);   // row 1 and the return
        const bool text = method != 5;
        EXPECT_EQ(b.t.status->texts.contains("Servisní měření misky č.:2"), text);
        EXPECT_EQ(b.t.dialogs->texts().contains("Funkce 'Servisní měření' není aktivována."), method == 3);
        QByteArray log;
        readWholeFile(QDir(b.t.ctx.home).filePath("EP/SERIE.KOM"), test::kTestFileLimit, log);
        // Method 3 writes no re-entry line; the other two do.
        EXPECT_EQ(log.contains("Opakovani inic  0  1  1 "), method != 3) << method;
    }
}

// A series started while runState is already Stopped fails at once. It must still release every
// lock it took and send nothing to the automaton.
TEST(SeriesRun, AFailedStartLeavesNothingLocked)
{
    // The other windows' series buttons included.
    RunBench b(1);
    b.row(1, "POZ");
    std::vector<int> series;
    b.t.ctx.services.lockSeriesButtons = [&](SeriesLock mode) { series.push_back(int(mode)); };
    b.t.ctx.state.runState = RunState::Stopped;
    EXPECT_FALSE(b.run(1));
    // The other windows' series buttons get exactly two calls, with modes 0 then 1.
    EXPECT_EQ(series, (std::vector<int>{0, 1}));
    EXPECT_FALSE(b.hooks->seriesLocks.back());
    EXPECT_TRUE(b.commands().empty());
}

// The KCL row is counted and evaluated, and the bench's evaluation returns false. The series then
// ends before row 2 and returns the planchet.
TEST(SeriesRun, AnEfficiencyCheckAnsweredNoEndsTheSeriesInOrder)
{
    RunBench b(3);
    b.row(1, "KCL");
    b.row(2, "VZO");
    b.row(3, "VZO");
    b.evaluationResult = false;
    EXPECT_FALSE(b.run(5));
    EXPECT_EQ(b.table.text(1, 15), "10");
    EXPECT_EQ(b.table.text(2, 15), "");
    EXPECT_EQ(b.commands().back(), B({113, 0, 0}));
    EXPECT_EQ(b.evaluations.size(), 1u);
}

// Seven repeats but only five count columns: five counts of 1 s at 1 per second. The fifth lands
// in column 20, column 21 stays empty and the total is 5.
TEST(SeriesRun, MoreThanFiveRepeatsCountFiveIntoTheFiveCountColumns)
{
    // A pasted cell can hold more repeats than the row has count columns.
    RunBench b(1);
    b.t.ctx.state.cfg.measureInterval = 0;
    b.row(1, "POZ", 1, 7);
    EXPECT_TRUE(b.run(13));
    EXPECT_EQ(b.commandsWith(5).size(), 5u);
    EXPECT_EQ(b.table.text(1, 20), "1");
    EXPECT_EQ(b.table.text(1, 21), "");
    EXPECT_EQ(b.table.text(1, 11), "5");
}
