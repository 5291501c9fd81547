// The "ISO 11929" view of a method window, offscreen: it lists the sample rows with the
// method's results and the limits, leaves the window's table alone and prints the same rows.
#include "Fakes.h"
#include "Iso11929Dialog.h"
#include "MethodWindowsWidget.h"
#include "Numbers.h"
#include "PinnedSeparator.h"
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace orva;

namespace {

TEST(Iso11929View, OpensBesideTheWindowOnACopyAndPrintsItsRows)
{
    test::PinnedSeparator comma;
    test::TestContext tc;
    AutomatConfig &cfg = tc.ctx.state.cfg;
    cfg.changerCapacity = 16;
    cfg.planchetCount = 4;
    cfg.quantileAlpha = 1.645f;
    cfg.quantileBeta = 1.645f;
    cfg.methodUncertainty[2] = 0.1f;
    cfg.betaEfficiency = 0.4f;
    MethodWindows windows(tc.ctx);
    installIso11929View(tc.ctx, windows.hooks());
    std::vector<QString> printed;
    windows.hooks().print = [&](const TableOutput &out) {
        printed.push_back(out.caption);
        for (int r = 0; r < out.table.rowCount(); ++r)
            printed.push_back(out.table.text(r, 0) + u'|' + out.table.text(r, 7));
    };

    MethodWindow *w = windows.window(MethodBeta7613);
    ASSERT_TRUE(w && w->isoAction());
    SampleTable &t = w->table();
    const QStringList rows[] = {{"POZ", "1000", "1", "", "", "300"},
                                {"VZO", "1000", "1", "1", "0,5", "1100"},
                                {"VZO", "1000", "1", "2", "", "250"},
                                {"", "1000", "1", "", "", "999"}};
    for (int r = 1; r <= 4; ++r) {
        const QStringList &v = rows[r - 1];
        t.setText(r, 1, v[0]);
        t.setText(r, 4, v[1]);
        t.setText(r, 5, v[2]);
        t.setText(r, 8, v[3]);
        t.setText(r, 9, v[4]);
        t.setText(r, 10, v[5]);
    }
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

} // namespace
