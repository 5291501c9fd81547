// The method windows themselves, offscreen: captions, headers, hidden columns, closing, and
// the commands driven through scripted input dialogs.
#include "Fakes.h"
#include "MethodRegistry.h"
#include "MethodWindowsWidget.h"
#include "Numbers.h"
#include "RepeatResultsDialog.h"
#include "SampleTableView.h"
#include "CodeChoiceDialog.h"
#include "StandardChoiceDialog.h"
#include "TextInputDialog.h"
#include "../table/ResultFixtures.h"
#include "PinnedSeparator.h"
#include <memory>
#include <QPushButton>
#include <QStyle>
#include <QLineEdit>
#include <QRadioButton>
#include <QCheckBox>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolBar>
#include <deque>
#include <gtest/gtest.h>

using namespace orva;

namespace {

// Answers the input dialogs from a list; records what was asked.
class ScriptedInputs : public MethodInputs {
public:
    std::deque<QString> answers;
    QStringList asked;   // "prompt|caption|default|maxLength"
    QString next() { if (answers.empty()) return {}; QString a = answers.front(); answers.pop_front(); return a; }
    QString text(const QString &p, const QString &c, const QString &d, int m) override
    {
        asked << QStringLiteral("%1|%2|%3|%4").arg(p, c, d).arg(m);
        return next();
    }
    QString code(const QString &c, const QStringList &o, const QString &d) override
    {
        asked << QStringLiteral("code|%1|%2|%3").arg(c, o.join(','), d);
        return next();
    }
    QString standard(const QString &c, const QStringList &, int option) override
    {
        asked << QStringLiteral("standard|%1|%2").arg(c).arg(option);
        return next();
    }
};

struct WindowFixture : ::testing::Test {
    test::PinnedSeparator comma;
    test::TestContext tc;
    MethodWindows windows{tc.ctx};
    ScriptedInputs *inputs = nullptr;
    WindowFixture()
    {
        tc.ctx.state.cfg.changerCapacity = 16;
        tc.ctx.state.cfg.planchetCount = 4;
    }
    MethodWindow *open(int id)
    {
        MethodWindow *w = windows.window(id);
        auto s = std::make_unique<ScriptedInputs>();
        inputs = s.get();
        w->setInputs(std::move(s));
        return w;
    }
};

} // namespace

TEST_F(WindowFixture, EachWindowShowsItsCaptionHeadersAndHiddenColumns)
{
    tc.ctx.uncertaintyHeading[5] = QStringLiteral("KSN [Bq/l]");
    for (const MethodDescription &d : allMethodDescriptions()) {
        SCOPED_TRACE(d.windowName.toStdString());
        MethodWindow *w = windows.window(d.methodId);
        ASSERT_NE(w, nullptr);
        w->resize(900, 400);
        w->show();
        EXPECT_EQ(w->windowTitle(), d.initialCaption);
        const QAbstractItemModel *m = w->grid()->model();
        EXPECT_EQ(m->columnCount(), int(d.columns.size()) - 1);
        EXPECT_EQ(m->rowCount(), d.methodId == 8 ? 2 * 4 + 1 : 4);
        EXPECT_EQ(m->headerData(0, Qt::Vertical).toString(), d.methodId == 8 ? QStringLiteral("1 alfa") : QStringLiteral("1"));
        for (size_t c = 1; c < d.columns.size(); ++c) {
            QString header = d.columns[c].header;
            if (int(c) == d.uncertaintyColumn && d.methodId == 5)
                header = QStringLiteral("KSN [Bq/l]");
            header.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            EXPECT_EQ(m->headerData(int(c) - 1, Qt::Horizontal).toString(), header) << c;
            EXPECT_EQ(w->grid()->isColumnHidden(int(c) - 1), d.columns[c].width == 0) << c;
            if (d.columns[c].width > 0) {
                EXPECT_EQ(w->grid()->columnWidth(int(c) - 1), w->grid()->twipsToPixels(d.columns[c].width)) << c;
                // The header is whole: wrapped at the column's width it fits the header's height,
                // and no word of it is wider than the column.
                const QHeaderView *h = w->grid()->horizontalHeader();
                const int margin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
                const QRect room(0, 0, w->grid()->columnWidth(int(c) - 1) - margin, h->height() - margin);
                const QRect need = h->fontMetrics().boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, header);
                EXPECT_TRUE(room.width() >= need.width() && room.height() >= need.height())
                    << c << " " << header.toStdString() << ": " << need.width() << "x" << need.height() << " in "
                    << room.width() << "x" << room.height();
            }
        }
        EXPECT_EQ(w->newMeasurementAction() != nullptr, d.repeatMenu);
        EXPECT_EQ(w->button(MethodWindow::Start)->text(), QStringLiteral("Start měření"));
        EXPECT_EQ(w->button(MethodWindow::Export)->toolTip(), QStringLiteral("uložení tabulky do sešitu (.xlsx)"));
        w->hide();
    }
    EXPECT_EQ(windows.window(4), nullptr);
}

TEST_F(WindowFixture, ClosingMinimisesExceptTheDiscardingWindows)
{
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    for (int id : {3, 12}) {
        QPointer<MethodWindow> w = windows.window(id);
        QMdiSubWindow *sub = area.addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        w->table().setText(1, 2, QStringLiteral("kept"));
        sub->close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (id == 3) {
            ASSERT_TRUE(w);
            EXPECT_TRUE(sub->isMinimized());
            EXPECT_EQ(windows.window(3), w.data());
            EXPECT_EQ(windows.window(3)->table().text(1, 2), QStringLiteral("kept"));
        } else {
            EXPECT_FALSE(w);   // discarded with its table
            EXPECT_EQ(windows.window(12)->table().text(1, 2), QString());
        }
    }
}

TEST_F(WindowFixture, NewFileAndCellEditsGoThroughTheDialogs)
{
    MethodWindow *w = open(3);
    inputs->answers = {QStringLiteral("3")};
    w->newFile();
    EXPECT_EQ(inputs->asked.value(0), QStringLiteral("Volba počtu misek|Počet misek|4|0"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Metoda ALFA - ČSN 75 7611 (odstavec č.5) "));
    EXPECT_EQ(w->table().rowCount(), 4);
    EXPECT_EQ(w->grid()->model()->rowCount(), 3);

    inputs->answers = {QStringLiteral("POZ"), QStringLiteral("7")};
    w->editCell(1, 1);
    w->editCell(1, 5);
    EXPECT_EQ(inputs->asked.value(1), QStringLiteral("code|Miska č.:1|STA,VZO,POZ,URA,SPE|STA"));
    EXPECT_EQ(w->table().text(1, 3), QStringLiteral("Pozadí"));
    EXPECT_EQ(w->table().text(1, 5), QStringLiteral("5"));
    EXPECT_EQ(w->grid()->model()->index(0, 4).data().toString(), QStringLiteral("5"));

    // Enter edits the current cell like a double-click.
    w->show();
    w->table().setSelection({2, 2, 4, 4});
    w->grid()->showCurrentFromTable();
    inputs->answers = {QStringLiteral("600")};
    QTest::keyClick(w->grid(), Qt::Key_Return);
    EXPECT_EQ(w->table().text(2, 4), QStringLiteral("600"));
    EXPECT_EQ(inputs->asked.last(), QStringLiteral("čas měření [s]|Miska č.:2||5"));   // the empty cell above

    // While a series runs nothing opens.
    tc.ctx.state.runState = RunState::Measuring;
    const int asked = int(inputs->asked.size());
    w->editCell(2, 2);
    EXPECT_EQ(inputs->asked.size(), asked);
}

// The caption names the result file only once the run has written it (nothing was written after a
// start that could not run), with its path as the file system has it.
TEST_F(WindowFixture, StartPreparesTheResultFileAndCaption)
{
    MethodWindow *w = open(3);
    const QString before = w->windowTitle();
    tc.clock->seconds = 10 * 3600 + 5 * 60;
    QDir(tc.homeDir()).mkpath(QStringLiteral("CSN_B"));
    QFile existing(tc.homeDir() + QStringLiteral("/CSN_B/old.CSN"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    // The existing name is refused once, then a new name is typed.
    inputs->answers = {QStringLiteral("old"), QStringLiteral("serie.1")};
    tc.dialogs->script.push_back({QStringLiteral("již existuje"), MsgResult::No, std::nullopt});
    w->startMeasurement();
    EXPECT_EQ(inputs->asked.value(0),
              QStringLiteral("Zadej jméno souboru, do kterého se budou ukládat výsledky|Jméno souboru|13121005|0"));
    const QString path = QDir(tc.homeDir()).filePath(QStringLiteral("CSN_B/serie_1.CSN"));
    EXPECT_EQ(tc.ctx.state.resultFilePath, path);
    EXPECT_EQ(w->windowTitle(), before) << "nothing was written";
    EXPECT_EQ(w->resultPath(), QString());
    EXPECT_EQ(tc.ctx.state.methodId, 3);
    // Without the series run the operator is told so, and nothing runs.
    EXPECT_EQ(tc.ctx.state.runState, RunState::Idle);

    // With it, the run is called in the measuring state, the window locked and busy; the caption
    // changes when the run has written the file.
    int runs = 0;
    windows.hooks().runSeries = [&](const MethodDescription &d, SampleTable &, const std::function<void()> &written) {
        ++runs;
        EXPECT_EQ(d.methodId, 3);
        EXPECT_EQ(tc.ctx.state.runState, RunState::Measuring);
        EXPECT_EQ(w->cursor().shape(), Qt::BusyCursor);
        EXPECT_FALSE(w->button(MethodWindow::Start)->isEnabled());
        EXPECT_TRUE(w->button(MethodWindow::Stop)->isEnabled());
        EXPECT_EQ(w->windowTitle(), before);
        tc.clock->seconds += 60;
        written();
    };
    inputs->answers = {QStringLiteral("Druha")};
    w->startMeasurement();
    EXPECT_EQ(runs, 1);
    const QString second = QDir(tc.homeDir()).filePath(QStringLiteral("CSN_B/Druha.CSN"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Metoda ALFA - ČSN 75 7611 (odstavec č.5) ") + second
                                    + QStringLiteral(" Uloženo: 13.12.2026 10:06"));
    EXPECT_EQ(w->resultPath(), second);
    EXPECT_NE(w->cursor().shape(), Qt::BusyCursor);
    EXPECT_TRUE(w->button(MethodWindow::Start)->isEnabled());

    // Cancelling the name leaves everything as it was.
    tc.ctx.state.runState = RunState::Idle;
    const QString title = w->windowTitle();
    w->startMeasurement();
    EXPECT_EQ(w->windowTitle(), title);
    EXPECT_EQ(runs, 1);
}

// The caption shows the path as it is on disk (a blank after the title); a name typed without an
// extension gets the method's.
TEST_F(WindowFixture, SaveAndLoadThroughTheResultFiles)
{
    MethodWindow *w = open(5);
    w->table().setText(2, 3, QStringLiteral("vzorek"));
    const QString path = QDir(tc.homeDir()).filePath(QStringLiteral("Serie1.BET"));
    tc.dialogs->script.push_back({QString(), MsgResult::Ok, QDir(tc.homeDir()).filePath(QStringLiteral("Serie1"))});
    w->saveFile();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(QDir(tc.homeDir()).filePath(QStringLiteral("Serie1"))));
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Metoda BETA - ČSN 75 7612 ") + path
                                            + QStringLiteral(" Vytvořeno: ")))
        << w->windowTitle().toStdString();
    w->table().setText(2, 3, QString());
    tc.dialogs->script.push_back({QString(), MsgResult::Ok, path});
    w->loadFile();
    EXPECT_EQ(w->table().text(2, 3), QStringLiteral("vzorek"));
    EXPECT_EQ(tc.ctx.state.resultFilePath, path);
}

TEST_F(WindowFixture, ExpectedEndInTheStatusBarAndSeriesLock)
{
    tc.ctx.state.cfg.currentMethod = 3;
    MethodWindow *w = open(3);
    for (int r = 1; r <= 4; ++r) {
        w->table().setText(r, 4, QStringLiteral("600"));
        w->table().setText(r, 5, QStringLiteral("2"));
    }
    w->repeatMeasurement();   // keeps the inputs, refreshes the panel
    EXPECT_EQ(w->statusText(), QStringLiteral(" Předpokládaný konec měření je : 13.12.2026 09:25"));

    MethodWindow *other = windows.window(6);
    MethodWindow *general = windows.window(13);
    windows.lockSeriesButtons(SeriesLock::Lock);
    EXPECT_FALSE(other->button(MethodWindow::Stop)->isEnabled());
    EXPECT_FALSE(other->button(MethodWindow::Save)->isEnabled());
    EXPECT_TRUE(other->button(MethodWindow::Load)->isEnabled());
    EXPECT_TRUE(general->button(MethodWindow::Stop)->isEnabled());
    windows.lockSeriesButtons(SeriesLock::Unlock);
    EXPECT_TRUE(other->button(MethodWindow::Save)->isEnabled());

    // The series lock holds everything but "Stop měření". While a command holds the line the
    // button stays enabled: a stop pressed then is deferred (said, nothing stopped) and carried out
    // when the command ends; lifting the command's hold leaves the series lock alone.
    w->setRunLock(true);
    tc.ctx.state.runState = RunState::Measuring;
    w->lockButtons(true);
    EXPECT_TRUE(w->button(MethodWindow::Stop)->isEnabled());
    w->stopMeasurement();
    EXPECT_EQ(tc.ctx.state.runState, RunState::Measuring) << "deferred, not carried out";
    EXPECT_EQ(tc.status->statusText(), stopDeferredText());
    w->lockButtons(false);
    EXPECT_EQ(tc.ctx.state.runState, RunState::Stopped) << "carried out when the command ended";
    EXPECT_FALSE(w->button(MethodWindow::Save)->isEnabled());
    EXPECT_FALSE(w->button(MethodWindow::Start)->isEnabled());
    EXPECT_TRUE(w->button(MethodWindow::Stop)->isEnabled());
    EXPECT_FALSE(w->grid()->isEnabled());
    w->setRunLock(false);
    tc.ctx.state.runState = RunState::Measuring;
    w->stopMeasurement();
    EXPECT_TRUE(w->button(MethodWindow::Save)->isEnabled());
    EXPECT_EQ(tc.ctx.state.runState, RunState::Stopped);
    w->markCurrentRow(3);
    EXPECT_EQ(w->table().currentRow(), 3);
}

TEST_F(WindowFixture, RepeatDialogWritesTheChosenCycles)
{
    MethodWindow *w = open(3);
    SampleTable &t = w->table();
    for (int k = 0; k < 5; ++k)
        t.setText(2, 15 + k, QString::number(100 * (k + 1)));
    t.setText(2, 5, QStringLiteral("3"));
    t.setCurrent(2, 10);
    w->editCell(2, 10);
    auto *dialog = w->findChild<RepeatResultsDialog *>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Výsledky měření :Miska č.:2"));
    EXPECT_EQ(dialog->sumText(), QStringLiteral("600"));
    dialog->check(1)->setChecked(false);
    EXPECT_EQ(dialog->sumText(), QStringLiteral("400"));
    dialog->openSpectra();   // no spectrum view yet: reported as a missing file, dialog stays
    EXPECT_EQ(tc.dialogs->texts().value(0), QStringLiteral("Soubor spektra nenalezen !"));
    dialog->choose();
    EXPECT_EQ(t.text(2, 10), QStringLiteral("400"));
    EXPECT_EQ(t.text(2, 5), QStringLiteral("2"));
}

TEST_F(WindowFixture, RepeatDialogKeepsToItsRowAndClosesTheSpectra)
{
    // Outlives the test body: the windows close their dialogs again when the fixture goes.
    auto spectraClosed = std::make_shared<int>(0);
    windows.hooks().closeSpectra = [spectraClosed] { ++*spectraClosed; };
    MethodWindow *w = open(3);
    SampleTable &t = w->table();
    for (int k = 0; k < 5; ++k) {
        t.setText(2, 15 + k, QString::number(100 * (k + 1)));
        t.setText(3, 15 + k, QStringLiteral("7"));
    }
    t.setText(2, 5, QStringLiteral("2"));
    t.setText(3, 5, QStringLiteral("5"));
    w->editCell(2, 10);
    auto *dialog = w->findChild<RepeatResultsDialog *>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->sumText(), QStringLiteral("300"));
    // The operator moves on in the table, then comes back to the dialog.
    t.setCurrent(3, 4);
    dialog->refill();
    EXPECT_EQ(dialog->sumText(), QStringLiteral("300"));   // still the row it was opened on
    EXPECT_EQ(t.currentRow(), 2);                            // and its total column is selected
    EXPECT_EQ(t.currentColumn(), 10);
    dialog->check(2)->setChecked(true);
    t.setCurrent(3, 4);
    dialog->choose();
    EXPECT_EQ(t.text(2, 10), QStringLiteral("600"));
    EXPECT_EQ(t.text(2, 5), QStringLiteral("3"));
    EXPECT_EQ(t.text(3, 10), QString());   // the other row is untouched
    EXPECT_EQ(t.text(3, 5), QStringLiteral("5"));

    // "Zavřít" closes the spectrum window along with the dialog, writing nothing.
    w->editCell(3, 10);
    QPointer<RepeatResultsDialog> again = w->findChild<RepeatResultsDialog *>();
    ASSERT_TRUE(again);
    for (QPushButton *b : again->findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("&Zavřít"))
            b->click();
    EXPECT_EQ(*spectraClosed, 1);
    EXPECT_TRUE(!again || !again->isVisible());
    EXPECT_EQ(t.text(3, 10), QString());
}

TEST_F(WindowFixture, CopiedBlockPastesInAnotherWindowWithItsSize)
{
    MethodWindow *a = open(3);
    MethodWindow *b = open(5);
    a->show();
    b->show();
    for (int r = 2; r <= 3; ++r)
        for (int c = 2; c <= 4; ++c)
            a->table().setText(r, c, QStringLiteral("%1-%2").arg(r).arg(c));
    a->table().setSelection({2, 3, 2, 4});
    a->grid()->showCurrentFromTable();
    QTest::keyClick(a->grid(), Qt::Key_C, Qt::ControlModifier);
    b->table().setSelection({1, 1, 6, 6});
    b->grid()->showCurrentFromTable();
    QTest::keyClick(b->grid(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(b->table().text(1, 6), QStringLiteral("2-2"));
    EXPECT_EQ(b->table().text(2, 8), QStringLiteral("3-4"));
}

TEST_F(WindowFixture, AerosolEditsSelectTheStandardEntryFirst)
{
    int selected = 0;
    windows.hooks().selectStandardEntry = [&] { ++selected; };
    MethodWindow *aero = open(10);
    inputs->answers = {QStringLiteral("2,5")};
    aero->editCell(1, 6);
    aero->editCell(1, 12);   // a result column opens nothing, but the voltages are chosen all the same
    EXPECT_EQ(selected, 2);
    tc.ctx.state.runState = RunState::Measuring;
    aero->editCell(1, 6);
    EXPECT_EQ(selected, 2);
    tc.ctx.state.runState = RunState::Idle;
    MethodWindow *other = open(3);
    inputs->answers = {QStringLiteral("2,5")};
    other->editCell(1, 6);
    EXPECT_EQ(selected, 2);
}

TEST_F(WindowFixture, BetaAlfaAndMethod1LegacyCaptions)
{
    MethodWindow *w = open(8);
    w->table().setText(0, 2, QStringLiteral("Číslo vzorku"));
    w->table().setText(1, 2, QStringLiteral("240115"));
    const QString path = QDir(tc.homeDir()).filePath(QStringLiteral("a.abm"));
    tc.dialogs->script.push_back({QString(), MsgResult::Ok, path});
    w->saveFile();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Metoda BETA-ALFA ") + path + QStringLiteral("  Měřeno: 13.12.2026 08:00"));
    // The sample number that does not fit is named once; the file is there all the same.
    ASSERT_EQ(tc.dialogs->shown.size(), 2u);   // the save dialog, then the warning
    EXPECT_TRUE(tc.dialogs->shown[1].text.contains(QStringLiteral("1 alfa, Číslo vzorku: 240115")));
    EXPECT_EQ(tc.dialogs->shown[1].icon, MsgIcon::Warning);
    EXPECT_TRUE(QFile::exists(path));

    tc.clock->advance(120);
    tc.dialogs->script.push_back({QString(), MsgResult::Ok, path});
    w->loadFile();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Metoda BETA-ALFA ") + path + QStringLiteral("  Měřeno: 13.12.2026 08:00"));

    const QString nowhere = QDir(tc.homeDir()).filePath(QStringLiteral("no/such/b.abm"));
    tc.dialogs->script.push_back({QString(), MsgResult::Ok, nowhere});
    w->saveFile();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Metoda BETA-ALFA "));

    // Method 1: the menu title in brackets and the stamp the table had before the read.
    MethodWindow *ep = open(1);
    const QString old = QDir(tc.homeDir()).filePath(QStringLiteral("old.dep"));
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(test::alpha4Positioned(std::vector<test::Planchet>(2), 0, 1, QStringLiteral("12.11.2026 14:05")));
    f.close();
    tc.ctx.state.tableStamp = QStringLiteral("01.12.2026 07:30");
    tc.dialogs->script.push_back({QString(), MsgResult::Ok, old});
    ep->loadFile();
    EXPECT_EQ(ep->windowTitle(), QStringLiteral(" [Metoda ALFA - ČSN 75 7611 (odstavec č.4)]  Měřeno: 01.12.2026 07:30"));
    EXPECT_EQ(ep->table().text(2, 1), QStringLiteral("VZO"));
}

TEST_F(WindowFixture, ResultColumnsAreNeverCutAndAWidenedColumnStays)
{
    MethodWindow *w = open(3);
    w->resize(1400, 500);
    w->show();
    SampleTableView *g = w->grid();
    SampleTable &t = w->table();
    // Room for text in a cell: the width less the item's margins on both sides.
    const int margins = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
    auto fits = [&](int column, const QString &text) {
        return g->columnWidth(column - 1) - margins >= g->fontMetrics().horizontalAdvance(text);
    };
    const struct { int column; QString text; } wide[] = {
        {10, "483191"}, {11, "< 5,678E-02"}, {12, "-1,234E+03"}, {9, "0,123456789"}, {20, "12345,6789"},
    };
    for (const auto &c : wide) {
        t.setText(2, c.column, c.text);
        EXPECT_TRUE(fits(c.column, c.text)) << c.text.toStdString();   // widened as the value arrives
    }
    // The user widens the sample-number column; a load keeps it and fits the loaded values.
    g->horizontalHeader()->resizeSection(1, 300);
    const QString path = QDir(tc.homeDir()).filePath(QStringLiteral("w.csn"));
    tc.dialogs->script.push_back({QString(), MsgResult::Ok, path});
    w->saveFile();
    w->newMeasurement();
    tc.dialogs->script.push_back({QString(), MsgResult::Ok, path});
    w->loadFile();
    EXPECT_EQ(g->columnWidth(1), 300);
    for (const auto &c : wide)
        EXPECT_TRUE(fits(c.column, c.text)) << c.text.toStdString();
    // The descriptions' twips stay what printing lays out.
    EXPECT_EQ(t.columnWidth(11), 1100);
}

TEST(InputDialogs, TheLengthLimitAppliesToTypingNotToTheOfferedText)
{
    TextInputDialog d(QStringLiteral("účinnost detekce [1/(s.Bq)]"), QStringLiteral("Miska č.:1"),
                      QStringLiteral("0,12345"), 6);
    EXPECT_EQ(d.edit()->text(), QStringLiteral("0,12345"));
    d.edit()->end(false);
    QTest::keyClicks(d.edit(), QStringLiteral("9"));
    EXPECT_EQ(d.edit()->text(), QStringLiteral("0,12345"));   // no more than offered
    QTest::keyClick(d.edit(), Qt::Key_Backspace);
    QTest::keyClicks(d.edit(), QStringLiteral("9"));
    EXPECT_EQ(d.edit()->text(), QStringLiteral("0,1234"));    // shortened: the limit holds again
    d.edit()->selectAll();
    QTest::keyClicks(d.edit(), QStringLiteral("1234567"));
    EXPECT_EQ(d.edit()->text(), QStringLiteral("123456"));
}

TEST(InputDialogs, KeyFilterLimitsAndEnabledOptions)
{
    int tones = 0;
    TextInputDialog text(QStringLiteral("čas měření [s]"), QStringLiteral("Miska č.:1"), QString(), 5, nullptr,
                         [&tones] { ++tones; });
    QTest::keyClicks(text.edit(), QStringLiteral("12"));
    QTest::sendKeyEvent(QTest::Click, text.edit(), Qt::Key_unknown, QStringLiteral("ø"), Qt::NoModifier);
    EXPECT_EQ(tones, 1);   // refused with the tone at the keystroke
    QTest::keyClicks(text.edit(), QStringLiteral("3456"));
    EXPECT_EQ(text.edit()->text(), QStringLiteral("12345"));
    EXPECT_EQ(tones, 2);   // and past the length limit
    EXPECT_EQ(text.windowTitle(), QStringLiteral("Miska č.:1"));
    text.reject();
    EXPECT_EQ(text.answer(), QString());   // "Zavřít": no answer
    TextInputDialog czech(QStringLiteral("popis vzorku"), QString(), QString(), 0);
    EXPECT_EQ(czech.windowTitle(), QStringLiteral("Vstup"));
    for (QChar c : QStringLiteral("Pramen Žďár – Plzeň"))
        QTest::sendKeyEvent(QTest::Click, czech.edit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    EXPECT_EQ(czech.edit()->text(), QStringLiteral("Pramen Žďár – Plzeň"));   // the same path lets Czech in whole

    CodeChoiceDialog code(QStringLiteral("Miska č.:1"), {"VZO", "POZ", "UCB"}, QStringLiteral("POZ"));
    EXPECT_TRUE(code.option("VZO")->isEnabled());
    EXPECT_FALSE(code.option("STA")->isEnabled());
    EXPECT_FALSE(code.option("UCB")->isEnabled());   // never offered
    EXPECT_TRUE(code.option("POZ")->isChecked());
    code.accept();
    EXPECT_EQ(code.answer(), QStringLiteral("POZ"));

    const QStringList names{"Am-241 A", "Am-241 B", "Sr-90", "TREV", "ALFA V", "BETA V"};
    StandardChoiceDialog standard(QStringLiteral("Miska č.:1"), names, 3);
    standard.accept();
    EXPECT_EQ(standard.answer(), QStringLiteral("Sr-90"));
    StandardChoiceDialog none(QStringLiteral("Miska č.:1"), names, 0);
    none.accept();
    EXPECT_EQ(none.answer(), QStringLiteral("Am-241 A"));   // nothing chosen: the first name
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The colour chosen in the "?" window (WindowBackColor) is the background of the toolbar and the
// table of every method window, from its creation and again each time it is shown.
TEST_F(WindowFixture, TheChosenWindowColourIsTheTablesBackground)
{
    tc.ctx.state.cfg.windowBackColor = 200 | (230 << 8) | (255 << 16);   // red in the low byte
    MethodWindow *w = open(5);
    EXPECT_EQ(w->findChild<QToolBar *>()->palette().color(QPalette::Window), QColor(200, 230, 255));
    EXPECT_EQ(w->findChild<SampleTableView *>()->palette().color(QPalette::Base), QColor(200, 230, 255));

    tc.ctx.state.cfg.windowBackColor = 0xC0C0FF;   // chosen later: applied when the window opens again
    w->show();
    w->hide();
    w->show();
    EXPECT_EQ(w->findChild<SampleTableView *>()->palette().color(QPalette::Base), QColor(255, 192, 192));
    EXPECT_EQ(w->findChild<QToolBar *>()->palette().color(QPalette::Window), QColor(255, 192, 192));
    w->hide();
}

// While printing is refused (the window's series runs) the print button looks refused: the style
// would leave its black icon black, so every toolbar icon has a faint picture of its own.
TEST_F(WindowFixture, ARefusedButtonLooksRefused)
{
    MethodWindow *w = open(3);
    QAction *print = w->button(MethodWindow::Print);
    EXPECT_FALSE(print->toolTip().isEmpty());
    w->setRunLock(true);
    EXPECT_FALSE(print->isEnabled());
    // The darkest point of the icon as it shows on a white toolbar.
    auto darkest = [](const QIcon &icon, QIcon::Mode mode) {
        const QImage im = icon.pixmap(24, 24, mode).toImage().convertToFormat(QImage::Format_ARGB32);
        int least = 255;
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x) {
                const QRgb px = im.pixel(x, y);
                least = std::min(least, 255 - qAlpha(px) * (255 - qGray(px)) / 255);
            }
        return least;
    };
    for (int b = 0; b < MethodWindow::ButtonCount; ++b) {
        const QIcon icon = w->button(MethodWindow::Button(b))->icon();
        EXPECT_GT(darkest(icon, QIcon::Disabled), 150) << b;
    }
    EXPECT_LT(darkest(print->icon(), QIcon::Normal), 100);
    w->setRunLock(false);
    EXPECT_TRUE(print->isEnabled());
}
