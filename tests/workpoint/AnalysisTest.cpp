// The plateau analysis on curves worked out by hand (fixtures/plateau_cases.py repeats the
// arithmetic in single precision apart from the program's code).
#include "ConfigFile.h"
#include "Fakes.h"
#include "Numbers.h"
#include "PlateauAnalysis.h"
#include "PlateauCommands.h"
#include "PlateauModel.h"
#include "PinnedSeparator.h"
#include <QFile>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

struct Curve {
    int firstHv;                   // voltage of point 1; the points are 30 V apart
    std::vector<float> counts;
};

// A scintillation detector scanned in 30-V steps: a fit window of 120 V / 30 = 4 points, half-width
// 2, so every window is a three-point fit whose slope is (N(c+1) − N(c−1)) / 60.
struct Analysis : ::testing::Test {
    PinnedSeparator comma;
    TestContext t;
    PlateauModel model;
    Analysis()
    {
        AppState &s = t.ctx.state;
        s.cfg.detector = DetectorScintillation;
        s.cfg.currentMethod = MethodAlpha4;
        s.plateauStep = 30;
        s.measureTime = 10;
        s.selectedStandard = 1;
        for (StandardRecord &r : s.cfg.standards) {
            r.activity = 1;   // 1 kBq on the day of the test: efficiency = N / 10 / 1000
            r.referenceDate = t.clock->now().date().toString(QStringLiteral("dd.MM.yyyy"));
        }
    }

    void load(const Curve &c)
    {
        for (int i = 1; i <= PlateauCapacity; ++i) {
            const bool on = i <= int(c.counts.size());
            model.point(i) = PlateauPoint{on ? float(c.firstHv + 30 * (i - 1)) : 0.0f, on ? c.counts[size_t(i - 1)] : 0.0f, 0, 0};
            model.setText(i, ColMainHv, on ? leadingBlank(c.firstHv + 30 * (i - 1)) : QString());
            model.setText(i, ColMainCount, on ? leadingBlank(double(c.counts[size_t(i - 1)])) : QString());
        }
    }
    PlateauAnalysis analyse(const Curve &c, bool offer = false)
    {
        load(c);
        return AnalysePlateau(t.ctx, model, offer);
    }
};

const Curve Tie{30, {0, 0, 10, 200, 600, 900, 1000, 1020, 1050, 1200, 1350, 1400, 1420, 1450, 1600, 2000, 3000}};
const Curve Above2700{2430, {0, 20, 1000, 3000, 4000, 4120, 4160, 4200, 4500, 4800, 4900, 4940, 4960, 4960, 5060, 5400, 6400}};
const Curve Widen{630, {0, 0, 100, 700, 950, 860, 990, 1000, 1000, 1010, 1020, 1030, 1040, 1100, 1300}};
const Curve Break{630, {0,    0,    50,   400,  1000, 1030, 1060, 1090, 1120, 1150, 1180, 1210, 1240, 1270,
                        1300, 1330, 1360, 1390, 1420, 1450, 1480, 1510, 1540, 1570, 1600, 1630, 2400, 3500}};
const Curve Negative{2430, {0, 20, 300, 800, 990, 1040, 1080, 1120, 1300, 1500, 1600, 1650, 1660, 1670, 1680, 1800, 2500}};

} // namespace

TEST(FitLine, LeastSquaresInSinglePrecision)
{
    PlateauArray u{}, n{};
    for (int i = 1; i <= 4; ++i) {
        u[size_t(i)] = float(1000 + 10 * i);
        n[size_t(i)] = float(3 * (1000 + 10 * i) - 2000);   // exactly N = 3U − 2000
    }
    float b = 7, s = 7;
    FitLine(u, n, b, s, 1, 4);
    EXPECT_FLOAT_EQ(s, 3.0f);
    EXPECT_NEAR(b, -2000.0f, 0.5f);   // the sums of U² lose the last digits in single precision
    b = 7, s = 7;
    FitLine(u, n, b, s, 3, 2);        // no points: the outputs stay
    EXPECT_EQ(b, 7);
    EXPECT_EQ(s, 7);
    FitLine(u, n, b, s, 2, 2);        // one point: no line
    EXPECT_EQ(b, 0);
    EXPECT_EQ(s, 0);
}

TEST(FitLine, WindowAndShortPlateauByDetectorAndMethod)
{
    struct Row { int detector, method, step, halfWidth, shortVolts; };
    const Row rows[] = {
        {DetectorScintillation, 1, 10, 6, 120},   // 0..1000 V: 12-point window, fits over 11 points
        {DetectorProportional, 25, 10, 12, 250},  // Mereni4's standard: 250 V, fits over 23 points
        {DetectorProportional, 5, 10, 15, 300},
        {DetectorProportional, 13, 10, 15, 250},  // 300-V window, but the 250-V short limit
        {DetectorProportional, 14, 10, 12, 300},
        {DetectorNone, 1, 1, 75, 150},
        {DetectorScintillation, 1, 0, 0, 120},    // no step: no window
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(QStringLiteral("detector %1 method %2").arg(r.detector).arg(r.method).toStdString());
        EXPECT_EQ(fitPlateau({}, {}, r.step, r.detector, r.method).halfWidth, r.halfWidth);
        EXPECT_EQ(shortPlateauVolts(r.detector, r.method), r.shortVolts);
    }
}

TEST_F(Analysis, CurvesWorkedOutByHand)
{
    struct Case {
        const char *rule;
        Curve curve;
        int method;
        int centre, start, end, k;
        int16_t workingPoint;
        bool shortWarning;
    };
    const Case cases[] = {
        // Windows 8 and 13 both rise by 50 counts: the later one is the plateau (11..15, K 13).
        {"ties go to the later window", Tie, 1, 13, 11, 15, 13, 390, true},
        // Window 13 (2790 V) is the flattest, but a non-beta method takes window 7 (2610 V).
        {"no window above 2700 V", Above2700, 1, 7, 5, 9, 7, 2610, true},
        // A beta method takes window 13; the plateau widens down to 9 and up to 16.
        {"beta methods above 2700 V", Above2700, 14, 13, 9, 16, 12, 2760, false},
        // Window 9 (7..11) widens down to point 5 past point 6 (13 % off the line), up to 14.
        {"widening in both directions", Widen, 1, 9, 5, 14, 9, 870, false},
        // A straight plateau 5..27: K 16 (1080 V); point 11 counts 11 % less than point 16, so K = 14.
        {"the efficiency break moves K", Break, 1, 25, 5, 27, 14, 1020, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        t.ctx.state.cfg.currentMethod = int16_t(c.method);
        t.ctx.state.foundWorkingPoint = 0;
        t.dialogs->shown.clear();
        const PlateauFit fit = [&] {
            PlateauArray u{}, n{};
            for (int i = 1; i <= int(c.curve.counts.size()); ++i) {
                u[size_t(i)] = float(c.curve.firstHv + 30 * (i - 1));
                n[size_t(i)] = c.curve.counts[size_t(i - 1)];
            }
            return fitPlateau(u, n, 30, DetectorScintillation, c.method);
        }();
        EXPECT_EQ(fit.centre, c.centre);
        const PlateauAnalysis a = analyse(c.curve);
        EXPECT_TRUE(a.found);
        EXPECT_EQ(a.start, c.start);
        EXPECT_EQ(a.end, c.end);
        EXPECT_EQ(a.workingIndex, c.k);
        EXPECT_EQ(t.ctx.state.foundWorkingPoint, c.workingPoint);
        EXPECT_EQ(t.ctx.state.wpCounts, c.curve.counts[size_t(c.k - 1)]);
        EXPECT_FLOAT_EQ(t.ctx.state.wpEfficiency, c.curve.counts[size_t(c.k - 1)] / 10.0f / 1000.0f);
        const bool warned = t.dialogs->texts().join('|').contains(QStringLiteral("délka plata je příliš malá"));
        EXPECT_EQ(warned, c.shortWarning);
        // The chart: the line between the ends, the marker at K, the marker bar on K.
        EXPECT_EQ(model.value(SeriesLine, c.start - 1), 0.0f);
        EXPECT_GT(*model.value(SeriesLine, c.start), 0.0f);
        EXPECT_EQ(model.value(SeriesMarker, c.k), c.curve.counts[size_t(c.k - 1)]);
        EXPECT_EQ(model.marker().minimum, c.start);
        EXPECT_EQ(model.marker().maximum, c.end);
        EXPECT_EQ(model.marker().value, c.k);
        EXPECT_EQ(t.ctx.state.cfg.mainHv, c.workingPoint);   // the marker takes MainHv with it
    }
}

TEST_F(Analysis, ALineBelowZeroNeverWidensThePlateau)
{
    // Window 7 gives N = 1.333·U − 2400: at the empty points after the scan (0 V) the line is
    // negative, and a relative deviation computed against it would pass the 10 % test at every one
    // of them, stretching the plateau to point 100 and the working point onto an empty point.
    const PlateauAnalysis a = analyse(Negative);
    EXPECT_EQ(a.start, 5);
    EXPECT_EQ(a.end, 9);
    EXPECT_EQ(t.ctx.state.foundWorkingPoint, 2610);
}

TEST_F(Analysis, RecordsThreeAndSixHalveTheEfficiency)
{
    for (int record : {1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(record);
        t.ctx.state.selectedStandard = int16_t(record);
        analyse(Tie);
        EXPECT_EQ(t.ctx.state.foundWorkingPoint, 390);
        const float full = 1420 / 10.0f / 1000.0f;
        EXPECT_FLOAT_EQ(t.ctx.state.wpEfficiency, record == 3 || record == 6 ? full / 2 : full);
    }
}

TEST_F(Analysis, ActivityDecaysFromTheReferenceDate)
{
    // Sr-90 (record 3, 10439 days): one half-life before today leaves half of the activity, and the
    // efficiency doubles against it.
    StandardRecord &r = t.ctx.state.cfg.standards[2];
    r.referenceDate = t.clock->now().date().addDays(-10439).toString(QStringLiteral("dd.MM.yyyy"));
    t.ctx.state.selectedStandard = 3;
    analyse(Tie);
    EXPECT_NEAR(t.ctx.state.wpEfficiency, 1420 / 10.0f / (2 * 0.5f * 1000.0f), 1e-6);
}

TEST_F(Analysis, GuardVoltageFromTheSecondaryColumns)
{
    // Rows at 315, 330, 345 ... V. Test rate 500 imp/min over 60 s: a row reaches it at 500 counts
    // (exactly). Row 1 never decides.
    struct Case { std::vector<int> counts; int16_t guard; QString title; };
    const Case cases[] = {
        {{100, 150, 300, 480, 520, 900}, 360, "    Vedlejší kanál :  360 [V] / N :  480  [Imp]  /  t : 60 s     "},
        {{600, 100, 200, 500}, 345, "    Vedlejší kanál :  345 [V] / N :  200  [Imp]  /  t : 60 s     "},
        {{600, 100, 200}, 0, "    Vedlejší kanál :  0 [V] / N :   [Imp]  /  t : 60 s     "},
    };
    AppState &s = t.ctx.state;
    s.cfg.secondaryTestRate = 500;
    s.cfg.secondaryTestTime = 60;
    s.cfg.currentMethod = 25;
    s.cfg.guardHv = 777;
    for (const Case &c : cases) {
        load(Tie);
        for (int r = 1; r <= PlateauCapacity; ++r) {
            const bool on = r <= int(c.counts.size());
            model.setText(r, ColGuardHv, on ? leadingBlank(300 + 15 * r) : QString());
            model.setText(r, ColGuardCount, on ? leadingBlank(c.counts[size_t(r - 1)]) : QString());
        }
        AnalysePlateau(t.ctx, model, false);
        EXPECT_EQ(s.cfg.guardHv, c.guard);
        EXPECT_EQ(model.chartTitle(), c.title);
    }
    // Methods without a guard result leave the voltage at 0.
    s.cfg.currentMethod = 1;
    s.cfg.guardHv = 777;
    AnalysePlateau(t.ctx, model, false);
    EXPECT_EQ(s.cfg.guardHv, 0);
}

TEST_F(Analysis, OfferedResultsGoIntoTheRecordAndTheFile)
{
    t.ctx.state.cfg.portSettings = QStringLiteral("9600,O,8,1");
    t.ctx.state.cfg.changerCapacity = 16;
    t.ctx.state.cfg.planchetCount = 16;
    // "Ne" leaves the record and the guard voltage as they were.
    StandardRecord &r = t.ctx.state.cfg.standards[0];
    r.efficiency = 0.4154f;
    r.mainHv = 1800;
    t.ctx.state.cfg.guardHv = 555;
    t.dialogs->script.push_back({QStringLiteral("Parametry plata"), MsgResult::No, {}});
    EXPECT_FALSE(analyse(Widen, true).stored);
    EXPECT_EQ(r.efficiency, 0.4154f);
    EXPECT_EQ(r.mainHv, 1800);
    EXPECT_EQ(t.ctx.state.cfg.guardHv, 555);
    EXPECT_FALSE(QFile::exists(t.ctx.path(QStringLiteral("AUTOMAT.CFG"))));

    t.dialogs->script.push_back({QStringLiteral("Parametry plata"), MsgResult::Yes, {}});
    analyse(Widen, true);
    const QString report = QStringLiteral(
        "Parametry plata:\r\r"
        "Počátek plata\t: 750  [V] \r"
        "Konec plata\t: 1020  [V] \r"
        "Délka plata\t: 270  [V] \r"
        "VN  plata\t\t: 870  [V] \r"
        "Stoupání plata\t: 0,0166  [%]\r"
        "Účinnost\t\t: 0,1000  [1/(Bq.s)]\r"
        "Analyzováno pro metodu\t: 1\r\r"
        "Chcete vypočítané parametry zapsat do CFG ?");
    ASSERT_FALSE(t.dialogs->shown.empty());
    EXPECT_EQ(t.dialogs->shown.back().text, report);
    EXPECT_EQ(r.mainHv, 870);
    EXPECT_FLOAT_EQ(r.plateauLength, 270);
    EXPECT_FLOAT_EQ(r.efficiency, 0.1f);
    EXPECT_EQ(r.secondaryHv, 0);

    AppContext other;
    other.home = t.ctx.home;
    ASSERT_TRUE(readConfig(other, ConfigOptions{false}).ok());
    EXPECT_EQ(other.state.cfg.standards[0].mainHv, 870);
    EXPECT_FLOAT_EQ(other.state.cfg.standards[0].efficiency, 0.1f);
}

TEST_F(Analysis, FailuresLeaveTheWorkingPointAsTheCallerSetIt)
{
    struct Case {
        const char *what;
        Curve curve;
        int method;
        int record;
        float activity;
        std::optional<QString> answer;   // to the record question
        QString message;                 // "" = none
        QString title;
    };
    const Case cases[] = {
        {"BETA-ALFA", Tie, 8, 1, 1, {}, "POZOR, v této metodě nelze analyzovat plata", ""},
        {"counts never above 5", Curve{30, std::vector<float>(40, 3.0f)}, 1, 1, 1, {}, "Pracovní bod nebyl stanoven !", ""},
        {"no activity", Tie, 1, 2, 0, {}, "Aktivita etalonu není zadána !", "Nuklid : 2"},
        {"no record, question cancelled", Tie, 1, 0, 1, std::nullopt, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        AppState &s = t.ctx.state;
        s.cfg.currentMethod = int16_t(c.method);
        s.selectedStandard = int16_t(c.record);
        s.cfg.standards[size_t(qMax(c.record, 1) - 1)].activity = c.activity;
        s.foundWorkingPoint = -5;
        t.dialogs->shown.clear();
        t.dialogs->script.push_back({QString(), MsgResult::Cancel, c.answer});
        analyse(c.curve);
        t.dialogs->script.clear();
        EXPECT_EQ(s.foundWorkingPoint, -5);
        const auto messages = std::count_if(t.dialogs->shown.begin(), t.dialogs->shown.end(),
                                            [](const auto &m) { return m.kind == "notice"; });
        if (c.message.isEmpty()) {
            EXPECT_EQ(messages, 0);
        } else {
            ASSERT_EQ(messages, 1);
            EXPECT_TRUE(t.dialogs->shown.back().text.startsWith(c.message));
            EXPECT_EQ(t.dialogs->shown.back().title, c.title);
        }
        s.cfg.standards[size_t(qMax(c.record, 1) - 1)].activity = 1;
    }
}

TEST_F(Analysis, ARecordOutsideOneToSixBecomesRecordOne)
{
    t.ctx.state.selectedStandard = 0;
    t.dialogs->script.push_back({QString(), MsgResult::Ok, QStringLiteral("7")});
    analyse(Tie);
    ASSERT_FALSE(t.dialogs->shown.empty());
    EXPECT_EQ(t.dialogs->shown.front().title, QStringLiteral("Číslo nuklidu"));
    EXPECT_EQ(t.ctx.state.selectedStandard, 1);
    EXPECT_EQ(t.ctx.state.foundWorkingPoint, 390);
}

TEST_F(Analysis, TheAnalyseCommandOffersOnlyTheWorkingPointOfThisPlateau)
{
    // A working point left from an earlier analysis must not be offered for a plateau without one.
    AppState &s = t.ctx.state;
    s.foundWorkingPoint = 870;
    s.plateauTime = 10;
    load(Curve{30, std::vector<float>(40, 3.0f)});
    plateauAnalyse(t.ctx, model);
    EXPECT_EQ(s.foundWorkingPoint, 0);
    EXPECT_FALSE(t.dialogs->texts().join('|').contains(QStringLiteral("Chcete nastavit VN na detektor")));

    // With one, the question comes and Yes sends it (operation 4, scintillation detector).
    t.dialogs->script = {{QStringLiteral("Parametry plata"), MsgResult::No, {}},
                         {QStringLiteral("Chcete nastavit VN na detektor VN=870 V ?"), MsgResult::No, {}}};
    load(Widen);
    plateauAnalyse(t.ctx, model);
    EXPECT_EQ(s.foundWorkingPoint, 870);
    EXPECT_TRUE(t.dialogs->script.empty());
}

TEST_F(Analysis, NastavStoresTheMarkedVoltageAndTheDecayedEfficiency)
{
    // The marker on point 9 (870 V, 1000 counts in 10 s: 100 per second), 1 kBq one half-life of
    // the record's nuclide before today: the half-lives and the factor of the analysis, Am-241
    // (432.2 years) for records 1, 2, 4 and 5 and Sr-90 (28.6 years, two betas a decay) for 3 and 6.
    struct Case { int record; int daysAgo; float efficiency; };
    const Case cases[] = {
        {1, 157753, 100.0f / (0.5f * 1000)},
        {3, 10439, 100.0f / (2 * 0.5f * 1000)},
        {6, 10439, 100.0f / (2 * 0.5f * 1000)},
        {5, 157753, 100.0f / (0.5f * 1000)},    // "Am-241 / ALFA všeob.měření" is Am-241 too
        {2, 157753, 100.0f / (0.5f * 1000)},
    };
    AppState &s = t.ctx.state;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.record);
        analyse(Widen);
        s.selectedStandard = int16_t(c.record);
        StandardRecord &r = s.cfg.standards[size_t(c.record - 1)];
        r.referenceDate = t.clock->now().date().addDays(-c.daysAgo).toString(QStringLiteral("dd.MM.yyyy"));
        r.efficiency = 0.4154f;
        r.mainHv = 1800;
        s.plateauTime = 10;
        // "Ne" changes nothing: the record keeps what it had, for the next save to write.
        t.dialogs->script = {{QStringLiteral("Chcete nastavit VN hlavního detektoru"), MsgResult::No, {}}};
        const WorkingPointSetting w = plateauSetWorkingPoint(t.ctx, model);
        EXPECT_FALSE(w.stored);
        EXPECT_FALSE(w.written);
        EXPECT_NEAR(w.efficiency, c.efficiency, c.efficiency * 1e-4);
        EXPECT_EQ(r.efficiency, 0.4154f);
        EXPECT_EQ(r.mainHv, 1800);
        EXPECT_EQ(t.dialogs->shown.back().title, QStringLiteral("VN hlavního detektoru"));
    }
    // The question itself, and Yes: AUTOMAT.CFG written.
    s.selectedStandard = 1;
    s.cfg.standards[0].referenceDate = t.clock->now().date().toString(QStringLiteral("dd.MM.yyyy"));
    s.cfg.changerCapacity = 16;
    s.cfg.planchetCount = 16;
    s.cfg.portSettings = QStringLiteral("9600,O,8,1");
    t.dialogs->script = {{QStringLiteral("Chcete nastavit VN hlavního detektoru"), MsgResult::Yes, {}}};
    EXPECT_TRUE(plateauSetWorkingPoint(t.ctx, model).written);
    EXPECT_EQ(t.dialogs->shown.back().text,
              QStringLiteral("Chcete nastavit VN hlavního detektoru : 870 [V]\r Účinnost = 0,1000 [1/(Bq.s)]"));
    EXPECT_EQ(s.mainHvSet, 870);
    AppContext stored;
    stored.home = t.ctx.home;
    ASSERT_TRUE(readConfig(stored, ConfigOptions{false}).ok());
    EXPECT_EQ(stored.state.cfg.standards[0].mainHv, 870);
    EXPECT_FLOAT_EQ(stored.state.cfg.standards[0].efficiency, 0.1f);

    // A plainly wrong efficiency (the activity typed in Bq, not kBq) and a voltage outside the
    // detector's range are refused before the question: nothing is stored.
    const StandardRecord before = s.cfg.standards[0];
    s.cfg.standards[0].activity = 0.001f;
    t.dialogs->script.clear();
    EXPECT_FALSE(plateauSetWorkingPoint(t.ctx, model).stored);
    EXPECT_TRUE(t.dialogs->shown.back().text.startsWith(QStringLiteral("Vypočtená účinnost 100,0000 [1/(Bq.s)] není možná")));
    s.cfg.standards[0].activity = 1;
    s.cfg.mainHv = 1600;   // above the scintillation detector's 1500 V
    EXPECT_FALSE(plateauSetWorkingPoint(t.ctx, model).stored);
    EXPECT_EQ(t.dialogs->shown.back().text,
              QStringLiteral("Vysoké napětí 1600 V pro hlavní SCINTI. detektor je mimo povolený rozsah 0 až 1500 V, nebylo nastaveno."));
    EXPECT_EQ(s.cfg.standards[0].efficiency, before.efficiency);
    EXPECT_EQ(s.cfg.standards[0].mainHv, before.mainHv);

    // Without an activity nothing is stored; BETA-ALFA refuses.
    s.cfg.standards[0].activity = 0;
    EXPECT_FALSE(plateauSetWorkingPoint(t.ctx, model).stored);
    EXPECT_EQ(t.dialogs->shown.back().title, QStringLiteral("Nuklid : 1"));
    s.cfg.currentMethod = MethodBetaAlfa;
    EXPECT_FALSE(plateauSetWorkingPoint(t.ctx, model).stored);
    EXPECT_EQ(t.dialogs->shown.back().text, QStringLiteral("V této metodě nelze ze servisu nastavovat VN na detektorech."));
}
