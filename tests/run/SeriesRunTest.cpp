// Whole series against the in-process automaton with the fake clock.
#include "RunSupport.h"
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

struct WindowCase {
    int method;
    int mainCommand;      // 4 or 1 with the scintillation detector
    int mainHv;
    int guardHv;          // 0: no guard voltage sent
    QString promptStart;  // empty: no question
};

// Standard records hold 900 + 10 (n-1) / 500 + 10 (n-1); method 12 keeps the present 777 / 333.
const WindowCase Windows[] = {
    {1, 4, 910, 510, "Na misce č.1 neni standard pro stanovení VN,\rChcete nastavit U =  910 ?"},
    {2, 4, 910, 510, "Metoda neumožňuje měřit pracovní bod hlavního detektoru,\rChcete nastavit U =  910"},
    {3, 4, 900, 500, "Na misce č.1 neni standard pro stanovení VN,\rChcete nastavit U =  900"},
    {5, 1, 920, 520, "Na misce č.1 neni standard pro stanovení VN,\rChcete nastavit Hlavní U =  920 a Vedlejší U =  520"},
    {6, 4, 930, 0, "Na misce č.1 neni standard pro stanovení VN,\rChcete nastavit U =  930"},
    {7, 1, 920, 520, "Na misce č.1 neni standard pro stanovení VN,\rChcete nastavit U =  920"},
    {9, 4, 910, 510, "Chcete nastavit U =  910 ? - stlačte 'ANO'"},
    {10, 1, 900, 500, ""},
    {12, 4, 777, 333, "Na misce č.1 neni standard pro stanovení VN,\rChcete nastavit Hlavní U =  777 a Vedlejší U =  333"},
    {13, 4, 940, 540, "Na misce č.1 neni standard pro stanovení VN,\rChcete nastavit U =  940"},
    {14, 4, 950, 550, "Na misce č.1 neni standard pro stanovení VN,\rChcete nastavit U =  950"},
};

class WholeSeries : public ::testing::TestWithParam<WindowCase> {
protected:
    void SetUp() override { setDecimalSeparator(','); }
};

} // namespace

TEST_P(WholeSeries, MeasuresWritesAndSavesEveryRowOfTheWindow)
{
    const WindowCase w = GetParam();
    const RunDescription &d = *runDescriptionFor(w.method);
    RunBench b(4);
    AppState &s = b.t.ctx.state;
    s.cfg.scintillationHv = s.cfg.proportionalHv = 777;
    s.cfg.guardHv = 333;
    const QString standardSample = d.perRowEvalCodes.isEmpty() ? QStringLiteral("VZO") : d.perRowEvalCodes.first();
    b.row(1, "POZ", 10, 2);
    b.row(2, standardSample, 10, 1);
    b.row(3, "vzo", 20, 1);   // lower case is measured too
    b.row(4, "ABC", 10, 1);   // not a code of the window: skipped

    const bool completed = b.run(w.method);
    EXPECT_TRUE(completed);

    // The question, its title, and the voltages it set.
    const auto &shown = b.t.dialogs->shown;
    if (w.promptStart.isEmpty()) {
        EXPECT_TRUE(shown.empty());
    } else {
        ASSERT_FALSE(shown.empty());
        EXPECT_TRUE(shown[0].text.startsWith(w.promptStart)) << shown[0].text.toStdString();
        EXPECT_EQ(shown[0].title, "Pozor...");
        EXPECT_EQ(shown[0].buttons, MsgButtons::YesNoCancel);
    }
    EXPECT_EQ(b.commandsWith(uint8_t(w.mainCommand)), std::vector<QByteArray>{W(w.mainCommand, w.mainHv)});
    if (w.guardHv)
        EXPECT_EQ(b.commandsWith(2), std::vector<QByteArray>{W(2, w.guardHv)});
    else
        EXPECT_TRUE(b.commandsWith(2).empty());

    // Planchets moved in order and returned at the end; counting times as the rows ask.
    EXPECT_EQ(b.commandsWith(113), (std::vector<QByteArray>{B({113, 1, 0}), B({113, 2, 0}), B({113, 3, 0}), B({113, 0, 0})}));
    EXPECT_EQ(b.commandsWith(3), (std::vector<QByteArray>{W(3, 10), W(3, 10), W(3, 10), W(3, 20)}));
    EXPECT_EQ(b.commandsWith(5).size(), 4u);
    EXPECT_EQ(b.commandsWith(7).size(), 4u);
    EXPECT_EQ(b.commandsWith(112).size(), d.initOnEntry ? 1u : 0u);

    // Planchet n counts n per second.
    const int k1 = d.countColumnBase + 1, k2 = d.countColumnBase + 2;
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
    EXPECT_TRUE(b.savedFile().contains("\t60\t"));
    EXPECT_EQ(s.startPlanchet, d.planchetEveryRow ? 4 : 3);
    EXPECT_EQ(s.runState, RunIdle);

    // The spectrum file of row 3: 20 s and 60 counts in repeat 1's channels.
    const QString ext = d.variant == RunVariant::Aerosol ? ".SPA" : ".SPK";
    QByteArray spk;
    ASSERT_TRUE(readWholeFile(QDir(b.t.ctx.home).filePath("EP/SERIE_03" + ext), spk));
    ASSERT_EQ(spk.size(), SpectrumFileSize);
    ByteReader r(spk);
    EXPECT_EQ(r.i16(0), 20);
    int64_t sum = 0;
    for (int c = 0; c < 1024; ++c)
        sum += r.i32(2 + 4 * c);
    EXPECT_EQ(sum, 60);
    EXPECT_EQ(r.i32(20482), 60);

    // Evaluations: after the standard-sample row, and at the end of the completed series.
    std::vector<std::pair<bool, int>> evals;
    for (const auto &e : b.evaluations)
        evals.emplace_back(e.fromRun, e.row);
    std::vector<std::pair<bool, int>> expected;
    if (!d.perRowEvalCodes.isEmpty())
        expected.emplace_back(true, 2);
    if (d.finalEvaluation)
        expected.emplace_back(false, 0);
    EXPECT_EQ(evals, expected);
    EXPECT_EQ(b.t.status->texts.contains("Výsledky jsou vyhodnoceny"), d.finalEvaluation);
    EXPECT_EQ(b.t.status->texts.contains("Měření ukončeno"), d.showEnded);
    // Locked at the start, unlocked at the end (the command engine locks and unlocks between).
    ASSERT_FALSE(b.hooks->locks.empty());
    EXPECT_TRUE(b.hooks->locks.front());
    EXPECT_FALSE(b.hooks->locks.back());
}

INSTANTIATE_TEST_SUITE_P(Windows, WholeSeries, ::testing::ValuesIn(Windows),
                         [](const auto &info) { return "method" + std::to_string(info.param.method); });
