// orva-cz analyse-plateau: a plateau file analysed with the folder's configuration.
#include "CliRun.h"
#include "ConfigFile.h"
#include "Fakes.h"
#include "PlateauFile.h"
#include "PlateauModel.h"
#include <QDir>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

// A folder with a proportional detector whose "Alfa 5" limits 0..5000 V give a 50-V step: the
// 250-V fit window is 5 points, half-width 2, as in AnalysisTest. One plateau file of its
// "widening" curve (working point 870 V).
struct Folder {
    TestContext t;
    QString plateau;
    Folder()
    {
        AppState &s = t.ctx.state;
        s.cfg.detector = DetectorProportional;
        s.cfg.changerCapacity = 16;
        s.cfg.planchetCount = 16;
        s.cfg.portSettings = QStringLiteral("9600,O,8,1");
        s.cfg.hvAlpha5 = {0, 5000};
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
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], "FoundWorkingPoint=870");
    EXPECT_EQ(lines[1], "WpCounts=1000");
    EXPECT_EQ(lines[2], "WpEfficiency=0.1");
    EXPECT_TRUE(lines[3].startsWith("WpIntercept=858.2"));
    EXPECT_TRUE(lines[4].startsWith("StandardCounts=1003.2"));
    EXPECT_EQ(lines[5], "PlateauStart=750");
    EXPECT_EQ(lines[6], "PlateauEnd=1020");
    EXPECT_TRUE(lines[7].startsWith("RelativeSlope=0.0166"));
    EXPECT_EQ(lines[8], "GuardHv=0");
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
