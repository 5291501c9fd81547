// The Qt side of the dialogs seam as a user meets it: Czech Qt texts, one overwrite question,
// boxes over the window that opens them, buttons the prompts name, line breaks, wide captions.
#include "AppTestSupport.h"
#include "CaptionWidth.h"
#include "QtDialogs.h"
#include "QtTranslations.h"
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPrinter>
#include <QTreeView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

class QtDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { ensureApplication(); }
    // Runs 'inspect' on the modal widget that 'open' shows, then lets 'open' return.
    template <typename Open>
    void whileShown(const std::function<void(QWidget *)> &inspect, Open open)
    {
        QTimer::singleShot(0, qApp, [inspect] { inspect(QApplication::activeModalWidget()); });
        open();
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(QtDialogsTest, QtsOwnTextsAreCzech)
{
    ASSERT_TRUE(installCzechQtTranslations(*qApp));   // installed by the set-up script
    QMessageBox box(QMessageBox::Question, "Pozor ...", "x", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove(u'&'), QStringLiteral("Zrušit"));
}

TEST_F(QtDialogsTest, OnlyTheProgramAsksBeforeAFileIsOverwritten)
{
    QTemporaryDir dir;
    const QString existing = QDir(dir.path()).filePath("a.csn");
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QtDialogs dialogs;
    bool secondQuestion = false;
    QString chosen;
    whileShown(
        [&](QWidget *w) {
            auto *fd = qobject_cast<QFileDialog *>(w);
            ASSERT_NE(fd, nullptr);
            // Anything modal over the dialog after "Save" is a question of its own.
            QTimer::singleShot(0, qApp, [&secondQuestion] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    secondQuestion = true;
                    box->button(QMessageBox::Yes)->click();
                }
            });
            fd->selectFile(existing);
            static_cast<QDialog *>(fd)->accept();   // "Uložit"
        },
        [&] { chosen = dialogs.saveFile("Uložení dat programu a výsledků měření", dir.path(), "Data (*.csn)|*.csn", 1); });
    QApplication::processEvents();
    EXPECT_FALSE(secondQuestion);
    EXPECT_EQ(chosen, existing);
}

// Qt's file dialog shows sizes and dates in Czech, whatever the system's locale, and its size
// and date columns are as wide as their texts.
TEST_F(QtDialogsTest, TheFileDialogShowsWholeCzechSizesAndDates)
{
    QTemporaryDir dir;
    QFile f(QDir(dir.path()).filePath("SERIE1.CSN"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(3000, 'x'));
    f.close();
    const QDateTime stamp(QDate(2026, 12, 14), QTime(1, 59));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    f.close();
    QtDialogs dialogs;
    QString size, date;
    bool wholeColumns = false;
    whileShown(
        [&](QWidget *w) {
            auto *fd = qobject_cast<QFileDialog *>(w);
            ASSERT_NE(fd, nullptr);
            auto *view = fd->findChild<QTreeView *>("treeView");
            ASSERT_NE(view, nullptr);
            // The folder is read in the background.
            QModelIndex row;
            for (int i = 0; i < 2000 && !row.isValid(); ++i) {
                QApplication::processEvents(QEventLoop::AllEvents, 5);
                const QModelIndex root = view->rootIndex();
                for (int r = 0; r < view->model()->rowCount(root); ++r)
                    if (view->model()->index(r, 0, root).data().toString() == "SERIE1.CSN")
                        row = view->model()->index(r, 0, root);
            }
            ASSERT_TRUE(row.isValid());
            size = row.siblingAtColumn(1).data().toString();
            date = row.siblingAtColumn(3).data().toString();
            QApplication::processEvents();
            wholeColumns = view->header()->sectionSize(3) >= view->fontMetrics().horizontalAdvance(date)
                           && view->header()->sectionSize(1) >= view->fontMetrics().horizontalAdvance(size);
            fd->reject();
        },
        [&] { dialogs.openFile("Načtení dat programu a výsledků měření", dir.path(), "Data (*.csn)|*.csn", 1); });
    EXPECT_EQ(date, QStringLiteral("14. prosince 2026 1:59"));
    EXPECT_TRUE(size.startsWith(QStringLiteral("2,9"))) << size.toStdString();   // 3000 bytes, a Czech comma
    EXPECT_TRUE(wholeColumns);
}

// Printing to a PDF proposes the file the caller names, never one built from a caption.
TEST_F(QtDialogsTest, ThePrintDialogProposesTheGivenPdf)
{
    QtDialogs dialogs;
    QString proposed;
    QPrinter printer;
    whileShown(
        [&](QWidget *w) {
            ASSERT_NE(w, nullptr);
            QApplication::processEvents();   // the dialog is up and filled
            if (auto *file = w->findChild<QLineEdit *>("filename"))
                proposed = file->text();
            static_cast<QDialog *>(w)->reject();
        },
        [&] { EXPECT_FALSE(dialogs.choosePrinter(printer, "Tisk grafu", "/lab/CSN_B/SERIE1.pdf")); });
    EXPECT_EQ(proposed, QDir::toNativeSeparators("/lab/CSN_B/SERIE1.pdf"));
}

TEST_F(QtDialogsTest, ABoxGoesOverTheWindowThatOpensIt)
{
    QWidget main;
    main.show();
    QtDialogs dialogs;
    dialogs.setParentWindow(&main);
    // The always-on-top "Výsledky měření" dialog asks about a missing spectrum file.
    QDialog results(&main, Qt::Dialog | Qt::WindowStaysOnTopHint);
    results.show();
    results.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &results);
    QWidget *boxParent = nullptr;
    whileShown(
        [&](QWidget *w) {
            ASSERT_NE(w, nullptr);
            boxParent = w->parentWidget();
            static_cast<QDialog *>(w)->reject();
        },
        [&] { dialogs.message("Soubor spektra nenalezen !", QString(), MsgIcon::Warning); });
    EXPECT_EQ(boxParent, &results);
}

TEST_F(QtDialogsTest, TheInputBoxShowsTheButtonItsPromptNames)
{
    QtDialogs dialogs;
    struct Case { QString prompt; QString cancel; };
    const Case cases[] = {
        {"Pokud stlačíte Ok, bude zahájeno měření od uvedené misky, Zavřít znamená start od první misky", "Zavřít"},
        {"Pokud stlačíte Ok, bude zahájeno měření od uvedené misky, Zrušit znamená start od první misky", "Zrušit"},
    };
    for (const Case &c : cases) {
        QStringList buttons;
        std::optional<QString> answer = QStringLiteral("x");
        whileShown(
            [&](QWidget *w) {
                ASSERT_NE(qobject_cast<QInputDialog *>(w), nullptr);
                for (QPushButton *b : w->findChildren<QPushButton *>())
                    buttons << b->text().remove(u'&');
                static_cast<QDialog *>(w)->reject();
            },
            [&] { answer = dialogs.inputBox(c.prompt, "První měřená miska", "3"); });
        EXPECT_TRUE(buttons.contains(c.cancel)) << buttons.join(',').toStdString();
        EXPECT_TRUE(buttons.contains("OK")) << buttons.join(',').toStdString();
        EXPECT_FALSE(answer.has_value());
    }
}

// Notices wait for nobody: shown, they return at once and stay up (a timed one for its seconds),
// keeping their line breaks; a box with "OK" alone is one while a series runs.
TEST_F(QtDialogsTest, NoticesKeepTheirLineBreaksAndWaitForNobody)
{
    QtDialogs dialogs;
    const auto shownNotice = [](const QString &start) -> QWidget * {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "notice" && w->isVisible()) {
                for (QLabel *l : w->findChildren<QLabel *>())
                    if (l->text().startsWith(start))
                        return w;
            }
        return nullptr;
    };
    dialogs.timedNotice("Pozor\rZměřená účinnost pro BETA=   0,1234\rVámi zadaná účinnost BETA=   0,2000\rMěření pokračuje.", 5);
    QWidget *timed = shownNotice("Pozor");
    ASSERT_NE(timed, nullptr);
    QString text;
    for (QLabel *l : timed->findChildren<QLabel *>())
        if (l->text().startsWith("Pozor"))
            text = l->text();
    EXPECT_EQ(text.split(u'\n').size(), 4) << text.toStdString();
    timed->close();

    bool running = true;
    dialogs.setInformWithoutWaiting([&running] { return running; });
    EXPECT_EQ(dialogs.message("Funkce 'Servisní měření'\rneni aktivována", "Oznámení", MsgIcon::Warning), MsgResult::Ok);
    QWidget *box = shownNotice("Funkce 'Servisní měření'\nneni aktivována");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isModal());
    box->close();
    // Outside a series a box that informs is the usual modal one.
    running = false;
    bool modal = false;
    whileShown(
        [&](QWidget *w) {
            modal = w != nullptr;
            if (w)
                static_cast<QDialog *>(w)->accept();
        },
        [&] { dialogs.message("Tisk byl dokončen.", QString(), MsgIcon::Information); });
    EXPECT_TRUE(modal);
}

// A question asked without waiting: shown, it returns at once; its answer comes when it is given
// (the close box answers as Esc does).
TEST_F(QtDialogsTest, AQuestionAskedWithoutWaiting)
{
    QtDialogs dialogs;
    for (const bool yes : {true, false}) {
        std::optional<MsgResult> answer;
        dialogs.askLater("Probíhá měření série. Chcete měření ukončit a ukončit program ORVA-CZ ?", "Dotaz",
                         MsgIcon::Question, MsgButtons::YesNo, 1, [&answer](MsgResult r) { answer = r; });
        EXPECT_FALSE(answer.has_value());
        QMessageBox *box = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible() && b->text().startsWith("Probíhá"))
                box = b;
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isModal());
        if (yes)
            box->button(QMessageBox::Yes)->click();
        else
            box->close();
        EXPECT_EQ(answer, yes ? MsgResult::Yes : MsgResult::No);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(QtDialogsTest, DialogsAreWideEnoughForTheirCaptions)
{
    qApp->installEventFilter(new CaptionWidthFilter(qApp));
    QDialog small;
    small.setWindowTitle("Nastavení komunikace");
    small.resize(60, 40);
    small.show();
    EXPECT_GE(small.width(), CaptionWidthFilter::widthForCaption(small));
    EXPECT_GT(CaptionWidthFilter::widthForCaption(small), 60);
    QDialog fixed;
    fixed.setWindowTitle("Nastavení komunikace");
    fixed.setFixedSize(80, 40);
    fixed.show();
    EXPECT_GE(fixed.width(), CaptionWidthFilter::widthForCaption(fixed));
}
