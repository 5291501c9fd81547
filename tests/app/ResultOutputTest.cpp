// The "tisk" and "Do Excelu" buttons of a real method window, offscreen: the print dialog answered
// with a PDF file (or cancelled), the spreadsheet program replaced by a recorder.
#include "AppTestSupport.h"
#include "Files.h"
#include "MethodRegistry.h"
#include "MethodWindowsWidget.h"
#include "Numbers.h"
#include "PdfText.h"
#include "ResultOutput.h"
#include "XlsxRead.h"
#include "PinnedSeparator.h"
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QFont>
#include <QPageSize>
#include <QPrinter>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

struct OutputFixture : ::testing::Test {
    OutputFixture()
    {
        ensureApplication();
        tc.ctx.state.cfg.changerCapacity = 16;
        tc.ctx.state.cfg.planchetCount = 3;
        ResultOutputSeams seams;
        seams.openDocument = [this](const QString &path) {
            opened << path;
            return openWorks;
        };
        installResultOutput(tc.ctx, windows.hooks(), seams);
    }
    QString home(const QString &name) const { return QDir(tc.homeDir()).filePath(name); }
    // The print dialog answered with a PDF file; an empty name cancels it.
    void printTo(MethodWindow *w, const QString &pdf)
    {
        tc.dialogs->script.push_back({QString(), MsgResult::Ok,
                                      pdf.isEmpty() ? std::nullopt : std::optional<QString>(pdf)});
        w->printTable();
    }
    const ScriptedDialogs::Shown *lastBox() const
    {
        for (auto it = tc.dialogs->shown.rbegin(); it != tc.dialogs->shown.rend(); ++it)
            if (it->kind == "message")
                return &*it;
        return nullptr;
    }
    int boxes() const
    {
        return int(std::count_if(tc.dialogs->shown.begin(), tc.dialogs->shown.end(),
                                 [](const auto &s) { return s.kind == "message"; }));
    }

    PinnedSeparator comma;
    TestContext tc;
    MethodWindows windows{tc.ctx};
    QStringList opened;
    bool openWorks = true;
};

} // namespace

TEST_F(OutputFixture, PrintSaysPrintedOnlyWhenThePrintoutWasMade)
{
    MethodWindow *w = windows.window(5);
    w->table().setText(1, 2, QStringLiteral("V-1"));
    w->table().setSelection({3, 3, 4, 6});
    w->setWindowTitle(QStringLiteral("Metoda BETA ČSN 75 7612 zkouška"));

    const QString pdf = home("tisk.pdf");
    printTo(w, pdf);
    ASSERT_NE(lastBox(), nullptr);
    EXPECT_EQ(lastBox()->text, QStringLiteral("Výsledky jsou vytištěny."));
    EXPECT_EQ(lastBox()->title, QString());
    EXPECT_EQ(lastBox()->icon, MsgIcon::Information);
    const QString page = pdfPageText(pdf, 1);
    EXPECT_TRUE(page.contains(QStringLiteral("Metoda BETA ČSN 75 7612 zkouška"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("u [1/(s.Bq)]")));
    EXPECT_TRUE(page.contains(QStringLiteral("V-1")));
    EXPECT_EQ(w->table().currentRow(), 1);
    EXPECT_EQ(w->table().currentColumn(), 1);

    // A cancelled dialog prints nothing and says nothing.
    const int before = boxes();
    printTo(w, QString());
    EXPECT_EQ(boxes(), before);

    // A printer that cannot take the job is an error, not a success.
    const QString nowhere = home("no-such-folder/tisk.pdf");
    printTo(w, nowhere);
    ASSERT_EQ(boxes(), before + 1);
    EXPECT_TRUE(lastBox()->text.startsWith(QStringLiteral("Výsledky nebyly vytištěny.\r"))) << lastBox()->text.toStdString();
    EXPECT_EQ(lastBox()->icon, MsgIcon::Error);
    EXPECT_FALSE(QFile::exists(nowhere));

    // Inside the main window the caption printed is the one its frame shows.
    QMdiArea area;
    QMdiSubWindow *sub = area.addSubWindow(w);
    sub->setWindowTitle(QStringLiteral("Metoda BETA - ČSN 75 7612"));
    printTo(w, home("mdi.pdf"));
    EXPECT_TRUE(pdfPageText(home("mdi.pdf"), 1).startsWith(QStringLiteral("Metoda BETA - ČSN 75 7612\n")));
}

// The PDF the print dialog proposes is a file that can be written: the result file's own name in
// its folder, whatever the caption holds.
TEST_F(OutputFixture, ThePrintDialogProposesThePdfOfTheResultFile)
{
    MethodWindow *w = windows.window(3);
    w->setWindowTitle(QStringLiteral("Metoda ALFA /x/CSN_B/SERIE1.CSN Uloženo: 14.12.2026 01:59"));
    printTo(w, QString());
    ASSERT_EQ(tc.dialogs->shown.back().kind, "print");
    EXPECT_EQ(tc.dialogs->shown.back().text, home("CSN_B/13120800.pdf"));   // never saved: the program's name

    QDir().mkpath(home("CSN_B"));
    tc.dialogs->script.push_back({QString(), MsgResult::Ok, home("CSN_B/SERIE1.CSN")});
    w->saveFile();
    tc.dialogs->script.push_back({QString(), MsgResult::Ok, QString()});   // "Tisk" with the proposal
    w->printTable();
    EXPECT_EQ(tc.dialogs->shown[tc.dialogs->shown.size() - 2].text, home("CSN_B/SERIE1.pdf"));
    EXPECT_TRUE(QFile::exists(home("CSN_B/SERIE1.pdf")));
    EXPECT_EQ(lastBox()->text, QStringLiteral("Výsledky jsou vytištěny."));
}

// Every method window on A4 and Letter paper, 0 and 10 mm from the left: no column passes the
// printable width and no value or header is wider than its cell in the font the printer prints.
TEST_F(OutputFixture, EveryWindowFitsThePaperAndCutsNoValue)
{
    auto filled = [](const SampleTable &shown) {
        SampleTable t = shown;
        for (int c = 1; c < t.columnCount(); ++c)
            t.setText(1, c, c == 1 ? QStringLiteral("VZO") : c == 3 ? QStringLiteral("Voda Brno vzorek 17")
                                                                    : QStringLiteral("207298.9000"));
        return t;
    };
    int windowsChecked = 0;
    for (const MethodRecord &r : methodRecords()) {
        MethodWindow *w = windows.window(r.catalogue.id);
        if (!w)
            continue;
        ++windowsChecked;
        const SampleTable t = filled(w->table());
        for (const QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::Letter})
            for (const float left : {0.0f, 10.0f}) {
                QPrinter printer(QPrinter::HighResolution);
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(home("fit.pdf"));
                printer.setPageSize(QPageSize(paper));
                printer.setPageOrientation(QPageLayout::Landscape);
                const double width = printer.width() * 1440.0 / printer.logicalDpiX();
                const PrintLayout l = layoutOnDevice(printer, t, PrintMargins{left, 1}, QFont().pointSizeF());
                SCOPED_TRACE(QStringLiteral("method %1, %2, %3 mm").arg(r.catalogue.id).arg(QPageSize(paper).name()).arg(left).toStdString());
                for (const PrintedCell &c : l.cells) {
                    EXPECT_LE(c.rect.right(), width + 0.5) << c.row << "," << c.column;
                    if (!c.text.isEmpty()) {
                        EXPECT_LE(textTwipsOn(printer, c.text, l.cellPoints), c.textBox.width() + 0.5)
                            << c.row << "," << c.column << " " << c.text.toStdString();
                    }
                }
            }
    }
    EXPECT_EQ(windowsChecked, 12);

    // Ra-226 on Letter paper 10 mm from the left: its last column "Kt" and a whole value are printed
    // inside the page.
    MethodWindow *radium = windows.window(2);
    const SampleTable t = filled(radium->table());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(home("radium.pdf"));
    printer.setPageSize(QPageSize(QPageSize::Letter));
    ASSERT_TRUE(printResultsTo(printer, QStringLiteral("Metoda ORVA - Ra-226"), t, PrintMargins{10, 1}, QFont().pointSizeF()).printed);
    const QMap<QString, QRectF> words = pdfWordBoxes(home("radium.pdf"), 1);
    const double pageWidth = pdfPageWidth(home("radium.pdf"));
    EXPECT_GT(pageWidth, 700);   // landscape Letter: 792 points
    ASSERT_TRUE(words.contains("Kt")) << QStringList(words.keys()).join(' ').toStdString();
    EXPECT_LE(words["Kt"].right(), pageWidth);
    ASSERT_TRUE(words.contains("207298.9000"));
    EXPECT_LE(words["207298.9000"].right(), pageWidth);
}

TEST_F(OutputFixture, ExportSavesUnderTheResultNameAndOpensIt)
{
    MethodWindow *w = windows.window(5);
    w->table().setText(1, 2, QStringLiteral("V-1"));
    QDir().mkpath(home("BETA"));
    tc.dialogs->script.push_back({QString(), MsgResult::Ok, home("BETA/SERIE.BET")});
    w->saveFile();
    ASSERT_EQ(w->resultPath(), home("BETA/SERIE.BET"));

    w->exportTable();
    EXPECT_EQ(opened, QStringList{home("BETA/SERIE.xlsx")});
    ASSERT_EQ(boxes(), 1);
    EXPECT_EQ(lastBox()->text, "Tabulka je uložena v sešitu\r" + QDir::toNativeSeparators(home("BETA/SERIE.xlsx")));
    EXPECT_EQ(lastBox()->icon, MsgIcon::Information);
    EXPECT_EQ(readSheet(home("BETA/SERIE.xlsx")).value("C2").value, QStringLiteral("V-1"));

    // No spreadsheet program: the workbook is there all the same, and the box says so; no error.
    openWorks = false;
    w->exportTable();
    ASSERT_EQ(boxes(), 2);
    EXPECT_TRUE(lastBox()->text.startsWith("Tabulka je uložena v sešitu\r" + QDir::toNativeSeparators(home("BETA/SERIE_2.xlsx"))));
    EXPECT_TRUE(lastBox()->text.contains(QStringLiteral("žádný program pro soubory .xlsx")));
    EXPECT_EQ(lastBox()->icon, MsgIcon::Information);
    EXPECT_TRUE(QFile::exists(home("BETA/SERIE_2.xlsx")));

    // The result folder cannot be made: an error, nothing opened, the window still works.
    openWorks = true;
    ASSERT_TRUE(writeFileAtomically(home("PB210"), "a file in the folder's place"));
    MethodWindow *pb = windows.window(7);
    pb->exportTable();
    ASSERT_EQ(boxes(), 3);
    EXPECT_TRUE(lastBox()->text.startsWith(QStringLiteral("Sešit se nepodařilo uložit.\r")));
    EXPECT_EQ(lastBox()->icon, MsgIcon::Error);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_TRUE(pb->button(MethodWindow::Export)->isEnabled());
}
