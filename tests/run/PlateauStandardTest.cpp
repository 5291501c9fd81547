// Plateau standards at the start of a series and the working point taken from a plateau file,
// against the in-process automaton with the fake clock.
#include "ByteRecord.h"
#include "PlateauFile.h"
#include "PlateauModel.h"
#include "ConfigFile.h"
#include "RunSupport.h"
#include "PinnedSeparator.h"
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

// The standard's curve: knee at 810 V, 2 %/100 V, discharge from 950 V. Planchet 1 counts 300 per
// second on the plateau (3000 in 10 s), planchet 2 is a sample.
struct PlateauBench : RunBench {
    PinnedSeparator comma;
    PlateauModel model;
    explicit PlateauBench(int rows, int detector) : RunBench(rows, detector)
    {
        AppState &s = t.ctx.state;
        for (StandardRecord &r : s.cfg.standards) {
            r.activity = 1;
            r.referenceDate = t.clock->now().date().toString(QStringLiteral("dd.MM.yyyy"));
        }
        s.cfg.standards[0].name = QStringLiteral("Am-241 DEMO-1       ");
        s.cfg.changerCapacity = 16;
        s.cfg.portSettings = QStringLiteral("9600,O,8,1");
    }
    void standard(sim::Curve curve, double rate)
    {
        auto &sc = sim->automaton().scenario();
        sc.curves[QStringLiteral("main")] = curve;
        sc.positions[1] = sim::Position{sim::Position::Loaded, {sim::Group{1, 100, rate}}};
    }
    bool runWithWindow(int method)
    {
        RunTarget target = this->target();
        target.plateau = &model;
        SeriesRun r(t.ctx, *runDescriptionFor(method), target);
        r.run();
        return r.completed();
    }
    std::vector<int> volts(uint8_t code) const
    {
        std::vector<int> out;
        for (const QByteArray &c : commandsWith(code))
            out.push_back(uint8_t(c[1]) * 256 + uint8_t(c[2]));
        return out;
    }
    QByteArray file(const QString &name) const
    {
        QFile f(QDir(t.ctx.home).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST(PlateauStandard, RowOneStaSetsTheWorkingPointAndStoresThePlateau)
{
    PlateauBench b(2, DetectorScintillation);
    AppState &s = b.t.ctx.state;
    s.cfg.hvAlpha4 = {0, 1000};
    b.standard(sim::Curve{750, 20, 2, 950, 100}, 300);
    b.row(1, "STA", 10, 1);
    b.table.setText(1, 3, QStringLiteral("Am-241 DEMO-1       měřeno 13.12."));
    b.row(2, "POZ", 10, 1);
    b.t.dialogs->script.push_back({QStringLiteral("Parametry plata"), MsgResult::No, {}});

    EXPECT_TRUE(b.runWithWindow(1));

    // 100 points 0..990 V at 10 V (tests/workpoint/fixtures/plateau_cases.py with the automaton's
    // curve): plateau 800..960 V, working point 880 V with 3037 counts.
    EXPECT_EQ(s.selectedStandard, 1);
    EXPECT_EQ(s.foundWorkingPoint, 880);
    EXPECT_EQ(b.table.text(1, 11), " 3037");
    EXPECT_EQ(b.table.text(1, 21), "3,04E-01");
    const std::vector<int> main = b.volts(4);
    ASSERT_EQ(main.size(), 102u);   // 0, the 100 points, the working point
    EXPECT_EQ(main[0], 0);
    EXPECT_EQ(main[100], 990);
    EXPECT_EQ(main[101], 880);
    EXPECT_EQ(b.sim->automaton().mainHv(), 880);
    EXPECT_TRUE(b.t.status->texts.contains(QStringLiteral("VN na hlavním detektoru U=880,0 [V] se ustaluje, čekejte prosím ")));
    // Row 2 counted at the working point, the series completed, the method back.
    EXPECT_EQ(b.table.text(2, 16), "20");
    EXPECT_EQ(s.cfg.currentMethod, 1);
    EXPECT_FALSE(b.model.runLocked());
    EXPECT_EQ(b.model.caption(), QStringLiteral("Nastavení pracovních bodů detektorů"));

    // The plateau beside the result file, with the plateau code of the run.
    const QByteArray plp = b.file(QStringLiteral("EP/SERIE.plp"));
    ASSERT_EQ(plp.size(), 2089);
    const ByteReader r(plp);
    EXPECT_EQ(r.i16(0), 1);
    EXPECT_EQ(r.i16(2), 1);
    EXPECT_EQ(r.f32(404 + 4 * 88), 880.0f);
    EXPECT_EQ(r.f32(4 + 4 * 88), 3037.0f);
    EXPECT_EQ(r.i16(2059), 880);
    EXPECT_EQ(r.i16(2064), 10);
    EXPECT_EQ(r.i16(2087), 21);

    // The next series takes the working point from that file ("No" to the voltage question).
    b.sim->automaton().clearRecord();
    b.row(1, "POZ", 10, 1);
    s.runState = RunState::Measuring;
    s.cfg.measuredAlphaEfficiency = 0.25f;
    b.t.dialogs->shown.clear();
    b.t.dialogs->script = {
        // The start planchet the first series left is offered; Cancel starts from the first.
        {QStringLiteral("Pokud stlačíte Ok, bude zahájeno měření"), MsgResult::Cancel, {}},
        {QStringLiteral("Na misce č.1"), MsgResult::No, {}},
        {QStringLiteral("Načtení hodnot"), MsgResult::Ok, QDir(b.t.ctx.home).filePath(QStringLiteral("EP/SERIE.plp"))},
        {QStringLiteral("Parametry plata"), MsgResult::No, {}},
        {QStringLiteral("Chcete nastavit VN na detektor VN=880 V ?"), MsgResult::Yes, {}},
    };
    EXPECT_TRUE(b.runWithWindow(1));
    EXPECT_TRUE(b.t.dialogs->script.empty());
    EXPECT_EQ(b.volts(4), (std::vector<int>{880}));   // Mereni1 sets the file's voltage with operation 4
    // The guard voltage the file holds: the declined analysis changed no voltage.
    EXPECT_EQ(b.volts(2), (std::vector<int>{510}));
    // StandardCounts (the line at 880 V, 3034.1) / (1 kBq × 1000 × 10 s).
    EXPECT_NEAR(s.cfg.measuredAlphaEfficiency, 0.30341f, 1e-4);
    EXPECT_EQ(b.model.caption(), QStringLiteral("Nastavení pracovního bodu [ ") +
                                     QDir(b.t.ctx.home).filePath(QStringLiteral("EP/SERIE.plp")) + " ]");
}

// The Po-210 window's standard row (plateau code 19): every hook the run and the engine call
// reaches the window, as for any other window.
TEST(PlateauStandard, ThePo210StandardRowReachesItsWindow)
{
    PlateauBench b(2, DetectorScintillation);
    AppState &s = b.t.ctx.state;
    s.cfg.hvAlpha4 = {0, 1000};
    b.standard(sim::Curve{750, 20, 2, 950, 100}, 300);
    b.row(1, "STA", 10, 1);
    b.row(2, "POZ", 10, 1);
    b.t.dialogs->script.push_back({QStringLiteral("Parametry plata"), MsgResult::No, {}});
    int lockedDuringThePlateau = 0;
    b.t.pump->onPoll = [&] { lockedDuringThePlateau += s.cfg.currentMethod == PlateauPo210 && !b.hooks->locks.empty(); };
    EXPECT_TRUE(b.runWithWindow(MethodPo210));
    b.t.pump->onPoll = nullptr;
    EXPECT_GT(lockedDuringThePlateau, 0);
    EXPECT_EQ(b.hooks->refused, QStringList());
    EXPECT_EQ(b.table.text(2, runDescriptionFor(MethodPo210)->countColumnBase + 1), "20");
}

TEST(PlateauStandard, APlateauFileWithoutAWorkingPointLeavesTheStoredEfficiencies)
{
    // Earlier the efficiencies became 1 here, and the end of the program wrote them to AUTOMAT.CFG.
    struct Case { const char *what; QByteArray bytes; QString message; };
    const Case cases[] = {
        {"an empty plateau", QByteArray(2089, '\0'), QStringLiteral("Pracovní bod nebyl stanoven !")},
        {"a file too short", QByteArray(100, '\0'), QStringLiteral("Došlo k chybě při čtení/zápisu souboru")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (int method : {1, 5}) {
            PlateauBench b(2, DetectorProportional);
            AppState &s = b.t.ctx.state;
            const QString path = QDir(b.t.ctx.home).filePath(QStringLiteral("X.plb"));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
            f.close();
            b.row(1, "POZ", 10, 1);
            s.cfg.measuredAlphaEfficiency = 0.25f;
            s.cfg.measuredBetaEfficiency = 0.4f;
            b.t.dialogs->script = {
                {QStringLiteral("Na misce č.1"), MsgResult::No, {}},
                {QStringLiteral("Načtení hodnot"), MsgResult::Ok, path},
            };
            if (c.bytes.size() == 2089)   // a whole file with no method in it
                b.t.dialogs->script.push_back({QStringLiteral("změřené s nedefinovanou metodou"), MsgResult::Yes, {}});
            EXPECT_FALSE(b.runWithWindow(method));
            EXPECT_TRUE(b.t.dialogs->texts().join('|').contains(c.message));
            EXPECT_TRUE(b.t.dialogs->texts().contains(QStringLiteral("Pracovní bod nebyl stanoven, měření končí...")));
            EXPECT_EQ(s.cfg.measuredAlphaEfficiency, 0.25f);
            EXPECT_EQ(s.cfg.measuredBetaEfficiency, 0.4f);
            EXPECT_TRUE(b.volts(1).empty());
            EXPECT_TRUE(b.commandsWith(5).empty());
        }
    }
}

TEST(PlateauStandard, BetaStandardFindsTheGuardVoltageAndStoresIt)
{
    PlateauBench b(2, DetectorProportional);
    AppState &s = b.t.ctx.state;
    s.cfg.hvBeta = {1000, 2000};
    s.cfg.hvSecondary = {300, 1500};
    s.cfg.secondaryTestRate = 500;
    s.cfg.secondaryTestTime = 60;
    b.standard(sim::Curve{1300, 25, 2, 1800, 150}, 100);
    auto &sc = b.sim->automaton().scenario();
    sc.curves[QStringLiteral("guard")] = sim::Curve{400, 10, 0, 700, 100};
    sc.guardRate = 6;   // 360 counts in 60 s on the guard's plateau, 500 at 733 V
    b.row(1, "STB", 10, 1);
    b.row(2, "POZ", 10, 1);
    b.t.dialogs->script = {
        {QStringLiteral("Parametry plata"), MsgResult::No, {}},   // the second analysis only
    };

    EXPECT_TRUE(b.runWithWindow(5));

    // No record named like the row: record 3 (Sr-90). Plateau 1360..1810 V: K 59 (1590 V) moves
    // to 40 (1390 V), where the efficiency is no longer 10 % below.
    EXPECT_EQ(s.selectedStandard, 3);
    EXPECT_EQ(s.foundWorkingPoint, 1390);
    EXPECT_EQ(b.volts(1).back(), 1390);
    // The guard search: 732 V is the step before the first to count 500 (744 V).
    EXPECT_EQ(s.cfg.guardHv, 732);
    EXPECT_EQ(b.sim->automaton().guardHv(), 732);
    EXPECT_EQ(s.cfg.standards[2].secondaryHv, 732);
    EXPECT_EQ(b.model.chartTitle(), QStringLiteral("    Vedlejší kanál :  732 [V] / N :  496  [Imp]  /  t : 60 s     "));
    AppContext stored;
    stored.home = b.t.ctx.home;
    ASSERT_TRUE(readConfig(stored, ConfigOptions{false}).ok());
    EXPECT_EQ(stored.state.cfg.standards[2].secondaryHv, 732);
    EXPECT_EQ(b.settleWaits, 1);   // the ten-minute wait of the proportional detector
    const QByteArray plb = b.file(QStringLiteral("EP/SERIE.plb"));
    ASSERT_EQ(plb.size(), 2089);
    const ByteReader r(plb);
    EXPECT_EQ(r.i16(2087), 25);
    EXPECT_EQ(r.i16(2066), 732);
    EXPECT_EQ(r.f32(804 + 4 * 36), 732.0f);   // guard voltage of point 37
    EXPECT_EQ(b.table.text(2, 15), "20");
}
