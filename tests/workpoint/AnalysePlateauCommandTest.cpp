// orva-cz analyse-plateau: a plateau file analysed with the folder's configuration.
#include "CliRun.h"
#include "ConfigFile.h"
#include "Fakes.h"
#include "PlateauFile.h"
#include "MeasurePlateau.h"
#include "PlateauAnalysis.h"
#include "PlateauModel.h"
#include "PlateauReset.h"
#include "SimSupport.h"
#include <QDir>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

// A folder with a scintillation detector and one plateau file of the "widening" curve of
// AnalysisTest, its points 30 V apart: the 120-V fit window is 4 points, half-width 2, whatever
// range the folder configures (working point 870 V).
struct Folder {
    TestContext t;
    QString plateau;
    Folder()
    {
        AppState &s = t.ctx.state;
        s.cfg.detector = DetectorScintillation;
        s.cfg.changerCapacity = 16;
        s.cfg.planchetCount = 16;
        s.cfg.portSettings = QStringLiteral("9600,O,8,1");
        s.cfg.hvAlpha4 = {0, 5000};
        s.cfg.standards[0].activity = 1;
        s.cfg.standards[0].referenceDate = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
        EXPECT_TRUE(writeConfig(t.ctx).ok());
        const float counts[] = {0, 0, 100, 700, 950, 860, 990, 1000, 1000, 1010, 1020, 1030, 1040, 1100, 1300};
        PlateauModel m;
        for (int i = 1; i <= 15; ++i)
            m.point(i) = PlateauPoint{float(600 + 30 * i), counts[i - 1], 0, 0};
        s.selectedStandard = 1;
        s.measureTime = 10;
        s.cfg.currentMethod = 21;
        plateau = QDir(t.ctx.home).filePath(QStringLiteral("A.plp"));
        EXPECT_TRUE(SavePlateau(t.ctx, m, plateau));
    }
};

} // namespace

TEST(AnalysePlateauCommand, PrintsTheWorkingPointAndItsPlateau)
{
    Folder f;
    const CliRun r = orvaCz({QStringLiteral("analyse-plateau"), f.plateau, QStringLiteral("--method"), QStringLiteral("1"),
                             QStringLiteral("--home"), f.t.ctx.home});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.lines();
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0], "FoundWorkingPoint=870");
    EXPECT_EQ(lines[1], "WpCounts=1000");
    EXPECT_EQ(lines[2], "WpEfficiency=0.1");
    EXPECT_TRUE(lines[3].startsWith("WpIntercept=858.2"));
    EXPECT_TRUE(lines[4].startsWith("StandardCounts=1003.2"));
    EXPECT_EQ(lines[5], "PlateauStart=750");
    EXPECT_EQ(lines[6], "PlateauEnd=1020");
    EXPECT_TRUE(lines[7].startsWith("RelativeSlope=0.0166"));
    EXPECT_EQ(lines[8], "GuardHv=0");
    EXPECT_EQ(lines[9], "AnalysedAs=21");    // the plateau's own method, as the run stored it
    EXPECT_EQ(lines[10], "PlateauStep=30");
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();   // method 1 and code 21: no warning
}

TEST(AnalysePlateauCommand, NoWorkingPointAndBadInput)
{
    Folder f;
    // Another window's method: the warning on stderr, the analysis all the same.
    CliRun r = orvaCz({"analyse-plateau", f.plateau, "--method", "3", "--home", f.t.ctx.home});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.err.contains("[] Pozor, načetli jste plato, změřené pro odlišnou metodu")) << r.err.toStdString();

    const QString empty = QDir(f.t.ctx.home).filePath("E.plp");
    ASSERT_TRUE(SavePlateau(f.t.ctx, PlateauModel(), empty));
    r = orvaCz({"analyse-plateau", empty, "--method", "1", "--home", f.t.ctx.home});
    EXPECT_EQ(r.code, 3);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains("[] Pracovní bod nebyl stanoven !")) << r.err.toStdString();

    r = orvaCz({"analyse-plateau", QDir(f.t.ctx.home).filePath("missing.plp"), "--method", "1", "--home", f.t.ctx.home});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("[Chyba] Došlo k chybě při čtení/zápisu souboru"));
    EXPECT_EQ(orvaCz({"analyse-plateau", f.plateau, "--home", f.t.ctx.home}).code, 2);
}

// The same plateau gives the same working point: scanned and analysed at once, loaded again under
// other configured voltage ranges (the range sets the chart's labels, not the analysis), and
// analysed from the command line. The analysis takes the plateau's own method and the spacing of
// its own points.
TEST(AnalysePlateauCommand, OnePlateauOneWorkingPoint)
{
    TestContext t;
    sim::Scenario sc;
    sc.detector = DetectorScintillation;
    sc.curves[QStringLiteral("main")] = sim::Curve{700, 20, 3};
    sc.positions[1] = sim::Position{sim::Position::Loaded, {sim::Group{1, 256, 100}}};
    attachSimulator(t, sc);
    AppState &s = t.ctx.state;
    s.cfg.changerCapacity = 16;
    s.cfg.planchetCount = 16;
    s.cfg.hvSettleTime = 0;
    s.cfg.measureInterval = 0;
    s.cfg.hvAlpha4 = {500, 1500};   // 10-V steps
    for (auto &w : s.cfg.windows)
        w = DiscriminatorWindow{1, 256};
    s.cfg.standards[0].activity = 1;
    s.cfg.standards[0].referenceDate = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    s.selectedStandard = 1;
    s.currentPlanchet = 1;
    s.measureTime = 10;
    s.cfg.currentMethod = PlateauAlpha4;   // a series' standard row of the ČSN 75 7611 §4 window
    t.pump->pollStep = 0.05;

    PlateauModel scanned;
    ResetPlateauView(t.ctx, scanned);
    ASSERT_TRUE(MeasurePlateau(t.ctx, scanned).ranThrough());
    s.foundWorkingPoint = 0;
    const PlateauAnalysis first = AnalysePlateau(t.ctx, scanned, false);
    ASSERT_TRUE(first.found);
    const int16_t workingPoint = s.foundWorkingPoint;
    EXPECT_EQ(first.method, PlateauAlpha4);
    EXPECT_EQ(first.step, 10);
    const QString path = QDir(t.ctx.home).filePath(QStringLiteral("SERIE.plp"));
    ASSERT_TRUE(SavePlateau(t.ctx, scanned, path));

    // "Načti" in the §4 window (method 1) under two other ranges.
    s.cfg.currentMethod = MethodAlpha4;
    s.cfg.portNumber = 0;
    for (const HvLimit range : {HvLimit{0, 5000}, HvLimit{300, 800}}) {
        SCOPED_TRACE(range.max);
        s.cfg.hvAlpha4 = range;
        PlateauModel loaded;
        ResetPlateauView(t.ctx, loaded);
        ASSERT_TRUE(LoadPlateau(t.ctx, loaded, path));
        s.foundWorkingPoint = 0;
        const PlateauAnalysis again = AnalysePlateau(t.ctx, loaded, false);
        EXPECT_EQ(s.foundWorkingPoint, workingPoint);
        EXPECT_EQ(again.method, PlateauAlpha4);
        EXPECT_EQ(again.step, 10);
    }

    // analyse-plateau with the folder's configuration (yet another range).
    s.cfg.hvAlpha4 = {0, 1000};
    s.cfg.portSettings = QStringLiteral("9600,O,8,1");
    ASSERT_TRUE(writeConfig(t.ctx).ok());
    const CliRun r = orvaCz({QStringLiteral("analyse-plateau"), path, QStringLiteral("--method"), QStringLiteral("1"),
                             QStringLiteral("--home"), t.ctx.home});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.lines().contains(QStringLiteral("FoundWorkingPoint=%1").arg(workingPoint))) << r.out.toStdString();
    EXPECT_TRUE(r.lines().contains(QStringLiteral("AnalysedAs=%1").arg(int(PlateauAlpha4)))) << r.out.toStdString();
}
