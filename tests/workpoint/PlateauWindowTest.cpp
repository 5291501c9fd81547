// The plateau window and the "Měření VN" dialog themselves, offscreen.
#include "HvScanDialog.h"
#include "Numbers.h"
#include "PlateauAnalysis.h"
#include "PlateauModel.h"
#include "PlateauWindow.h"
#include "SimSupport.h"
#include "PinnedSeparator.h"
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QCategoryAxis>
#include <QPrinter>
#include <QRadioButton>
#include <QScatterSeries>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

// Each test gets a scintillation detector, method 1, an alpha-4 range of 300..1290 V, 30 V steps,
// 10 s per point and standard 1 with activity 1, and the window installed and shown in a 1200 by
// 800 MDI area.
struct Window : ::testing::Test {
    PinnedSeparator comma;
    TestContext t;
    PlateauModel model;
    QMdiArea area;
    PlateauWindow *window = nullptr;
    Window()
    {
        AppState &s = t.ctx.state;
        s.cfg.detector = DetectorScintillation;
        s.cfg.currentMethod = 1;
        s.cfg.hvAlpha4 = {300, 1290};
        s.plateauStep = 30;
        s.measureTime = 10;
        s.selectedStandard = 1;
        s.cfg.standards[0].activity = 1;
        // The reference date is the fake clock's current date in dd.MM.yyyy form.
        s.cfg.standards[0].referenceDate = t.clock->now().date().toString(QStringLiteral("dd.MM.yyyy"));
        area.resize(1200, 800);
        window = installPlateauWindow(t.ctx, model, &area);
        area.show();
        showPlateauWindow(window);
    }
    // The window's parent is its MDI sub-window; the cast gives null if it is not in one.
    QMdiSubWindow *sub() const { return qobject_cast<QMdiSubWindow *>(window->parentWidget()); }
    // Series order relied on by the tests: counts, fitted line, working-point marker.
    QList<QAbstractSeries *> series() const { return window->chartView()->chart()->series(); }
    // The "widening" curve of AnalysisTest: plateau 750..1020 V, working point 870 V (point 9).
    void analysed()
    {
        t.ctx.state.plateauStep = 30;   // a 120-V window of 4 points, half-width 2
        const float counts[] = {0, 0, 100, 700, 950, 860, 990, 1000, 1000, 1010, 1020, 1030, 1040, 1100, 1300};
        // Points 1..15 lie at 630..1050 V, 30 V apart, with counts[i - 1]; point 9 is at 870 V
        // with 1000.
        for (int i = 1; i <= 15; ++i) {
            model.point(i) = PlateauPoint{float(600 + 30 * i), counts[i - 1], 0, 0};
            model.setText(i, ColMainHv, leadingBlank(600 + 30 * i));
            model.setText(i, ColMainCount, leadingBlank(double(counts[i - 1])));
            model.setLabel(i, leadingBlank(600 + 30 * i));
        }
        AnalysePlateau(t.ctx, model, false);
        // refreshNow pushes the model into the widgets at once, without waiting for the event
        // loop.
        window->refreshNow();
    }
};

} // namespace

TEST_F(Window, ShowsTheAnalysedPlateau)
{
    analysed();
    // Chart x is zero-based while points are one-based: point 9 sits at x 8.
    auto *counts = static_cast<QLineSeries *>(series()[0]);
    auto *line = static_cast<QLineSeries *>(series()[1]);
    auto *marker = static_cast<QScatterSeries *>(series()[2]);
    // As many categories as points: the 15 points fill the axis, the 85 empty rows are not on it.
    EXPECT_EQ(counts->count(), 15);
    EXPECT_EQ(counts->at(8), QPointF(8, 1000));
    auto *axis = static_cast<QCategoryAxis *>(window->chartView()->chart()->axes(Qt::Horizontal).front());
    // -0.5 to 14.5 centres 15 categories on the integers 0..14.
    EXPECT_EQ(axis->min(), -0.5);
    EXPECT_EQ(axis->max(), 14.5);
    EXPECT_EQ(axis->categoriesLabels().first(), QStringLiteral("630"));
    for (const QString &label : axis->categoriesLabels())
        EXPECT_NE(label.trimmed().remove(QChar(0x200B)), QStringLiteral("0"));
    // The fitted line over the plateau (points 5 to 14) only: no walls down to 0 beside it.
    ASSERT_EQ(line->count(), 10);
    EXPECT_EQ(line->at(0).x(), 4);
    // The fitted value at point 5 (x 4) is about 983.3, below the measured 950.. range average of
    // the plateau ends.
    EXPECT_NEAR(line->at(0).y(), 983.3, 0.1);
    EXPECT_EQ(line->at(9).x(), 13);
    ASSERT_EQ(marker->count(), 1);
    EXPECT_EQ(marker->at(0), QPointF(8, 1000));  // the working point
    // The scroll bar counts in one-based points, 5..14, with the working point 9, unlike the
    // chart's x.
    EXPECT_EQ(window->markerBar()->minimum(), 5);
    EXPECT_EQ(window->markerBar()->maximum(), 14);
    EXPECT_EQ(window->markerBar()->value(), 9);
    EXPECT_TRUE(window->markerBar()->isEnabled());
    EXPECT_EQ(window->markerLabel(0)->text(), QStringLiteral("  750 V"));
    EXPECT_EQ(window->markerLabel(1)->text(), QStringLiteral("Změna pracovního napětí"));
    EXPECT_EQ(window->markerLabel(2)->text(), QStringLiteral(" 1020 V  "));
    EXPECT_TRUE(window->markerLabel(1)->isVisible());
    EXPECT_EQ(window->chartView()->chart()->axes(Qt::Vertical).front()->titleText(), QStringLiteral("N[imp] za t=10 s"));
    EXPECT_EQ(window->chartView()->chart()->axes(Qt::Horizontal).front()->titleText(), QStringLiteral("U =  870 V    "));
    EXPECT_EQ(window->table()->horizontalHeaderItem(2)->text(), QStringLiteral("N[Imp]"));
    EXPECT_EQ(window->table()->item(8, 1)->text(), QStringLiteral(" 870"));

    // The marker moved by the user: the voltage under it becomes MainHv for "Nastav".
    window->markerBar()->setValue(12);
    // Point 12 is at 600 + 30 * 12 = 960 V, so the marker moves to x 11 with count counts[11] =
    // 1030.
    window->refreshNow();
    EXPECT_EQ(t.ctx.state.cfg.mainHv, 960);
    EXPECT_EQ(t.ctx.state.plateauMarker, 12);
    ASSERT_EQ(marker->count(), 1);
    EXPECT_EQ(marker->at(0), QPointF(11, 1030));
    EXPECT_EQ(model.footnote(), QStringLiteral("U =  960 V    "));

    // Logarithmic axis from the "Graf" menu: the zero values of the line are left out.
    model.setLogarithmic(true);
    window->refreshNow();
    EXPECT_EQ(window->chartView()->chart()->axes(Qt::Vertical).front()->type(), QAbstractAxis::AxisTypeLogValue);
    // The fitted line keeps its 10 points on the logarithmic axis.
    EXPECT_EQ(static_cast<QLineSeries *>(series()[1])->count(), 10);

    // A new plateau: an empty chart without a pile of labels.
    window->run(QStringLiteral("novy"));
    window->refreshNow();
    EXPECT_EQ(static_cast<QLineSeries *>(series()[0])->count(), 0);
    EXPECT_TRUE(axis->categoriesLabels().isEmpty());
}

TEST_F(Window, ToolbarFollowsServiceModeAndTheSeriesLock)
{
    EXPECT_FALSE(window->command("start")->isEnabled());   // not in service mode
    // With the settings loaded and a service password set, the program is in service mode and
    // start becomes enabled.
    t.ctx.settings.load(QDir(t.ctx.home).filePath(QStringLiteral("ORVA-CZ.INI")));
    t.ctx.state.cfg.servicePassword = QStringLiteral("KOPRA");
    model.setRunLocked(false);   // any change refreshes the commands
    window->refreshNow();
    EXPECT_TRUE(window->command("start")->isEnabled());
    model.setRunLocked(true);
    window->refreshNow();
    // While a run is locked, each listed command is disabled and only stop stays enabled.
    for (const char *key : {"start", "novy", "uloz", "nacti", "tisk", "anal", "nastav", "mini"})
        EXPECT_FALSE(window->command(key)->isEnabled()) << key;
    EXPECT_TRUE(window->command("stop")->isEnabled());
    window->run(QStringLiteral("stop"));
    EXPECT_EQ(t.ctx.state.runState, RunState::Stopped);

    // "Start" outside service mode only says so.
    t.ctx.state.cfg.servicePassword = QStringLiteral("     ");
    model.setRunLocked(false);
    window->run(QStringLiteral("start"));
    EXPECT_EQ(t.dialogs->shown.back().text, QStringLiteral("Program není v servisním módu, operaci nelze dokončit."));
}

TEST_F(Window, ClosingOnlyMinimisesAndPrintingLeavesItNormal)
{
    analysed();
    // processEvents lets the close event be handled before the checks.
    sub()->close();
    QApplication::processEvents();
    // The sub-window still exists after close, only minimised.
    ASSERT_NE(sub(), nullptr);
    EXPECT_TRUE(sub()->isMinimized());
    // Opened again (activated), it still shows the plateau: nothing is reset behind the operator.
    showPlateauWindow(window);
    QApplication::processEvents();
    EXPECT_EQ(model.point(9).mainCount, 1000.0f);
    EXPECT_EQ(static_cast<QScatterSeries *>(series()[2])->count(), 1);
    sub()->close();
    QApplication::processEvents();

    // Printed from the minimised window: maximised for the print, normal afterwards.
    model.setCaption(QStringLiteral("Nastavení pracovního bodu [ A.plp ]"));
    window->refreshNow();
    const QString pdf = QDir(t.ctx.home).filePath(QStringLiteral("plato.pdf"));
    // Printing goes to a PDF file in the home folder so its content can be checked.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    window->printChart(printer);
    // printChart turns the page to landscape.
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_FALSE(sub()->isMinimized());
    EXPECT_FALSE(sub()->isMaximized());
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
    // The file must start with the PDF signature and be larger than 5000 bytes.
    EXPECT_GT(f.size(), 5000);
}

// "Tisk" proposes a PDF that can be written: the plateau file's own name in its folder, or the
// program's name for a plateau of its own — never one built from the caption.
TEST_F(Window, PrintingProposesThePlateauFilesPdf)
{
    analysed();
    // Before the plateau has a file, the proposal lies in the folder that t.ctx.path resolves.
    EXPECT_EQ(window->proposedPdf(), t.ctx.path("13120800.pdf"));
    // The scripted file dialog accepts STD 1.pla; after the save, the proposal is the same name
    // with .pdf.
    t.dialogs->script.push_back({QString(), MsgResult::Ok, t.ctx.path("STD 1.pla")});
    window->run(QStringLiteral("uloz"));
    EXPECT_EQ(window->proposedPdf(), t.ctx.path("STD 1.pdf"));
    t.dialogs->script.push_back({QString(), MsgResult::Ok, std::nullopt});   // the dialog cancelled
    window->run(QStringLiteral("tisk"));
    // The cancelled print dialog is still recorded, with the proposed PDF path as its text.
    ASSERT_EQ(t.dialogs->shown.back().kind, "print");
    EXPECT_EQ(t.dialogs->shown.back().text, t.ctx.path("STD 1.pdf"));
    EXPECT_EQ(t.dialogs->shown.back().title, "Tisk grafu");
}

TEST_F(Window, CtrlCCopiesTheSelectedRows)
{
    analysed();
    QTableWidget *table = window->table();
    table->setCurrentCell(7, 2);
    table->setRangeSelected(QTableWidgetSelectionRange(7, 2, 8, 2), true);
    // From column 0 when the current column is 2 (the counts): rows 8 and 9 (840 and 870 V).
    EXPECT_EQ(window->copySelection(), QStringLiteral(" 8\t 840\t 1000\t\r\n 9\t 870\t 1000\t\r\n"));
    table->setCurrentCell(7, 1);
    table->setRangeSelected(QTableWidgetSelectionRange(7, 1, 8, 2), true);
    // With the current cell in column 1, the copy runs from column 1 to the selection's last
    // column, 2.
    EXPECT_EQ(window->copySelection(), QStringLiteral(" 840\t 1000\t\r\n 870\t 1000\t\r\n"));
}

// A simulator with one main curve and a background group is attached, so start really measures.
TEST(HvScanDialogTest, BoxesOptionsAndTheFiveStepLimit)
{
    TestContext t;
    sim::Scenario sc;
    sc.detector = DetectorScintillation;
    sc.curves[QStringLiteral("main")] = sim::Curve{1, 0.1, 0};
    sc.background = {sim::Group{1, 256, 3}};
    auto &sim = attachSimulator(t, sc);
    t.pump->pollStep = 0.05;
    PlateauModel model;
    HvScanDialog dialog(t.ctx, model);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Měření VN"));
    EXPECT_TRUE(dialog.mainOption()->isChecked());
    // The boxes show numbers with a leading blank; the guard boxes stay disabled while the main
    // option is checked.
    const struct { const char *box; const char *text; bool enabled; } initial[] = {
        {"mainMin", " 400", true}, {"mainMax", " 1500", true}, {"mainStep", " 11", true},
        {"guardMin", " 200", false}, {"guardMax", " 1500", false}, {"guardStep", " 13", false}, {"time", " 10", true},
    };
    for (const auto &b : initial) {
        EXPECT_EQ(dialog.box(b.box)->text(), QString::fromLatin1(b.text)) << b.box;
        EXPECT_EQ(dialog.box(b.box)->isEnabled(), b.enabled) << b.box;
    }
    // Switching to the secondary option swaps which group of boxes is enabled.
    dialog.secondaryOption()->setChecked(true);
    EXPECT_FALSE(dialog.box("mainMin")->isEnabled());
    EXPECT_TRUE(dialog.box("guardMin")->isEnabled());
    dialog.mainOption()->setChecked(true);

    QLineEdit *max = dialog.box("mainMax");
    max->clear();
    // The box's validator drops the letter, so only the digits arrive.
    QTest::keyClicks(max, QStringLiteral("42x0"));   // letters are refused
    EXPECT_EQ(max->text(), QStringLiteral("420"));
    dialog.box("time")->setText(QStringLiteral("1"));
    dialog.start();
    // Range 400..420 V gives a step of 4: the 20 V span split into five steps, so six points are
    // measured (400, 404, ..., 420).
    EXPECT_EQ(dialog.box("mainStep")->text(), QStringLiteral(" 4"));
    EXPECT_EQ(model.categoryCount(), 6);
    EXPECT_EQ(model.text(6, ColMainHv), QStringLiteral(" 420"));
    EXPECT_EQ(model.text(6, ColMainCount), QStringLiteral(" 3"));
    // The automaton is left at the last voltage of the scan.
    EXPECT_EQ(sim.automaton().mainHv(), 420);
}

int main(int argc, char **argv)
{
    // The platform is set before QApplication is created, so the widgets need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
