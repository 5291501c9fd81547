// Measures a plateau on the in-process automaton (sim/scenarios/scintillation-256.txt), analyses
// it in the plateau window and grabs the window into a PNG file (for looking at the layout).
// Usage: plateau_shot SCENARIO OUTDIR
#include "Fakes.h"
#include "MeasurePlateau.h"
#include "Numbers.h"
#include "PlateauAnalysis.h"
#include "PlateauFile.h"
#include "PlateauWindow.h"
#include "SimSupport.h"
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace orva;

int main(int argc, char **argv)
{
    // The application object is created first because the plateau window and the MDI area are
    // widgets.
    QApplication app(argc, argv);
    // Exit code 2 for missing arguments or a scenario that does not load; 0 otherwise, as the
    // results of saving and grabbing are not checked.
    if (argc < 3)
        return 2;
    setDecimalSeparator(QLatin1Char(','));
    const auto scenario = sim::Scenario::load(QString::fromLocal8Bit(argv[1]));
    if (!scenario)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[2]);
    test::TestContext tc;
    auto &sim = test::attachSimulator(tc, *scenario);
    (void)sim;
    AppState &s = tc.ctx.state;
    // Method 21 with an alpha-4 range of 0..1000 V and every discriminator window set to 1..256.
    s.cfg.changerCapacity = 16;
    s.cfg.hvAlpha4 = {0, 1000};
    s.cfg.currentMethod = 21;
    s.cfg.measureInterval = 2;
    s.cfg.hvSettleTime = 5;
    for (auto &w : s.cfg.windows)
        w = DiscriminatorWindow{1, 256};
    s.cfg.standards[0].activity = 1;
    s.cfg.standards[0].referenceDate = QStringLiteral("01.01.2026");
    s.selectedStandard = 1;
    s.currentPlanchet = 1;
    s.measureTime = 10;
    tc.pump->pollStep = 0.05;

    PlateauModel model;
    QMdiArea area;
    area.resize(1400, 760);
    PlateauWindow *w = installPlateauWindow(tc.ctx, model, &area);
    area.show();
    showPlateauWindow(w);
    // The sub-window is given the full area so the grabbed image has a fixed size.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        sub->setGeometry(0, 0, 1400, 760);
    // Measure, then analyse, then save; refreshNow and processEvents come before the grab so the
    // picture shows the analysed plateau.
    MeasurePlateau(tc.ctx, model);
    AnalysePlateau(tc.ctx, model, false);
    model.setCaption(QStringLiteral("Nastavení pracovních bodů detektorů"));
    SavePlateau(tc.ctx, model, QDir(out).filePath(QStringLiteral("shot.plp")));
    w->refreshNow();
    QApplication::processEvents();
    area.grab().save(QDir(out).filePath(QStringLiteral("plateau_window.png")));
    return 0;
}
