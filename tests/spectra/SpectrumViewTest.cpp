// The spectrum window offscreen: a loaded file with the cursor readout and the integral, export,
// saving, printing, and what closing it does to a series.
#include "Fakes.h"
#include "Files.h"
#include "MeasurePlanchet.h"
#include "SpectrumPlotWidget.h"
#include "SpectrumView.h"
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

// ctx is a member of t, declared before view, so it is fully built before the window takes it.
struct ViewBench {
    TestContext t;
    SpectrumView view{t.ctx, &countPlanchetForSpectrum};
    QString spk;

    ViewBench()
    {
        // The record is saved with 1024 channels: spectrum 1 holds 7 and 8 in channels 1 and 2 and
        // 4242 in channel 1024, and spectrum 3 holds 5 in channel 2. The readout and integral
        // numbers below follow from these values.
        t.ctx.state.cfg.adcChannels = 1024;
        t.ctx.state.cfg.changerCapacity = 16;
        view.resize(1100, 560);
        SpectrumRecord r;
        r.measureTime = 600;
        r.spectra[0][0] = 7;
        r.spectra[0][1] = 8;
        r.spectra[2][1] = 5;
        r.spectra[0][1023] = 4242;   // the last channel
        r.impAco = 15;
        r.impHlav = 20;
        r.impVedl = 3;
        r.mainHv = 1650;
        r.guardHv = 1550;
        spk = QDir(t.homeDir()).filePath("SERIE_01.SPK");
        // A failed save is only reported, and the bench is still built; the loads that follow then
        // fail on their own.
        EXPECT_TRUE(saveSpectrumFile(spk, r));
    }
    QLineEdit *box(const char *name) { return view.findChild<QLineEdit *>(QString::fromLatin1(name)); }
    // Queues the path as the answer to the load dialog before loadSpectra asks for it; without it
    // the strict dialogs fail the test.
    void load(const QString &path)
    {
        t.dialogs->script.push_back({"Načtení spekter", MsgResult::Ok, path});
        view.loadSpectra();
    }
};

} // namespace

TEST(SpectrumView, LoadedFileShowsItsValuesTheCursorReadoutAndTheIntegral)
{
    ViewBench b;
    QSignalSpy loaded(&b.view, &SpectrumView::fileLoaded);
    b.t.dialogs->script.push_back({"Načtení spekter", MsgResult::Ok, b.spk});
    b.view.openFromFile();
    EXPECT_EQ(b.view.windowTitle(), "Spektra : " + b.spk);
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(b.t.ctx.state.spectrumMode, 3);
    EXPECT_EQ(b.box("timeBox")->text(), "600");
    EXPECT_EQ(b.box("mainHvBox")->text(), "1650");
    EXPECT_EQ(b.box("guardHvBox")->text(), "1550");
    EXPECT_FALSE(b.box("timeBox")->isHidden());   // file mode: all three boxes
    EXPECT_TRUE(b.view.spectrumBox(0)->isChecked());
    EXPECT_FALSE(b.view.spectrumBox(2)->isChecked());
    EXPECT_EQ(b.view.shown().spectra[0][1023], 4242);

    // The cursor starts on channel 1, so one Right press reads channel 2: 8 in spectrum 1 and 5 in
    // spectrum 3.
    QTest::keyClick(b.view.plot(), Qt::Key_Right);
    EXPECT_EQ(b.view.windowTitle(), "Spektrum    2 / 1: 8 / 2: 0 / 3: 5 / 4: 0 / 5: 0");
    // Ctrl+Right moves 100 channels: 2 becomes 102, and nine more presses reach 1002.
    QTest::keyClick(b.view.plot(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(b.view.cursorChannel(), 102);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(b.view.plot(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(b.view.cursorChannel(), 1);   // 1002 + 100 is past 1024
    // Two Left presses from channel 1 end on channel 0.
    QTest::keyClick(b.view.plot(), Qt::Key_Left);
    QTest::keyClick(b.view.plot(), Qt::Key_Left);
    EXPECT_EQ(b.view.cursorChannel(), 0);

    // A quarter of the plot width maps to about channel 256 of 1024; the tolerance of 2 allows for
    // rounding from pixel to channel.
    const QRect area = b.view.plot()->plotArea();
    const QPoint at(area.left() + area.width() / 4, area.center().y());
    QMouseEvent move(QEvent::MouseMove, at, b.view.plot()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(b.view.plot(), &move);
    EXPECT_NEAR(b.view.cursorChannel(), 256, 2);
    EXPECT_TRUE(b.view.windowTitle().startsWith("Spektrum    " + QString::number(b.view.cursorChannel()) + " / 1: "));

    // The range 0 to 2000 is wider than the 1024 channels, and the whole spectrum is still summed.
    // Spectrum 1 gives 7 + 8 + 4242 = 4257, spectrum 3 gives 5, and spectrum 2 shows no sum.
    b.view.spectrumBox(2)->setChecked(true);
    b.view.fromBox()->setText("0");
    b.view.toBox()->setText("2000");
    b.view.integrate();
    EXPECT_EQ(b.view.integralLabel(0)->text(), "4257");
    EXPECT_EQ(b.view.integralLabel(1)->text(), "");
    EXPECT_EQ(b.view.integralLabel(2)->text(), "5");

    // A file not named as a spectrum: the message, and the window keeps what it shows.
    ASSERT_TRUE(writeFileAtomically(QDir(b.t.homeDir()).filePath("data.txt"), QByteArray(20498, '\0')));
    // The file has 20498 bytes but the wrong name, so it is refused by its name alone.
    b.load(QDir(b.t.homeDir()).filePath("data.txt"));
    EXPECT_EQ(b.t.dialogs->shown.back().text, "Soubor spektra nenalezen !");
    EXPECT_EQ(b.t.dialogs->shown.back().icon, MsgIcon::Warning);
    EXPECT_EQ(b.view.shown().spectra[0][0], 7);
    // The refused load does not emit fileLoaded again.
    EXPECT_EQ(loaded.count(), 1);
}

TEST(SpectrumView, ExportAndSaveWriteWhatIsShown)
{
    ViewBench b;
    b.load(b.spk);
    b.t.dialogs->script.push_back({"Zadejte jméno souboru", MsgResult::Ok, QStringLiteral("a.b")});
    b.view.exportSpectra();
    // The dot in "a.b" becomes an underscore and .DAT is added, in the home folder.
    const QString dat = QDir(b.t.homeDir()).filePath("a_b.DAT");
    QByteArray text;
    ASSERT_TRUE(readWholeFile(dat, kTestFileLimit, text));
    EXPECT_EQ(text, spectrumExportText(dat, b.view.shown(), 1024));

    // The same name again: asked, and No keeps the file.
    b.view.newSpectra();
    // newSpectra clears the title, yet the export still finds the existing file and asks before
    // overwriting it.
    EXPECT_EQ(b.view.windowTitle(), "Spektra : ");
    b.t.dialogs->script.push_back({"Zadejte jméno souboru", MsgResult::Ok, QStringLiteral("a.b")});
    b.t.dialogs->script.push_back({"Soubor s tímto jménem již existuje. Chcete jej přepsat ?", MsgResult::No, {}});
    b.view.exportSpectra();
    QByteArray again;
    ASSERT_TRUE(readWholeFile(dat, kTestFileLimit, again));
    EXPECT_EQ(again, text);
    EXPECT_EQ(b.t.dialogs->shown.back().title, "Pozor ...");

    // "Uložit": the shown spectra with the time and voltages of the boxes; a bare name gets .SPK.
    b.load(b.spk);
    b.box("timeBox")->setText("33");
    b.box("mainHvBox")->setText("900");
    b.box("guardHvBox")->setText("500");
    b.t.dialogs->script.push_back({"Uložení spekter do souboru", MsgResult::Ok, QDir(b.t.homeDir()).filePath("kopie")});
    b.view.saveSpectra();
    const SpectrumLoad copy = loadSpectrumFile(QDir(b.t.homeDir()).filePath("kopie.SPK"), SpectrumNameRule::Spk);
    ASSERT_TRUE(copy.record) << copy.message.toStdString();
    EXPECT_EQ(copy.record->measureTime, 33);
    EXPECT_EQ(copy.record->mainHv, 900);
    EXPECT_EQ(copy.record->guardHv, 500);
    // impAco is not taken from any box, so the copy keeps the loaded file's 15.
    EXPECT_EQ(copy.record->impAco, 15);
    EXPECT_EQ(copy.record->spectra, b.view.shown().spectra);
    EXPECT_EQ(copy.record->spectra[0][1023], 4242);   // the last channel is kept
}

TEST(SpectrumView, PrintsTheWindowOnALandscapePage)
{
    ViewBench b;
    b.load(b.spk);
    const QSize before = b.view.size();
    const QString pdf = QDir(b.t.homeDir()).filePath("spektrum.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    b.view.printOn(printer);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    // The window is printed without being resized.
    EXPECT_EQ(b.view.size(), before);
    QByteArray bytes;
    ASSERT_TRUE(readWholeFile(pdf, kTestFileLimit, bytes));
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The size check shows the page holds more than an empty PDF.
    EXPECT_GT(bytes.size(), 10000);
}

TEST(SpectrumView, ClosingEndsItsOwnStandardButLeavesAnotherSeriesAlone)
{
    ViewBench b;
    AppState &s = b.t.ctx.state;
    // Measuring with plateauRunning unset stands for a series run from a method window, so this
    // window has START disabled and closing it leaves that run alone.
    s.runState = RunState::Measuring;                  // a series of a method window runs
    b.load(b.spk);
    EXPECT_FALSE(b.view.button("START")->isEnabled());
    b.view.closeWindow();
    EXPECT_EQ(s.runState, RunState::Measuring);

    // With plateauRunning set, openStandard switches to mode 2. Closing the window then stops the
    // run and clears the flag.
    s.plateauRunning = true;                      // now the series waits for this window
    b.view.openStandard();
    EXPECT_EQ(s.spectrumMode, 2);
    EXPECT_FALSE(b.box("guardHvBox")->isHidden());
    EXPECT_TRUE(b.box("timeBox")->isHidden());  // the time comes from the row
    EXPECT_TRUE(b.view.button("START")->isEnabled());
    b.view.closeWindow();
    EXPECT_EQ(s.runState, RunState::Stopped);
    EXPECT_EQ(s.plateauRunning, 0);
}

int main(int argc, char **argv)
{
    // Set before QApplication is created, so widgets can be built, printed and grabbed without a
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
