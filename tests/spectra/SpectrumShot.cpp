// Counts planchet 1 of a simulator scenario five times, stores the spectrum file, loads it into the
// spectrum window and grabs the window in both scales with the cursor and an integral window.
// Usage: spectra_shot SCENARIO OUTDIR
#include "Fakes.h"
#include "HighVoltage.h"
#include "Link.h"
#include "MeasurePlanchet.h"
#include "SimSupport.h"
#include "SpectrumView.h"
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>

using namespace orva;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const auto scenario = sim::Scenario::load(QString::fromLocal8Bit(argv[1]));
    const QString out = QString::fromLocal8Bit(argv[2]);
    if (!scenario)
        return 2;
    test::TestContext t;
    test::attachSimulator(t, *scenario);
    AppState &s = t.ctx.state;
    s.cfg.changerCapacity = int16_t(scenario->capacity);
    s.cfg.measureInterval = 1;
    s.cfg.saveSpectra = -1;
    s.cfg.currentMethod = 21;
    s.cfg.windows[WinAlpha4Plateau] = {500, 900};
    s.currentPlanchet = 1;
    s.requestedTime = 60;
    s.cfg.mainHv = int16_t(scenario->mainHv);
    s.cfg.guardHv = int16_t(scenario->guardHv);
    setMainHv(t.ctx, s.cfg.detector == DetectorProportional ? HvCommand::Op1 : HvCommand::Op4, s.cfg.mainHv);
    setGuardHv(t.ctx, s.cfg.guardHv);
    const QString spk = QDir(out).filePath(QStringLiteral("SHOT_01.SPK"));
    for (int k = 1; k <= 5; ++k)
        MeasurePlanchet(t.ctx, k, spk, false);

    SpectrumView view(t.ctx, &countPlanchetForSpectrum);
    view.resize(1100, 560);
    view.showFile(spk);
    for (int k = 1; k < 5; ++k)
        view.spectrumBox(k)->setChecked(k == 2);
    view.setCursorChannel(700);
    view.integrate();
    QApplication::processEvents();
    view.grab().save(QDir(out).filePath(QStringLiteral("spectrum_lin.png")));
    view.toggleScale();
    QApplication::processEvents();
    view.grab().save(QDir(out).filePath(QStringLiteral("spectrum_log.png")));
    return 0;
}
