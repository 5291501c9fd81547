// The "Kontrola kvality" window offscreen: what it lists, the reference period it recomputes
// with, and the report it saves.
#include "ControlChartView.h"
#include "Fakes.h"
#include "QcFolder.h"
#include "QualityControlWindow.h"
#include "ResultFiles.h"
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QApplication>
#include <QChart>
#include <QDateTimeAxis>
#include <QSet>
#include <memory>
#include <QListWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::qa;

namespace {

TEST(QualityControlWindow, ListsTheFolderRecomputesAndSaves)
{
    test::QcFolder folder;
    test::TestContext tc;
    tc.ctx.home = folder.dir.path();
    tc.ctx.state.cfg = folder.cfg;
    QualityControlWindow w(tc.ctx);

    // The whole history: five series, the period spanning the files that were read.
    EXPECT_EQ(w.seriesList()->count(), 5);
    EXPECT_EQ(w.problemList()->count(), 2);
    EXPECT_EQ(w.dispersionTable()->rowCount(), 1) << "only the flagged row";
    EXPECT_EQ(w.report().options.from, QDate(2026, 3, 2));
    EXPECT_EQ(w.report().options.to, QDate(2026, 3, 16));
    EXPECT_FALSE(w.chartView()->chart()->series().isEmpty());

    // The KCl efficiency against A1 alone: A2's value lies far off the Poisson limits.
    int kcl = -1;
    for (int i = 0; i < w.seriesList()->count(); ++i)
        if (w.seriesList()->item(i)->text().contains(QStringLiteral("účinnost KCL")))
            kcl = i;
    ASSERT_GE(kcl, 0);
    w.setReference(QDate(2026, 3, 1), QDate(2026, 3, 3));
    w.applyReference();
    w.seriesList()->setCurrentRow(kcl);
    const SeriesReport &s = w.report().series[size_t(kcl)];
    ASSERT_TRUE(s.chart.ok);
    EXPECT_NEAR(s.chart.mean, (1.19 - 0.155) / 2.9, 1e-6);
    EXPECT_EQ(s.chart.referencePoints, 1);
    EXPECT_TRUE(s.chart.points[1].rules & BeyondAction);
    ASSERT_EQ(w.signalTable()->rowCount(), 1);
    EXPECT_EQ(w.signalTable()->item(0, 1)->text(), QStringLiteral("BETA/A2.BET"));

    // Saved as CSV where the operator chose.
    const QString csv = folder.path("zprava.csv");
    tc.dialogs->script.push_back({QString(), MsgResult::Ok, csv});
    w.saveReport();
    QByteArray bytes;
    ASSERT_TRUE(readWholeFile(csv, test::kTestFileLimit, bytes));
    EXPECT_TRUE(bytes.startsWith("record,method,block,detector"));
    EXPECT_EQ(bytes, reportCsv(w.report()));
}

// "Deník změn": the lines of one result file and whether the file is still what was saved.
TEST(QualityControlWindow, ShowsTheJournalOfAResultFile)
{
    test::TestContext tc;
    QDir(tc.homeDir()).mkpath("BETA");
    const QString path = tc.ctx.path("BETA/S.BET");
    SampleTable t;
    t.resize(3, 21);
    t.setText(1, 1, "POZ");
    ASSERT_TRUE(SaveTable(tc.ctx, MethodBeta7612, t, path));
    t.setText(2, 1, "VZO");
    ASSERT_TRUE(SaveTable(tc.ctx, MethodBeta7612, t, path, ResultWriteKind::Series));
    QualityControlWindow w(tc.ctx);

    tc.dialogs->script.push_back({QString(), MsgResult::Ok, path});
    w.chooseJournalFile();
    ASSERT_EQ(w.journalTable()->rowCount(), 2);
    EXPECT_EQ(w.journalTable()->item(1, 5)->text(), QStringLiteral("series-save"));
    EXPECT_EQ(w.journalTable()->item(1, 6)->text(), QStringLiteral("ř. 2, sl. 1: „“ → „VZO“"));
    EXPECT_TRUE(w.journalSummary()->text().contains(QStringLiteral("Deník je neporušený (2 řádků).")));
    EXPECT_TRUE(w.journalSummary()->text().contains(QStringLiteral("Soubor odpovídá poslednímu záznamu deníku (řádek 2).")));

    // Changed by something other than the program: said at once.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("x");
    f.close();
    w.showJournalOf(path);
    EXPECT_TRUE(w.journalSummary()->text().contains(QStringLiteral("změněn mimo program!")));
}

// The date axis never repeats one date: however close the points lie, each tick has a label of
// its own.
TEST(QualityControlWindow, TheDateAxisLabelsEveryTickApart)
{
    for (const qint64 spanHours : {0LL, 3LL, 30LL, 80LL, 200LL, 24LL * 400}) {
        SeriesReport s;
        const QDateTime first(QDate(2026, 3, 2), QTime(9, 0));
        for (int i = 0; i < 3; ++i) {
            ChartPoint p;
            p.when = first.addSecs(spanHours * 3600 * i / 2);
            p.value = 1 + 0.1 * i;
            p.time = 1000;
            s.points.push_back(p);
        }
        s.chart.points.resize(s.points.size());   // no chart limits: the points alone
        std::unique_ptr<QChart> chart(makeControlChart(s));
        auto *x = qobject_cast<QDateTimeAxis *>(chart->axes(Qt::Horizontal).front());
        ASSERT_NE(x, nullptr);
        QStringList labels;
        const qint64 from = x->min().toMSecsSinceEpoch(), to = x->max().toMSecsSinceEpoch();
        for (int k = 0; k < x->tickCount(); ++k)
            labels << QDateTime::fromMSecsSinceEpoch(from + (to - from) * k / (x->tickCount() - 1)).toString(x->format());
        EXPECT_EQ(QSet<QString>(labels.begin(), labels.end()).size(), labels.size())
            << spanHours << " h: " << labels.join(", ").toStdString();
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
