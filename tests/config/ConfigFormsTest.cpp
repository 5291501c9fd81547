// The seven configuration dialogs' fields: what each shows of the stored values and what its
// confirmation stores, checked in AUTOMAT.CFG at the offsets of the file layout.
#include "AutomatonForm.h"
#include "ByteRecord.h"
#include "ConfigEdit.h"
#include "ConfigFile.h"
#include "ConfigFixture.h"
#include "ConfigForms.h"
#include "Fakes.h"
#include "Files.h"
#include "MethodConstantsForm.h"
#include "Numbers.h"
#include "PinnedSeparator.h"
#include <QFile>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

class ConfigForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile f(t.ctx.path("AUTOMAT.CFG"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(configFixture());   // settings "9600,O,8,1": L = 10
        f.close();
        ASSERT_TRUE(readConfig(t.ctx).ok());
    }
    QByteArray file() const
    {
        QByteArray b;
        readWholeFile(t.ctx.path("AUTOMAT.CFG"), kTestFileLimit, b);
        return b;
    }
    static constexpr int L = 10;
    PinnedSeparator comma;
    TestContext t;
};

TEST_F(ConfigForms, AutomatonFormShowsAndStoresItsFields)
{
    AutomatConfig &cfg = t.ctx.state.cfg;
    cfg.standards[0].plateauLength = 200.5f;   // shown as "201": untouched, it must stay 200.5
    AutomatonForm f = loadAutomatonForm(cfg);
    EXPECT_EQ(f.detector, 1);
    EXPECT_FALSE(f.adc1024);
    EXPECT_EQ(f.changerCapacity, 32);
    EXPECT_EQ(f.secondaryTestRate, "450");
    EXPECT_EQ(f.secondaryTestTime, 30);
    EXPECT_FALSE(f.reportPerStandard);   // stored -1: not according to the standard
    EXPECT_TRUE(f.saveSpectra);
    EXPECT_TRUE(f.trevRowVisible);
    EXPECT_EQ(f.cells[0], (std::array<QString, 8>{"STD-1", "01.02.2025", "1,5000", "0,100000", "201", "0,500000",
                                                  "1600", "900"}));

    f.detector = 2;
    f.adc1024 = true;
    f.secondaryTestRate = "350";
    f.reportPerStandard = true;
    f.saveSpectra = false;
    f.cells[1][0] = "AM-ZNS 2026 / 0001 - a name longer than twenty";
    f.cells[1][2] = "2,25";
    f.cells[1][6] = "5000";   // out of 0..4500: stored as 0 in records 1..5
    ASSERT_TRUE(saveAutomatonForm(t.ctx, f));
    EXPECT_EQ(f.secondaryTestRate, "400");   // the box shows the cut value

    const QByteArray b = file();
    ByteReader r(b);
    EXPECT_EQ(r.i16(2), 2);       // Detector
    EXPECT_EQ(r.i16(6), 400);     // SecondaryTestRate
    EXPECT_EQ(r.i16(8), 30);      // SecondaryTestTime
    EXPECT_EQ(r.i16(471), 0);     // ReportPerStandard: ticked is 0
    EXPECT_EQ(r.i16(473), 4096);  // "1024" stores 4096
    EXPECT_EQ(r.i16(489 + L + 40), 0);   // SaveSpectra
    EXPECT_EQ(r.raw(10 + 46 + 4, 20), QByteArray("AM-ZNS 2026 / 0001 -"));
    EXPECT_FLOAT_EQ(r.f32(10 + 46), 2.25f);          // record 2 activity
    EXPECT_FLOAT_EQ(r.f32(10 + 38), 200.5f);         // record 1 plateau length, untouched
    EXPECT_FLOAT_EQ(r.f32(10 + 46 * 2), 4.5f);       // record 3 activity, untouched
    EXPECT_EQ(r.i16(453), 0);                        // record 2 main HV
    EXPECT_EQ(r.raw(249, 5), QByteArray("KOPRA"));
    EXPECT_EQ(f.cells[1][6], "0");                   // the table shows what is stored
}

TEST_F(ConfigForms, AutomatonFormMapsAStoredThirdDetectorToNone)
{
    t.ctx.state.cfg.detector = 3;
    t.ctx.state.cfg.offerTrev = 0;
    AutomatonForm f = loadAutomatonForm(t.ctx.state.cfg);
    EXPECT_EQ(f.detector, 0);
    EXPECT_FALSE(f.trevRowVisible);
    takeOverAutomatonForm(f, t.ctx.state.cfg);
    EXPECT_EQ(t.ctx.state.cfg.detector, 0);
}

TEST_F(ConfigForms, MethodConstantsKeepUntouchedValuesAndSetTheHeadings)
{
    AutomatConfig &cfg = t.ctx.state.cfg;
    cfg.pb210Efficiency = 0.0123f;   // "###0.##" shows "0,01"
    MethodConstantsForm f = loadMethodConstantsForm(cfg);
    const auto index = [](const char *label, const char *frame) {
        for (size_t i = 0; i < constantBoxes().size(); ++i)
            if (QString::fromUtf8(constantBoxes()[i].label) == QString::fromUtf8(label)
                && QString::fromUtf8(constantBoxes()[i].frame).contains(QString::fromUtf8(frame)))
                return i;
        return size_t(-1);
    };
    const size_t pb = index("Ucin =", "Pb-210");
    const size_t kcl = index("KCl =", "7612");
    const size_t s4 = index("s =", "odstavec č.4");
    const size_t trevS = index("s =", "TREV");
    ASSERT_NE(pb, size_t(-1));
    EXPECT_EQ(f.texts[pb], "0,01");
    EXPECT_EQ(f.texts[kcl], "14,8");
    EXPECT_EQ(f.texts[s4], "0,000");

    f.texts[kcl] = "15,25";
    f.texts[s4] = "0,5";
    f.texts[trevS] = "0";   // was 0.2: the TREV heading is not touched here
    t.ctx.uncertaintyHeading[MethodTrev] = "unchanged";
    ASSERT_TRUE(saveMethodConstantsForm(t.ctx, f));

    const QByteArray b = file();
    ByteReader r(b);
    EXPECT_FLOAT_EQ(r.f32(483), 0.0123f);   // Pb210Efficiency kept
    EXPECT_FLOAT_EQ(r.f32(335), 15.25f);    // KclActivity
    EXPECT_FLOAT_EQ(r.f32(489 + L + 2), 0.5f);        // MethodUncertainty 1
    EXPECT_FLOAT_EQ(r.f32(489 + L + 2 + 12), 0.0f);   // MethodUncertainty 4
    EXPECT_EQ(t.ctx.uncertaintyHeading[MethodAlpha4], "KSN [Bq/l]");
    EXPECT_EQ(t.ctx.uncertaintyHeading[MethodTrev], "unchanged");
}

TEST_F(ConfigForms, StatisticsPreselectStoreAndRefuseANullYield)
{
    StatisticsForm f = loadStatisticsForm(t.ctx.state.cfg);   // alpha 1.645, beta 1.282
    EXPECT_EQ(f.alphaRow, 1);
    EXPECT_EQ(f.betaRow, 2);
    EXPECT_EQ(quantileText(f.beta), "1,282");
    chooseQuantileRow(f.alpha, f.alphaRow, 0);
    EXPECT_FLOAT_EQ(f.alpha, 2.326f);

    const QByteArray before = file();
    f.chemicalYield = "0";
    EXPECT_EQ(saveStatisticsForm(t.ctx, f), SaveOutcome::Refused);
    EXPECT_EQ(file(), before);

    f.chemicalYield = "0,85 g";
    EXPECT_EQ(saveStatisticsForm(t.ctx, f), SaveOutcome::Saved);
    const QByteArray b = file();
    ByteReader r(b);
    EXPECT_FLOAT_EQ(r.f32(409), 2.326f);   // QuantileAlpha
    EXPECT_FLOAT_EQ(r.f32(413), 1.282f);   // QuantileBeta
    EXPECT_FLOAT_EQ(r.f32(417), 0.85f);    // ChemicalYield
}

TEST_F(ConfigForms, DiscriminationAndIntervalsStayInMemoryUntilTheNextWrite)
{
    const QByteArray before = file();
    DiscriminationForm d = loadDiscriminationForm(t.ctx.state.cfg);
    EXPECT_EQ(d.texts[0], (std::array<QString, 4>{"10", "200", "5", "300"}));   // α 7611 (4)
    d.texts[3] = {"5", "3", "1", "2000"};                                       // β 7612
    saveDiscriminationForm(t.ctx, d);

    t.ctx.state.cfg.measureInterval = 5000;
    IntervalsForm i = loadIntervalsForm(t.ctx.state.cfg);
    EXPECT_EQ(i.measureInterval, "10");   // above 1000 shows 10
    EXPECT_EQ(i.hvSettleTime, "30");
    i.hvSettleTime = "-4";
    saveIntervalsForm(t.ctx, i);
    EXPECT_EQ(t.ctx.state.cfg.hvSettleTime, 1);
    EXPECT_EQ(t.ctx.state.cfg.measureInterval, 10);
    EXPECT_EQ(t.ctx.state.cfg.windows[WinBeta].upper, 3);
    EXPECT_EQ(file(), before);

    ASSERT_TRUE(writeConfig(t.ctx).ok());
    const QByteArray b = file();
    ByteReader r(b);
    EXPECT_EQ(r.i16(283), 5);   // β window (5, 3) stored as written...
    EXPECT_EQ(r.i16(285), 3);
    EXPECT_EQ(t.ctx.state.cfg.windows[WinBeta].upper, 5);   // ...and normalised to (5, 5)
    EXPECT_EQ(t.ctx.state.cfg.windows[WinBetaPlateau].upper, 1024);
    EXPECT_EQ(r.i16(257), 1);   // HvSettleTime
}

TEST_F(ConfigForms, HvLimitsAreWrittenAsWholeNumbers)
{
    HvLimitsForm f = loadHvLimitsForm(t.ctx.state.cfg);
    EXPECT_EQ(f.texts[1], (std::array<QString, 2>{"50", "900"}));   // TREV
    f.texts[0] = {"150", "1300"};
    f.texts[4] = {"350.6", "1450"};
    ASSERT_TRUE(saveHvLimitsForm(t.ctx, f));
    const QByteArray b = file();
    ByteReader r(b);
    EXPECT_EQ(r.i16(423), 150);
    EXPECT_EQ(r.i16(425), 1300);
    EXPECT_EQ(r.i16(435), 351);
    EXPECT_EQ(r.i16(489 + L + 34), 50);   // TREV min, moved with L
    for (QChar c : QStringLiteral("0123456789()p=.-"))
        EXPECT_TRUE(hvLimitKeyAccepted(c));
    EXPECT_FALSE(hvLimitKeyAccepted(u','));
    EXPECT_FALSE(hvLimitKeyAccepted(u'a'));
}

TEST_F(ConfigForms, UpsNullMinutesBecomeOneAndTheWatchOffHidesThePanels)
{
    t.status->mainsVisible = true;
    UpsForm f = loadUpsForm(t.ctx.state.cfg);
    EXPECT_TRUE(f.watch);
    EXPECT_EQ(f.minutes, "120");
    ASSERT_TRUE(saveUpsForm(t.ctx, {false, "0"}));
    EXPECT_EQ(upsIntervalMs(t.ctx.state.cfg), 60000);
    EXPECT_FALSE(t.status->mainsVisible);
    EXPECT_FALSE(t.status->batteryVisible);
    const QByteArray b = file();
    ByteReader r(b);
    EXPECT_EQ(r.i32(475), 1);
    EXPECT_EQ(r.i16(481), 0);
}

TEST(ConfigEdit, NamesAndValuesFollowTheDialogRules)
{
    struct Case {
        const char *name, *value;
        bool ok;
    };
    const Case cases[] = {
        {"SecondaryTestRate", "350", true},  {"SecondaryTestRate", "35x", false},
        {"SecondaryTestTime", "45", false},  {"ChangerCapacity", "32", true},
        {"AdcChannels", "1024", true},       {"AdcChannels", "512", false},
        {"Detector", "3", false},            {"UpsMinutes", "0", true},
        {"QuantileAlpha", "1,645", true},    {"QuantileBeta", "2", false},
        {"ChemicalYield", "0", false},       {"OfferTrev", "1", false},
        {"OfferTrev", "-1", true},           {"StandardRecord2.name", "Am-241 X", true},
        {"StandardRecord6.mainHv", "40000", false}, {"HvSettleTime", "-3", true},
        {"ServicePassword", "KOPRA", false}, {"PortSettingsLength", "3", false},
        {"SpareText339", "x", false},        {"NoSuchField", "1", false},
        {"P4UraniumMass", "1.5e-2", true},   {"WindowBackColor", "16777216", false},
        // Texts: what code page 1250 stores, nothing it would turn into "?", no control character.
        {"StandardRecord1.name", "Žďár Plzeň – ó", true}, {"StandardRecord1.name", "Am-241 ø", false},
        {"StandardRecord1.name", "Am\t241", false},      {"StandardRecord1.name", "Sr-90 😀", false},
    };
    for (const Case &c : cases) {
        AutomatConfig cfg;
        EXPECT_EQ(setConfigField(cfg, c.name, c.value).isEmpty(), c.ok) << c.name << "=" << c.value;
    }
    AutomatConfig cfg;
    setConfigField(cfg, "SecondaryTestRate", "350");
    setConfigField(cfg, "AdcChannels", "1024");
    setConfigField(cfg, "UpsMinutes", "0");
    setConfigField(cfg, "HvSettleTime", "-3");
    setConfigField(cfg, "StandardRecord1.referenceDate", "01.02.2026 extra");
    EXPECT_EQ(cfg.secondaryTestRate, 400);
    EXPECT_EQ(cfg.adcChannels, 4096);
    EXPECT_EQ(cfg.upsMinutes, 1);
    EXPECT_EQ(cfg.hvSettleTime, 1);
    EXPECT_EQ(cfg.standards[0].referenceDate, "01.02.2026");
}

} // namespace
