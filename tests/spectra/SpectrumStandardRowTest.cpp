// A spectrum standard ("SPE") in a series: the run opens the spectrum window and waits; the operator
// counts the standard there; the run writes its counts and goes on. In-process automaton, fake clock,
// the real window offscreen.
#include "ConfigFile.h"
#include "RunSupport.h"
#include "SpectrumView.h"
#include "PinnedSeparator.h"
#include <QLineEdit>
#include <deque>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

struct StandardBench : RunBench {
    PinnedSeparator comma;
    SpectrumView view{t.ctx, &countPlanchetForSpectrum};
    // What the operator does in the window, one step per poll once it is open.
    std::deque<std::function<void()>> operatorSteps;
    int opened = 0;
    std::vector<std::pair<int, QString>> whenOpened;   // mode and guard box at opening

    explicit StandardBench(int rows) : RunBench(rows, DetectorScintillation)
    {
        t.ctx.state.cfg.changerCapacity = 16;
        for (int k = 0; k < 6; ++k)
            t.ctx.state.cfg.standards[size_t(k)].name = QStringLiteral("STD-%1").arg(k + 1).leftJustified(20);
        t.ctx.state.cfg.standards[1].activity = 0.0025f;   // 2.5 Bq
        t.ctx.services.openSpectrumStandard = [this] {
            view.openStandard();
            ++opened;
            whenOpened.emplace_back(t.ctx.state.spectrumMode,
                                    view.findChild<QLineEdit *>(QStringLiteral("guardHvBox"))->text());
            return true;
        };
        t.ctx.services.closeSpectrumWindow = [this] { view.dismiss(); };
        t.pump->onPoll = [this] {
            // One step at a time: not from inside the waits of a START.
            if (!opened || operatorSteps.empty() || view.busy())
                return;
            auto step = operatorSteps.front();
            operatorSteps.pop_front();
            step();
        };
    }
    std::vector<QByteArray> movesTo() const { return commandsWith(113); }
};

} // namespace

TEST(SpectrumStandardRow, TheOperatorCountsTheStandardAndTheSeriesGoesOn)
{
    StandardBench b(3);
    b.row(1, "SPE", 10, 1);
    b.table.setText(1, 3, QStringLiteral("std-2"));   // record 2 by its name, case aside
    b.table.setText(1, 3, b.table.text(1, 3).leftJustified(20) + QStringLiteral(" rest of the note"));
    b.row(2, "VZO", 10, 1);
    b.row(3, "VZO", 10, 1);
    b.operatorSteps.push_back([&] { b.view.start(); });
    b.t.dialogs->script.push_back({"Parametry spektra:", MsgResult::Yes, {}});   // the question after START

    EXPECT_TRUE(b.run(MethodGeneralAlpha));
    AppState &s = b.t.ctx.state;
    EXPECT_EQ(b.opened, 1);
    EXPECT_EQ(b.whenOpened[0], std::make_pair(2, QStringLiteral("540")));   // both voltages editable
    EXPECT_FALSE(b.view.isVisible());
    EXPECT_EQ(s.cfg.currentMethod, MethodGeneralAlpha);
    EXPECT_EQ(s.selectedStandard, 2);

    // START: the voltages of the boxes (record 5's, chosen for the general alpha window), then the
    // standard counted on planchet 1 with the row's time.
    const auto cmds = b.commands();
    const auto hv = std::find(cmds.begin(), cmds.end(), W(4, 940));
    ASSERT_NE(hv, cmds.end());
    EXPECT_EQ(std::vector<QByteArray>(hv, hv + 6),
              (std::vector<QByteArray>{W(4, 940), W(2, 540), B({113, 1, 0}), W(3, 10), B({5, 0, 0}), B({7, 0, 0})}));

    // Counts and efficiency in the row: 10 counts / (2.5 Bq * 10 s).
    EXPECT_EQ(b.table.text(1, 11), " 10");
    EXPECT_EQ(b.table.text(1, 21), "0,400");
    EXPECT_EQ(b.table.text(2, 16), "20");
    EXPECT_EQ(b.table.text(3, 16), "30");
    EXPECT_TRUE(b.t.status->texts.contains("Probíhá měření standardu na misce č.:1"));
    EXPECT_TRUE(b.t.status->texts.contains("VN na hlavním detektoru U=940,0 [V] se ustaluje, čekejte prosím "));
    EXPECT_EQ(s.cfg.guardHv, 0);

    // The record written to AUTOMAT.CFG.
    AppContext stored;
    stored.home = b.t.homeDir();
    ASSERT_TRUE(readConfig(stored, ConfigOptions{false}).ok());
    EXPECT_FLOAT_EQ(stored.state.cfg.standards[1].efficiency, 0.4f);
    EXPECT_EQ(stored.state.cfg.standards[1].mainHv, 940);
    EXPECT_EQ(stored.state.cfg.standards[1].secondaryHv, 540);
    // The standard's spectrum beside the result file.
    EXPECT_TRUE(QFile::exists(QDir(b.t.homeDir()).filePath("EP/SERIE.SPK")));
}

TEST(SpectrumStandardRow, StandardFurtherDownIsCountedOnItsOwnPlanchetAndAStopEndsTheSeries)
{
    StandardBench b(3);
    b.row(1, "VZO", 10, 1);
    b.row(2, "SPE", 10, 1);
    b.row(3, "VZO", 10, 1);
    b.t.dialogs->script.push_back({"Na misce č.1", MsgResult::Yes, {}});         // the configured voltage
    b.t.dialogs->script.push_back({"Parametry spektra:", MsgResult::No, {}});   // not stored
    b.operatorSteps.push_back([&] { b.view.start(); });
    b.operatorSteps.push_back([&] { b.view.stop(); });

    EXPECT_FALSE(b.run(MethodAlpha5));
    EXPECT_EQ(b.opened, 1);
    EXPECT_EQ(b.movesTo(), (std::vector<QByteArray>{B({113, 1, 0}), B({113, 2, 0}), B({113, 0, 0})}));
    EXPECT_EQ(b.table.text(2, 11), "");   // the standard was not ended in order
    EXPECT_EQ(b.table.text(3, 15), "");   // row 3 never measured
    EXPECT_EQ(b.t.ctx.state.plateauRunning, 0);
    EXPECT_FALSE(QFile::exists(QDir(b.t.homeDir()).filePath("AUTOMAT.CFG")));
    EXPECT_FALSE(b.view.isVisible());
}
