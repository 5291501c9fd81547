// The "ISO 11929" view of a method window, offscreen: it lists the sample rows with the
// method's results and the limits, leaves the window's table alone and prints the same rows.
#include "Fakes.h"
#include "Files.h"
#include "Iso11929Dialog.h"
#include "Iso11929Plan.h"
#include "LimsExport.h"
#include "Settings.h"
#include "MethodWindowsWidget.h"
#include "Numbers.h"
#include "PinnedSeparator.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace orva;

namespace {

// A gross-beta (ČSN 75 7613) window with the view installed, its rows from a background and
// two samples: 'planchets' rows, the fourth one without a code.
struct BetaWindow {
    test::PinnedSeparator comma;
    test::TestContext tc;
    MethodWindows windows{tc.ctx};
    MethodWindow *w = nullptr;

    explicit BetaWindow(int planchets)
    {
        AutomatConfig &cfg = tc.ctx.state.cfg;
        cfg.changerCapacity = 16;
        cfg.planchetCount = int16_t(planchets);
        cfg.quantileAlpha = 1.645f;
        cfg.quantileBeta = 1.645f;
        cfg.methodUncertainty[2] = 0.1f;
        cfg.betaEfficiency = 0.4f;
        installIso11929View(tc.ctx, windows.hooks());
        w = windows.window(MethodBeta7613);
        const QStringList rows[] = {{"POZ", "1000", "1", "", "", "300"},
                                    {"VZO", "1000", "1", "1", "0,5", "1100"},
                                    {"VZO", "1000", "1", "2", "", "250"},
                                    {"", "1000", "1", "", "", "999"}};
        for (int r = 1; r <= planchets; ++r)
            for (int i = 0; i < 6; ++i)
                w->table().setText(r, QList<int>{1, 4, 5, 8, 9, 10}[i], rows[r - 1][i]);
    }
};

TEST(Iso11929View, OpensBesideTheWindowOnACopyAndPrintsItsRows)
{
    BetaWindow b(4);
    MethodWindows &windows = b.windows;
    std::vector<QString> printed;
    windows.hooks().print = [&](const TableOutput &out) {
        printed.push_back(out.caption);
        for (int r = 0; r < out.table.rowCount(); ++r)
            printed.push_back(out.table.text(r, 0) + u'|' + out.table.text(r, 7));
    };
    MethodWindow *w = b.w;
    ASSERT_TRUE(w && w->isoAction());
    SampleTable &t = w->table();
    QStringList before;
    for (int r = 0; r < t.rowCount(); ++r)
        for (int c = 0; c < t.columnCount(); ++c)
            before << t.text(r, c);

    w->isoAction()->trigger();
    auto *view = w->findChild<Iso11929Dialog *>();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(view->isModal());

    QStringList after;
    for (int r = 0; r < t.rowCount(); ++r)
        for (int c = 0; c < t.columnCount(); ++c)
            after << t.text(r, c);
    EXPECT_EQ(after, before) << "the view works on a copy";

    // Rows 2 and 3 are samples; y = (1100/1000 − 300/1000) / 0.5 and (250 − 300)/1000 / (0.4 · 2).
    QTableWidget *grid = view->grid();
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->horizontalHeaderItem(isoreport::Y)->text(), QStringLiteral("y [Bq/l]"));
    EXPECT_EQ(grid->item(0, isoreport::Planchet)->text(), QStringLiteral("2"));
    EXPECT_EQ(grid->item(0, isoreport::Y)->text(), QStringLiteral("1,600E+00"));
    EXPECT_EQ(grid->item(1, isoreport::Y)->text(), QStringLiteral("-6,250E-02"));
    EXPECT_EQ(grid->item(1, isoreport::MethodA)->text(), QStringLiteral("-6,250E-02"));
    // A result below zero: the best estimate is positive, the interval starts above zero.
    EXPECT_FALSE(grid->item(1, isoreport::Best)->text().startsWith(u'-'));
    EXPECT_FALSE(grid->item(1, isoreport::Lower)->text().startsWith(u'-'));
    // Not evaluated yet: the view says its figures are what "Analýza dat" would give.
    EXPECT_TRUE(view->notes().contains(QStringLiteral("nebyla po poslední změně vyhodnocena")));
    EXPECT_TRUE(view->notes().contains(QStringLiteral("k(1−α) = 1,645")));

    view->printButton()->click();
    ASSERT_EQ(printed.size(), 4u);
    EXPECT_TRUE(printed[0].endsWith(QStringLiteral(" – ISO 11929")));
    EXPECT_EQ(printed[1], QStringLiteral("č.|y [Bq/l]"));
    EXPECT_EQ(printed[2], QStringLiteral("2|1,600E+00"));
    view->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(w->findChild<Iso11929Dialog *>());

    // Evaluated, the view has nothing to warn about; during a series it cannot be opened.
    w->analyse();
    w->isoAction()->trigger();
    auto *again = w->findChild<Iso11929Dialog *>();
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->notes().contains(QStringLiteral("nebyla")));
    w->setRunLock(true);
    EXPECT_FALSE(w->isoAction()->isEnabled());
    w->setRunLock(false);
    EXPECT_TRUE(w->isoAction()->isEnabled());

    EXPECT_FALSE(windows.window(MethodGeneralBeta)->isoAction()) << "a window that evaluates nothing";
}

// The target of the view's method kept in ORVA-CZ.INI, the times that meet it written into the
// window's table after a Yes (never during a series), and the LIMS export beside "Do Excelu".
TEST(Iso11929View, TargetsPlannedTimesAndTheLimsExport)
{
    BetaWindow b(3);
    test::TestContext &tc = b.tc;
    tc.ctx.settings.load(tc.ctx.path("ORVA-CZ.INI"));
    const AutomatConfig &cfg = tc.ctx.state.cfg;
    installLimsExport(tc.ctx, b.windows.hooks());
    MethodWindow *w = b.w;
    w->isoAction()->trigger();
    auto *view = w->findChild<Iso11929Dialog *>();
    ASSERT_TRUE(view);
    ASSERT_EQ(view->targetFields().size(), 1u);
    QLineEdit *field = view->targetFields()[0];
    EXPECT_EQ(field->text(), QStringLiteral("0,4")) << "the gross-beta default";
    EXPECT_EQ(view->grid()->item(0, isoreport::TargetMet)->text(), QStringLiteral("ano"));   // y# 0.23 Bq/l

    // Something that is no target is refused and the field shows the one in force.
    field->setText(QStringLiteral("abc"));
    view->applyTarget(0);
    EXPECT_EQ(field->text(), QStringLiteral("0,4"));
    EXPECT_TRUE(tc.dialogs->texts().join(' ').contains(QStringLiteral("musí být číslo větší než 0")));

    field->setText(QStringLiteral("0,15"));
    view->applyTarget(0);
    Settings stored;
    stored.load(tc.ctx.path("ORVA-CZ.INI"));
    EXPECT_EQ(stored.targets().value(QStringLiteral("BER")), QStringLiteral("0.15"));
    EXPECT_EQ(view->grid()->item(0, isoreport::Target)->text(), QStringLiteral("1,500E-01"));
    EXPECT_EQ(view->grid()->item(0, isoreport::TargetMet)->text(), QStringLiteral("NE"));

    // The times that meet it, per cycle, into the window's table after the question.
    DetectionTargets targets(MethodBeta7613, tc.ctx.settings);
    const TimePlanning planning = planCountingTimes(w->description(), w->table(), cfg, targets);
    ASSERT_EQ(planning.rows.size(), 2u);
    for (const RowPlan &p : planning.rows)
        ASSERT_TRUE(p.plan.reachable && p.fits) << p.row;
    EXPECT_GT(planning.rows[0].plan.seconds, 1000) << "row 2 needs longer than it has";
    EXPECT_EQ(view->grid()->item(0, isoreport::PlannedTime)->text(), QString::number(planning.rows[0].plan.seconds));

    tc.ctx.state.seriesRunning = true;   // the run writes into the table: nothing is set
    view->setPlannedTimes();
    EXPECT_EQ(w->table().text(2, 4), QStringLiteral("1000"));
    tc.ctx.state.seriesRunning = false;
    tc.dialogs->script.push_back({QStringLiteral("Nastavit časy měření"), MsgResult::Yes, {}});
    view->setPlannedTimes();
    EXPECT_EQ(w->table().text(2, 4), QString::number(planning.rows[0].cycleTime));
    EXPECT_EQ(w->table().text(3, 4), QString::number(planning.rows[1].cycleTime));
    EXPECT_EQ(view->grid()->item(0, isoreport::TargetMet)->text(), QStringLiteral("ano"));

    // "Export pro LIMS" under "Do Excelu": a name without a suffix gets .csv; a file is replaced
    // only after a Yes.
    ASSERT_TRUE(w->limsAction());
    const QString lims = tc.ctx.path("BETA/vysledky");
    QDir(tc.homeDir()).mkpath("BETA");
    tc.dialogs->script.push_back({QString(), MsgResult::Ok, lims});
    w->limsAction()->trigger();
    QByteArray csv;
    ASSERT_TRUE(readWholeFile(lims + ".csv", test::kTestFileLimit, csv));
    EXPECT_TRUE(csv.startsWith("planchet,sample,code,description,method,unit,y,"));
    EXPECT_EQ(csv.count('\n'), 3);
    EXPECT_TRUE(tc.dialogs->texts().last().contains(QStringLiteral("Výsledky 2 vzorků jsou uloženy")));
    tc.dialogs->script.push_back({QString(), MsgResult::Ok, lims + ".json"});
    w->limsAction()->trigger();
    QByteArray json;
    ASSERT_TRUE(readWholeFile(lims + ".json", test::kTestFileLimit, json));
    EXPECT_TRUE(json.startsWith("[\n{\"planchet\":"));
    tc.dialogs->script.push_back({QString(), MsgResult::Ok, lims + ".json"});
    tc.dialogs->script.push_back({QStringLiteral("přepsat"), MsgResult::No, {}});
    w->limsAction()->trigger();
}

} // namespace
