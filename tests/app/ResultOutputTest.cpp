// The "tisk" and "Do Excelu" buttons of a real method window, offscreen: the print dialog answered
// with a PDF file (or cancelled), the spreadsheet program replaced by a recorder.
#include "AppTestSupport.h"
#include "Files.h"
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
        seams.choosePrinter = [this](QPrinter &p) {
            if (pdf.isEmpty())
                return false;   // the dialog cancelled
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        };
        seams.openDocument = [this](const QString &path) {
            opened << path;
            return openWorks;
        };
        installResultOutput(tc.ctx, windows.hooks(), seams);
    }
    QString home(const QString &name) const { return QDir(tc.homeDir()).filePath(name); }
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
    QString pdf;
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

    pdf = home("tisk.pdf");
    w->printTable();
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
    pdf.clear();
    w->printTable();
    EXPECT_EQ(boxes(), before);

    // A printer that cannot take the job is an error, not a success.
    pdf = home("no-such-folder/tisk.pdf");
    w->printTable();
    ASSERT_EQ(boxes(), before + 1);
    EXPECT_TRUE(lastBox()->text.startsWith(QStringLiteral("Výsledky nebyly vytištěny.\r"))) << lastBox()->text.toStdString();
    EXPECT_EQ(lastBox()->icon, MsgIcon::Error);
    EXPECT_FALSE(QFile::exists(pdf));

    // Inside the main window the caption printed is the one its frame shows.
    QMdiArea area;
    QMdiSubWindow *sub = area.addSubWindow(w);
    sub->setWindowTitle(QStringLiteral("Metoda BETA - ČSN 75 7612"));
    pdf = home("mdi.pdf");
    w->printTable();
    EXPECT_TRUE(pdfPageText(pdf, 1).startsWith(QStringLiteral("Metoda BETA - ČSN 75 7612\n")));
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
    EXPECT_EQ(boxes(), 0);
    EXPECT_EQ(readSheet(home("BETA/SERIE.xlsx")).value("C2").value, QStringLiteral("V-1"));

    // The spreadsheet program does not start: the error, and the workbook is there all the same.
    openWorks = false;
    w->exportTable();
    ASSERT_EQ(boxes(), 1);
    EXPECT_TRUE(lastBox()->text.startsWith(QStringLiteral("nastala chyba p5i transportu dat do MS Excel.\r")));
    EXPECT_EQ(lastBox()->icon, MsgIcon::Error);
    EXPECT_TRUE(QFile::exists(home("BETA/SERIE_2.xlsx")));

    // The result folder cannot be made: the same error, nothing opened, the window still works.
    openWorks = true;
    ASSERT_TRUE(writeFileAtomically(home("PB210"), "a file in the folder's place"));
    MethodWindow *pb = windows.window(7);
    pb->exportTable();
    EXPECT_EQ(boxes(), 2);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_TRUE(pb->button(MethodWindow::Export)->isEnabled());
}
