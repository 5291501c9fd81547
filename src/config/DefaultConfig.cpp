#include "DefaultConfig.h"
#include "ConfigFile.h"

namespace orva {

QStringList standardRowNames()
{
    return {QString::fromUtf8("Am-241 /  ALFA č.5"),          QString::fromUtf8("Am-ZnS /  ALFA č.4, Po-210"),
            QString::fromUtf8("Sr-90  /  BETA, Pb-210"),      QString::fromUtf8("Am-241 /  TREV"),
            QString::fromUtf8("Am-241 /  ALFA všeob.měření"), QString::fromUtf8("Sr-90  /  BETA všeob.měření")};
}

AutomatConfig defaultDemoConfig()
{
    AutomatConfig c;
    c.portNumber = 0;
    c.detector = 2;                 // proportional: alpha and beta methods both open
    c.planchetCount = 16;
    c.changerCapacity = 32;         // two conveyors, as the simulator's demonstration automaton has
    c.adcChannels = 1024;
    c.secondaryTestRate = 500;
    c.secondaryTestTime = 60;
    c.portSettings = QStringLiteral("9600,O,8,1");
    c.servicePassword = QStringLiteral("     ");

    // Standards: the name field is the standard's own number, as on its certificate.
    const QStringList names = {QStringLiteral("Am-241 DEMO-1"), QStringLiteral("Am-ZnS DEMO-2"),
                               QStringLiteral("Sr-90 DEMO-3"), QStringLiteral("Am-241 DEMO-4"),
                               QStringLiteral("Am-241 DEMO-5"), QStringLiteral("Sr-90 DEMO-6")};
    const bool alpha[6] = {true, true, false, true, true, false};
    for (int i = 0; i < 6; ++i) {
        StandardRecord &s = c.standards[size_t(i)];
        s.name = names[i];
        s.referenceDate = QStringLiteral("01.01.2026");
        s.activity = 1.0f;
        s.efficiency = alpha[i] ? 0.3f : 0.4154f;
        s.plateauLength = 200;
        s.relativeSlope = 2;
        s.mainHv = alpha[i] ? 1600 : 1800;
        s.secondaryHv = 900;
    }
    c.standards[1].mainHv = 800;   // Am-ZnS on the scintillation detector
    c.standards[3].mainHv = 800;   // TREV, scintillation

    c.hvSettleTime = 10;
    c.measureInterval = 10;
    // The alpha peak lies in the upper channels, the beta continuum in the lower ones (as in the
    // simulator's demonstration spectra): each method counts its own particles.
    for (const WindowIndex w : {WinAlpha4, WinAlpha4Plateau, WinTrev, WinTrevPlateau, WinAlpha5, WinAlpha5Plateau})
        c.windows[w] = {400, 1000};
    c.windows[WinBeta] = c.windows[WinBetaPlateau] = {10, 250};
    c.currentMethod = 3;  // ALFA ČSN 75 7611 §5, a proportional-detector method
    c.mainHv = 1600;
    c.guardHv = 900;
    c.proportionalHv = 1600;
    c.scintillationHv = 800;

    // Method constants of a laboratory: a natural-uranium standard of 35 mg (25 Bq/mg of alpha
    // activity, 875 Bq), a KCl standard of 0.2 g (14.8 Bq/g), alpha and beta efficiencies of a
    // gas-flow proportional counter. The first series of the demonstration gives these back.
    c.p4UraniumMass = 1;
    c.p4UraniumActivity = 25;
    c.p4Factor = 1;
    c.p5Efficiency = 0.3f;
    c.p5UraniumMass = 0.035f;
    c.p5UraniumActivity = 25000;
    c.p5Factor = 1;
    c.trevEfficiency = 1;
    c.trevCounts = 25;
    c.trevTime = 0.01f;
    c.betaEfficiency = 0.4154f;
    c.kclMass = 0.2f;
    c.kclActivity = 14.8f;
    c.pb210Efficiency = 0;
    c.po210TracerActivity = 0;
    c.radiumEfficiency = 0;
    c.radiumBackgroundRate = 0;
    c.radiumBackgroundTime = 1000;
    c.methodUncertainty.fill(0);
    c.measuredAlphaEfficiency = 0.3f;
    c.measuredBetaEfficiency = 0.4154f;

    c.quantileAlpha = 2.326f;
    c.quantileBeta = 2.326f;
    c.chemicalYield = 1;

    c.hvAlpha4 = {0, 1000};
    c.hvAlpha5 = {500, 5000};
    c.hvBeta = {500, 5000};
    c.hvSecondary = {300, 1500};
    c.hvTrev = {0, 1000};

    c.spare1 = QByteArray(5, ' ');
    c.spare2 = QByteArray(20, ' ');
    c.spare3 = QByteArray(20, ' ');

    // Every method offered in the demonstration.
    for (bool *flag : {&c.offerTrev, &c.offerPb210, &c.offerBetaAlfa, &c.offerPo210, &c.offerAerosol,
                       &c.offerBeta7613, &c.offerRadium})
        *flag = true;
    c.reportPerStandard = false;   // results expressed according to the standard
    c.upsMinutes = 10;
    c.upsWatch = false;
    c.saveSpectra = false;
    c.serviceMeasureTime = 10;
    c.windowBackColor = White;
    return c;
}

} // namespace orva
