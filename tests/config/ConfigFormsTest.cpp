// The seven configuration dialogs' fields: what each shows of the stored values and what its
// confirmation stores, checked in AUTOMAT.CFG at the offsets of the file layout.
#include "AutomatonForm.h"
#include "ByteRecord.h"
#include "ConfigEdit.h"
#include "ConfigFile.h"
#include "ConfigFixture.h"
#include "ConfigLayout.h"
#include "ConfigRules.h"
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

// Each test starts from the same fixture file. It is written into the context's home and read into
// t.ctx.state.cfg, so memory and file agree before any form is loaded, and file() can prove that a
// refused save wrote nothing.
class ConfigForms : public ::testing::Test {
protected:
    // Both steps are ASSERTs, so a failed write or read ends the test here instead of letting
    // later byte checks compare against a missing or stale file.
    void SetUp() override
    {
        QFile f(t.ctx.path("AUTOMAT.CFG"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(configFixture());   // settings "9600,O,8,1": L = 10
        f.close();
        ASSERT_TRUE(readConfig(t.ctx).ok());
    }
    // This returns the current bytes of AUTOMAT.CFG. The tests take a snapshot before a refused
    // save and compare it after, and they read saved values from it with ByteReader at fixed
    // offsets.
    QByteArray file() const
    {
        QByteArray b;
        readWholeFile(t.ctx.path("AUTOMAT.CFG"), kTestFileLimit, b);
        return b;
    }
    // This is the length of the fixture's port-settings text "9600,O,8,1". Fields stored after
    // offset 489 sit at 489 + L + n, so the checks add L instead of a fixed number; the set-config
    // test shows them moving when the settings grow to 11 characters.
    static constexpr int L = 10;
    // It is declared before t, so it is constructed before the context and destroyed after it. The
    // expected texts throughout are written with a decimal comma ("1,5000", "0,01", "2,25").
    PinnedSeparator comma;
    TestContext t;
};

// Loading shows the stored values. One bad cell refuses the whole save, leaving both file and
// memory unchanged. A valid save then writes every edited field at its offset, while unedited
// values keep full precision.
TEST_F(ConfigForms, AutomatonFormShowsAndStoresItsFields)
{
    AutomatConfig &cfg = t.ctx.state.cfg;
    // The plateau cell shows "201". Because that cell is not edited, the save must keep 200.5
    // rather than parse "201" back; this is checked at offset 10 + 38.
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
    // The columns of each record row are, in order: name, reference date, activity, efficiency,
    // plateau length, relative slope, main HV and secondary HV. The consistency test below uses
    // the same order in its fields list.
    EXPECT_EQ(f.cells[0], (std::array<QString, 8>{"STD-1", "01.02.2025", "1,5000", "0,100000", "201", "0,500000",
                                                  "1600", "900"}));

    // Several valid edits come before one out-of-range cell. The refusal must drop them all, so
    // the detector in memory stays 1 and the file bytes equal the snapshot.
    f.detector = 2;
    f.adc1024 = true;
    f.secondaryTestRate = "350";
    f.reportPerStandard = true;
    f.saveSpectra = false;
    // This text is longer than twenty characters; the stored name is the first 20 bytes, as the
    // raw read of width 20 shows.
    f.cells[1][0] = "AM-ZNS 2026 / 0001 - a name longer than twenty";
    f.cells[1][2] = "2,25";
    f.cells[1][6] = "5000";   // out of 0..4500: refused, and with it everything else
    const QByteArray before = file();
    // The FormSave carries the outcome, the box of the first failing cell and a refusal text that
    // names the column and its allowed range.
    const FormSave refused = saveAutomatonForm(t.ctx, f);
    EXPECT_EQ(refused.outcome, FormSave::Refused);
    // Record 2 is row index 1, and main HV is column 6.
    EXPECT_EQ(refused.box, automatonCellBox(1, 6));
    EXPECT_TRUE(refused.refusal.contains("Hlavní U[V] (Am-ZnS / ALFA č.4, Po-210)")) << refused.refusal.toStdString();
    EXPECT_TRUE(refused.refusal.contains("celé číslo od 0 do 4500")) << refused.refusal.toStdString();
    EXPECT_EQ(file(), before);
    EXPECT_EQ(cfg.detector, 1);
    f.cells[1][6] = "4500";
    // The save takes the form by reference and writes normalised texts back into it, which the
    // checks of secondaryTestRate and cells[1][6] then read.
    ASSERT_TRUE(saveAutomatonForm(t.ctx, f).saved());
    EXPECT_EQ(f.secondaryTestRate, "400");   // the box shows the cut value

    // Standard records are 46 bytes each from offset 10. Activity is at +0 and the name at +4 over
    // 20 bytes; record 1's plateau length is at +38. Record 2's main HV is read at 453, outside
    // that block.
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
    EXPECT_EQ(r.i16(453), 4500);                     // record 2 main HV
    // The five bytes at 249 still hold the fixture's ServicePassword, so saving the automaton form
    // rewrites it unchanged.
    EXPECT_EQ(r.raw(249, 5), QByteArray("KOPRA"));
    EXPECT_EQ(f.cells[1][6], "4500");                // the table shows what is stored
}

// A stored detector of 3 matches no choice in the form, so it shows 0. Taking the form over then
// stores 0, which means a confirmation with no edit still changes the value. An offerTrev of 0
// hides the TREV row.
TEST_F(ConfigForms, AutomatonFormMapsAStoredThirdDetectorToNone)
{
    t.ctx.state.cfg.detector = 3;
    t.ctx.state.cfg.offerTrev = 0;
    AutomatonForm f = loadAutomatonForm(t.ctx.state.cfg);
    EXPECT_EQ(f.detector, 0);
    EXPECT_FALSE(f.trevRowVisible);
    // Unlike saveAutomatonForm, this takes only the configuration and not the context, and the
    // check is made on cfg in memory.
    takeOverAutomatonForm(f, t.ctx.state.cfg);
    EXPECT_EQ(t.ctx.state.cfg.detector, 0);
}

TEST_F(ConfigForms, MethodConstantsKeepUntouchedValuesAndSetTheHeadings)
{
    AutomatConfig &cfg = t.ctx.state.cfg;
    cfg.pb210Efficiency = 0.0123f;   // "###0.##" shows "0,01"
    MethodConstantsForm f = loadMethodConstantsForm(cfg);
    // This finds a constant box by its label together with part of its frame title, because labels
    // such as "s =" repeat across frames. It returns size_t(-1) when nothing matches.
    const auto index = [](const char *label, const char *frame) {
        for (size_t i = 0; i < constantBoxes().size(); ++i)
            if (QString::fromUtf8(constantBoxes()[i].label) == QString::fromUtf8(label)
                && QString::fromUtf8(constantBoxes()[i].frame).contains(QString::fromUtf8(frame)))
                return i;
        return size_t(-1);
    };
    const size_t pb = index("Účin =", "Pb-210");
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
    // This is a marker, so the test can see whether the save touched TREV's heading although the
    // TREV value changed from 0.2 to 0.
    t.ctx.uncertaintyHeading[MethodTrev] = "unchanged";
    // Only kcl and s4 and the TREV box were edited. Every other box, including the Pb-210 one
    // shown as "0,01", goes back unedited.
    ASSERT_TRUE(saveMethodConstantsForm(t.ctx, f).saved());

    const QByteArray b = file();
    ByteReader r(b);
    // The box showed "0,01", but because it was untouched the full 0.0123 survives the save.
    EXPECT_FLOAT_EQ(r.f32(483), 0.0123f);   // Pb210Efficiency kept
    EXPECT_FLOAT_EQ(r.f32(335), 15.25f);    // KclActivity
    // The method uncertainties are 4-byte floats from 489 + L + 2, so the fourth lies 12 bytes
    // further.
    EXPECT_FLOAT_EQ(r.f32(489 + L + 2), 0.5f);        // MethodUncertainty 1
    EXPECT_FLOAT_EQ(r.f32(489 + L + 2 + 12), 0.0f);   // MethodUncertainty 4
    // The save sets the method-4 heading, while TREV's heading keeps the marker.
    EXPECT_EQ(t.ctx.uncertaintyHeading[MethodAlpha4], "KSN [Bq/l]");
    EXPECT_EQ(t.ctx.uncertaintyHeading[MethodTrev], "unchanged");
}

TEST_F(ConfigForms, StatisticsPreselectStoreAndRefuseANullYield)
{
    StatisticsForm f = loadStatisticsForm(t.ctx.state.cfg);   // alpha 1.645, beta 1.282
    // Rows are preselected by matching the stored quantiles: 1.645 gives alpha row 1 and 1.282
    // gives beta row 2.
    EXPECT_EQ(f.alphaRow, 1);
    EXPECT_EQ(f.betaRow, 2);
    EXPECT_EQ(quantileText(f.beta), "1,282");
    // chooseQuantileRow sets both the value and the row index; row 0 gives 2.326.
    chooseQuantileRow(f.alpha, f.alphaRow, 0);
    EXPECT_FLOAT_EQ(f.alpha, 2.326f);

    const QByteArray before = file();
    // A zero yield, a yield with a unit and an empty yield are each refused, and the file is
    // compared after every attempt, not only at the end.
    for (const char *bad : {"0", "0,85 g", ""}) {
        f.chemicalYield = bad;
        EXPECT_EQ(saveStatisticsForm(t.ctx, f).outcome, FormSave::Refused) << bad;
        EXPECT_EQ(file(), before);
    }

    f.chemicalYield = "0,85";
    EXPECT_TRUE(saveStatisticsForm(t.ctx, f).saved());
    const QByteArray b = file();
    ByteReader r(b);
    // The quantiles and the yield are consecutive 4-byte floats at 409, 413 and 417.
    EXPECT_FLOAT_EQ(r.f32(409), 2.326f);   // QuantileAlpha
    EXPECT_FLOAT_EQ(r.f32(413), 1.282f);   // QuantileBeta
    EXPECT_FLOAT_EQ(r.f32(417), 0.85f);    // ChemicalYield
}

// These two forms change only cfg in memory. The file keeps its bytes until writeConfig, which
// this test calls explicitly at the end.
TEST_F(ConfigForms, DiscriminationAndIntervalsStayInMemoryUntilTheNextWrite)
{
    const QByteArray before = file();
    DiscriminationForm d = loadDiscriminationForm(t.ctx.state.cfg);
    // Each block holds four boxes: the lower and upper level of the measurement window, then the
    // lower and upper level of the plateau window. Box ids run block * 4 + index, so block 3 gives
    // 12..15.
    EXPECT_EQ(d.texts[0], (std::array<QString, 4>{"10", "200", "5", "300"}));   // α 7611 (4)
    d.texts[3] = {"500", "11", "1", "1024"};                                      // β 7612: levels out of order
    const FormSave refused = saveDiscriminationForm(t.ctx, d);
    EXPECT_EQ(refused.outcome, FormSave::Refused);
    // The upper box of block 3 is index 1, so 3 * 4 + 1 = 13. The 2000 in the next try is index 3,
    // giving 15.
    EXPECT_EQ(refused.box, 13);
    EXPECT_TRUE(refused.refusal.contains("spodní hladina 500 je nad horní hladinou 11")) << refused.refusal.toStdString();
    EXPECT_NE(t.ctx.state.cfg.windows[WinBeta].upper, 11);   // nothing taken over
    d.texts[3] = {"5", "300", "1", "2000"};                                     // 2000 is beyond the 1024 channels
    EXPECT_EQ(saveDiscriminationForm(t.ctx, d).box, 15);
    d.texts[3] = {"5", "300", "1", "1024"};
    ASSERT_TRUE(saveDiscriminationForm(t.ctx, d).saved());

    // A stored 5000 is shown as "10", and saving the form then stores 10.
    t.ctx.state.cfg.measureInterval = 5000;
    IntervalsForm i = loadIntervalsForm(t.ctx.state.cfg);
    EXPECT_EQ(i.measureInterval, "10");   // above 1000 shows 10
    EXPECT_EQ(i.hvSettleTime, "30");
    // A negative value, letters, an empty text and 1001 (just over 1000) are each refused at box
    // 1, and the stored 30 stays.
    for (const char *bad : {"-4", "a1b2", "", "1001"}) {
        i.hvSettleTime = bad;
        EXPECT_EQ(saveIntervalsForm(t.ctx, i).box, 1) << bad;
        EXPECT_EQ(t.ctx.state.cfg.hvSettleTime, 30) << bad;
    }
    // 0 is the lower edge of the range and is accepted.
    i.hvSettleTime = "0";
    ASSERT_TRUE(saveIntervalsForm(t.ctx, i).saved());
    EXPECT_EQ(t.ctx.state.cfg.hvSettleTime, 0);
    EXPECT_EQ(t.ctx.state.cfg.measureInterval, 10);
    EXPECT_EQ(t.ctx.state.cfg.windows[WinBeta].upper, 300);
    EXPECT_EQ(file(), before);

    // Only this call puts the window and the settle time from memory into the file.
    ASSERT_TRUE(writeConfig(t.ctx).ok());
    const QByteArray b = file();
    ByteReader r(b);
    EXPECT_EQ(r.i16(283), 5);   // β window (5, 300) stored as typed
    EXPECT_EQ(r.i16(285), 300);
    EXPECT_EQ(r.i16(257), 0);   // HvSettleTime
}

// Limits must be whole numbers with MIN not above MAX. Each column has its own maximum; the
// secondary one allows 1450 but refuses 1600.
TEST_F(ConfigForms, HvLimitsAreWrittenAsWholeNumbersInTheDetectorsRange)
{
    HvLimitsForm f = loadHvLimitsForm(t.ctx.state.cfg);
    // texts[column] is {min, max}, with the columns Alpha4, TREV, Alpha5, Beta, Secondary. The box
    // id is column * 2 + (0 for min, 1 for max), so Beta max is 7 and Secondary min and max are 8
    // and 9.
    EXPECT_EQ(f.texts[1], (std::array<QString, 2>{"50", "900"}));   // TREV
    const QByteArray before = file();
    f.texts[3] = {"3000", "2000"};   // Beta MIN above MAX
    FormSave refused = saveHvLimitsForm(t.ctx, f);
    EXPECT_EQ(refused.box, 7);
    EXPECT_TRUE(refused.refusal.startsWith("Beta: MIN 3000 V je nad MAX 2000 V.")) << refused.refusal.toStdString();
    f.texts[3] = {"500", "4000"};
    f.texts[4] = {"350.6", "1450"};   // not a whole number
    EXPECT_EQ(saveHvLimitsForm(t.ctx, f).box, 8);
    f.texts[4] = {"350", "1600"};     // beyond the guard detector's 1500 V
    refused = saveHvLimitsForm(t.ctx, f);
    EXPECT_EQ(refused.box, 9);
    EXPECT_TRUE(refused.refusal.contains("VEDLEJŠÍ MAX")) << refused.refusal.toStdString();
    // None of the three refusals wrote, although the refused edits stayed in the form and build
    // up.
    EXPECT_EQ(file(), before);

    f.texts[0] = {"150", "1300"};
    f.texts[4] = {"350", "1450"};
    ASSERT_TRUE(saveHvLimitsForm(t.ctx, f).saved());
    const QByteArray b = file();
    ByteReader r(b);
    // Alpha4 min and max are at 423 and 425 and Secondary min at 435. These lie before 489, so L
    // does not shift them.
    EXPECT_EQ(r.i16(423), 150);
    EXPECT_EQ(r.i16(425), 1300);
    EXPECT_EQ(r.i16(435), 350);
    EXPECT_EQ(r.i16(489 + L + 34), 50);   // TREV min, moved with L
    // The key filter admits digits, parentheses, 'p', '=', '.' and '-', and stops ',' and other
    // letters. A decimal such as "350.6" therefore reaches the save check, which refuses it for
    // not being whole.
    for (QChar c : QStringLiteral("0123456789()p=.-"))
        EXPECT_TRUE(hvLimitKeyAccepted(c));
    EXPECT_FALSE(hvLimitKeyAccepted(u','));
    EXPECT_FALSE(hvLimitKeyAccepted(u'a'));
}

TEST_F(ConfigForms, UpsMinutesAreCheckedAndTheWatchOffHidesThePanels)
{
    t.status->mainsVisible = true;
    UpsForm f = loadUpsForm(t.ctx.state.cfg);
    EXPECT_TRUE(f.watch);
    EXPECT_EQ(f.minutes, "120");
    const QByteArray before = file();
    // Zero minutes is refused even with the watch switched off, and upsWatch in memory stays true.
    EXPECT_EQ(saveUpsForm(t.ctx, {false, "0"}).outcome, FormSave::Refused);   // not silently 1
    EXPECT_EQ(file(), before);
    EXPECT_TRUE(t.ctx.state.cfg.upsWatch);
    // One minute gives a 60000 ms interval, and switching the watch off hides both status panels.
    ASSERT_TRUE(saveUpsForm(t.ctx, {false, "1"}).saved());
    EXPECT_EQ(upsIntervalMs(t.ctx.state.cfg), 60000);
    EXPECT_FALSE(t.status->mainsVisible);
    EXPECT_FALSE(t.status->batteryVisible);
    const QByteArray b = file();
    ByteReader r(b);
    // The minutes are a 4-byte integer at 475 and the watch flag a 2-byte one at 481.
    EXPECT_EQ(r.i32(475), 1);
    EXPECT_EQ(r.i16(481), 0);
}

// The dialogs and set-config take a value by the same rule: each case goes once through the box
// of its dialog and once through set-config; both refuse it or both store the same value.
TEST_F(ConfigForms, TheDialogsAndSetConfigCheckEveryFieldAlike)
{
    // values lists fields typed together, so pair rules such as lower against upper are covered.
    // stored is the expected value of the last field; 0 skips the value check.
    struct Case {
        std::vector<std::pair<const char *, const char *>> values;   // field name, typed text
        bool ok;
        double stored;   // of the last field, when ok
    };
    const Case cases[] = {
        {{{"StandardRecord1.activity", "abc"}}, false, 0},
        {{{"StandardRecord1.activity", "12,5 kBq"}}, false, 0},
        {{{"StandardRecord1.activity", "12,5"}}, true, 12.5},
        {{{"StandardRecord2.mainHv", "5000"}}, false, 0},
        {{{"StandardRecord2.mainHv", "4500"}}, true, 4500},
        {{{"StandardRecord2.mainHv", "1650,5"}}, false, 0},
        {{{"StandardRecord3.efficiency", "-0,5"}}, false, 0},
        {{{"StandardRecord3.efficiency", "0.4154"}}, true, 0.4154},
        {{{"StandardRecord1.plateauLength", "1e11"}}, false, 0},
        {{{"StandardRecord1.plateauLength", "250"}}, true, 250},
        {{{"StandardRecord1.secondaryHv", "1600"}}, false, 0},
        {{{"StandardRecord1.referenceDate", ""}}, false, 0},
        {{{"StandardRecord1.referenceDate", "31.02.2026"}}, false, 0},
        {{{"StandardRecord1.referenceDate", "1.2.2026"}}, true, 0},
        {{{"HvSettleTime", "a1b2"}}, false, 0},
        {{{"HvSettleTime", "-3"}}, false, 0},
        {{{"HvSettleTime", "15"}}, true, 15},
        {{{"MeasureInterval", "1001"}}, false, 0},
        {{{"WindowBeta.lower", "500"}, {"WindowBeta.upper", "11"}}, false, 0},
        {{{"WindowBeta.lower", "0"}}, false, 0},
        {{{"WindowBetaPlateau.upper", "2000"}}, false, 0},
        {{{"WindowBeta.lower", "20"}, {"WindowBeta.upper", "200"}}, true, 200},
        {{{"HvLimitBeta.min", "3000"}, {"HvLimitBeta.max", "2000"}}, false, 0},
        {{{"HvLimitAlpha4.max", "1600"}}, false, 0},
        {{{"HvLimitSecondary.min", "400"}}, true, 400},
        {{{"UpsMinutes", "0"}}, false, 0},
        {{{"UpsMinutes", "10000"}}, false, 0},
        {{{"UpsMinutes", "5"}}, true, 5},
        {{{"ChemicalYield", "0"}}, false, 0},
        {{{"ChemicalYield", "0,9"}}, true, 0.9},
        {{{"SecondaryTestRate", "350"}}, true, 400},   // the box shows the value it was cut to
        {{{"SecondaryTestRate", ""}}, false, 0},
        {{{"P4UraniumMass", "abc"}}, false, 0},
        {{{"KclMass", "-1"}}, false, 0},
        {{{"TrevEfficiency", "120"}}, false, 0},
        {{{"P5UraniumMass", "0,5"}}, true, 0.5},
    };
    // Each case restarts from this snapshot and rewrites the file, so a value saved by an earlier
    // case cannot change the next one's result.
    const AutomatConfig stored = t.ctx.state.cfg;
    // This looks up the field in configFields() and reads it through f.ref. It works on a copy
    // because ref needs a non-const configuration, and it returns 0 for other types such as texts
    // and dates.
    auto valueOf = [](const AutomatConfig &cfgIn, const QString &name) {
        AutomatConfig cfg = cfgIn;
        for (const ConfigField &f : configFields())
            if (f.name == name)
                switch (f.type) {
                case FieldType::I16: return double(*static_cast<int16_t *>(f.ref(cfg)));
                case FieldType::I32: return double(*static_cast<int32_t *>(f.ref(cfg)));
                case FieldType::F32: return double(*static_cast<float *>(f.ref(cfg)));
                default: return 0.0;
                }
        ADD_FAILURE() << "no field " << name.toStdString();
        return 0.0;
    };
    // The value typed into the box of the field's dialog, then the dialog's confirmation.
    auto throughDialog = [&](const std::vector<std::pair<const char *, const char *>> &values) {
        // All seven forms are loaded from the current cfg, so every box not typed into carries its
        // stored value into the save.
        AutomatonForm a = loadAutomatonForm(t.ctx.state.cfg);
        DiscriminationForm d = loadDiscriminationForm(t.ctx.state.cfg);
        HvLimitsForm h = loadHvLimitsForm(t.ctx.state.cfg);
        IntervalsForm i = loadIntervalsForm(t.ctx.state.cfg);
        UpsForm u = loadUpsForm(t.ctx.state.cfg);
        StatisticsForm st = loadStatisticsForm(t.ctx.state.cfg);
        MethodConstantsForm m = loadMethodConstantsForm(t.ctx.state.cfg);
        QString dialog;
        for (const auto &[nameText, typed] : values) {
            const QString name = QLatin1String(nameText);
            // The record digit is the character at index 14, right after "StandardRecord", and the
            // column is the part after the dot. For example, "StandardRecord2.mainHv" becomes row
            // 1, column 6.
            if (name.startsWith("StandardRecord") || name == "SecondaryTestRate") {
                dialog = "automaton";
                if (name == "SecondaryTestRate") {
                    a.secondaryTestRate = typed;
                    continue;
                }
                static const QStringList fields{"name", "referenceDate", "activity", "efficiency", "plateauLength",
                                                "relativeSlope", "mainHv", "secondaryHv"};
                a.cells[size_t(name.mid(14, 1).toInt() - 1)][size_t(fields.indexOf(name.section('.', 1)))] = typed;
            } else if (name.startsWith("Window")) {
                dialog = "discrimination";
                // All 16 boxes are scanned. Block box / 4, indexes 0..1 are the measurement window
                // and 2..3 the plateau window, and odd boxes are upper. For example,
                // "WindowBeta.upper" becomes box 13.
                for (int box = 0; box < 16; ++box) {
                    const DiscriminationBlock &b = discriminationBlocks()[size_t(box / 4)];
                    const int w = box % 4 < 2 ? b.measurement : b.plateau;
                    if (cfgrule::windowName(w) + (box % 2 ? ".upper" : ".lower") == name)
                        d.texts[size_t(box / 4)][size_t(box % 4)] = typed;
                }
            } else if (name.startsWith("HvLimit")) {
                dialog = "limits";
                static const QStringList columns{"HvLimitAlpha4", "HvLimitTrev", "HvLimitAlpha5", "HvLimitBeta", "HvLimitSecondary"};
                // The column comes from the text before the dot, and the index is 1 for ".max" and
                // 0 otherwise.
                h.texts[size_t(columns.indexOf(name.section('.', 0, 0)))][name.endsWith(".max") ? 1 : 0] = typed;
            } else if (name == "HvSettleTime" || name == "MeasureInterval") {
                dialog = "intervals";
                (name == "HvSettleTime" ? i.hvSettleTime : i.measureInterval) = typed;
            } else if (name == "UpsMinutes") {
                dialog = "ups";
                u.minutes = typed;
            } else if (name == "ChemicalYield") {
                dialog = "statistics";
                st.chemicalYield = typed;
            } else {
                // Any other name is matched against the names of the constant boxes;
                // "P4UraniumMass", "KclMass" and "TrevEfficiency" all take this branch.
                dialog = "constants";
                for (size_t k = 0; k < constantBoxes().size(); ++k)
                    if (name == QLatin1String(constantBoxes()[k].name))
                        m.texts[k] = typed;
            }
        }
        // The dialog of the last field decides which form is saved; every case's fields belong to
        // one dialog.
        if (dialog == "automaton")
            return saveAutomatonForm(t.ctx, a);
        if (dialog == "discrimination")
            return saveDiscriminationForm(t.ctx, d);
        if (dialog == "limits")
            return saveHvLimitsForm(t.ctx, h);
        if (dialog == "intervals")
            return saveIntervalsForm(t.ctx, i);
        if (dialog == "ups")
            return saveUpsForm(t.ctx, u);
        if (dialog == "statistics")
            return saveStatisticsForm(t.ctx, st);
        return saveMethodConstantsForm(t.ctx, m);
    };
    for (const Case &c : cases) {
        const QString last = QLatin1String(c.values.back().first);
        SCOPED_TRACE(last.toStdString() + "=" + c.values.back().second);
        t.ctx.state.cfg = stored;
        ASSERT_TRUE(writeConfig(t.ctx).ok());
        const QByteArray before = file();

        const FormSave dialog = throughDialog(c.values);
        EXPECT_EQ(dialog.saved(), c.ok) << dialog.refusal.toStdString();
        if (!c.ok) {
            // Each refusal must carry the sentence that nothing was stored, and both the file and
            // the value in memory must be unchanged.
            EXPECT_TRUE(dialog.refusal.contains("Nic nebylo uloženo.")) << dialog.refusal.toStdString();
            EXPECT_EQ(file(), before);
            EXPECT_EQ(valueOf(t.ctx.state.cfg, last), valueOf(stored, last));
        } else if (c.stored != 0) {
            // The value is compared after rounding to float, because F32 fields store 0.4154 and
            // 0.9 only to float precision.
            EXPECT_DOUBLE_EQ(valueOf(t.ctx.state.cfg, last), double(float(c.stored)));
        }

        // set-config sets each field alone and checks pair rules only when every single field
        // passed, mirroring how a dialog first checks boxes and then their pairs.
        AutomatConfig viaCli = stored;
        QStringList errors, changed;
        for (const auto &[name, typed] : c.values) {
            changed << QLatin1String(name);
            if (const QString e = setConfigField(viaCli, QLatin1String(name), QString::fromUtf8(typed)); !e.isEmpty())
                errors << e;
        }
        if (errors.isEmpty())
            if (const QString e = configPairProblem(viaCli, changed); !e.isEmpty())
                errors << e;
        EXPECT_EQ(errors.isEmpty(), c.ok) << errors.join("; ").toStdString();
        if (c.ok) {
            EXPECT_DOUBLE_EQ(valueOf(viaCli, last), valueOf(t.ctx.state.cfg, last));
        }
        // valueOf gives 0 for dates, so the text stored for "1.2.2026" is compared directly.
        if (c.ok && last.endsWith("referenceDate")) {
            EXPECT_EQ(viaCli.standards[0].referenceDate, t.ctx.state.cfg.standards[0].referenceDate);
        }
    }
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
        {"Detector", "3", false},            {"UpsMinutes", "0", false},
        {"QuantileAlpha", "1,645", true},    {"QuantileBeta", "2", false},
        {"ChemicalYield", "0", false},       {"OfferTrev", "1", false},
        {"OfferTrev", "-1", true},           {"StandardRecord2.name", "Am-241 X", true},
        {"StandardRecord6.mainHv", "40000", false}, {"HvSettleTime", "-3", false},
        {"ServicePassword", "KOPRA", false}, {"PortSettingsLength", "3", false},
        {"SpareText339", "x", false},        {"NoSuchField", "1", false},
        {"P4UraniumMass", "1.5e-2", true},   {"WindowBackColor", "16777216", false},
        // Texts: what code page 1250 stores, nothing it would turn into "?", no control character.
        {"StandardRecord1.name", "Žďár Plzeň – ó", true}, {"StandardRecord1.name", "Am-241 ø", false},
        {"StandardRecord1.name", "Am\t241", false},      {"StandardRecord1.name", "Sr-90 😀", false},
    };
    // Each case uses a fresh AutomatConfig, so no case's acceptance depends on an earlier one. An
    // empty return means accepted.
    for (const Case &c : cases) {
        AutomatConfig cfg;
        EXPECT_EQ(setConfigField(cfg, c.name, c.value).isEmpty(), c.ok) << c.name << "=" << c.value;
    }
    // The value is normalised on the way in: 350 is cut to 400, "1024" stores 4096 and the date
    // text loses its surrounding spaces.
    AutomatConfig cfg;
    setConfigField(cfg, "SecondaryTestRate", "350");
    setConfigField(cfg, "AdcChannels", "1024");
    setConfigField(cfg, "StandardRecord1.referenceDate", " 1.2.2026 ");
    EXPECT_EQ(cfg.secondaryTestRate, 400);
    EXPECT_EQ(cfg.adcChannels, 4096);
    EXPECT_EQ(cfg.standards[0].referenceDate, "1.2.2026");
}

} // namespace
