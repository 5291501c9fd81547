/*
 * Qt implementation of the program's dialog operations: message boxes with Czech button texts,
 * non-modal notices, questions answered later through a callback, an input box, open and save file
 * dialogs with Czech size and date columns, printer choice, and a notice that closes itself after
 * a set time. Each entry point first closes the splash window and then takes its parent from
 * parent(), so the box shows in front of whatever window is active. fillBox builds the buttons and
 * answerOf maps the clicked one back. Both go through buttonsOf, so the button order is also the
 * index that defaultButton counts in.
 */
#include "QtDialogs.h"
#include "FileFilter.h"
#include "SplashWindow.h"
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>
#include <QInputDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace orva {

namespace {

// Any icon value not listed here gets no icon.
QMessageBox::Icon qtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

struct ButtonDef {
    QMessageBox::StandardButton button;
    MsgResult result;
    const char *text;
};

// The position of each button in the returned list is the index fillBox compares with
// defaultButton. For example, YesNoCancel with default 1 makes "&Ne" the default.
QList<ButtonDef> buttonsOf(MsgButtons b)
{
    const ButtonDef ok{QMessageBox::Ok, MsgResult::Ok, "OK"};
    const ButtonDef cancel{QMessageBox::Cancel, MsgResult::Cancel, "Storno"};
    const ButtonDef yes{QMessageBox::Yes, MsgResult::Yes, "&Ano"};
    const ButtonDef no{QMessageBox::No, MsgResult::No, "&Ne"};
    const ButtonDef retry{QMessageBox::Retry, MsgResult::Retry, "&Opakovat"};
    const ButtonDef abort{QMessageBox::Abort, MsgResult::Abort, "&Přerušit"};
    const ButtonDef ignore{QMessageBox::Ignore, MsgResult::Ignore, "&Ignorovat"};
    switch (b) {
    case MsgButtons::Ok: return {ok};
    case MsgButtons::OkCancel: return {ok, cancel};
    case MsgButtons::YesNo: return {yes, no};
    case MsgButtons::YesNoCancel: return {yes, no, cancel};
    case MsgButtons::RetryCancel: return {retry, cancel};
    case MsgButtons::AbortRetryIgnore: return {abort, retry, ignore};
    }
    // A button-set value the switch does not name falls back to a single OK.
    return {ok};
}

QString pickFilter(const QStringList &filters, int filterIndex)
{
    // filterIndex counts from 1. For example, 2 with filters {A, B} picks B, while 0 or an index
    // past the end picks the first filter, or an empty string when there are no filters.
    if (filterIndex >= 1 && filterIndex <= filters.size())
        return filters[filterIndex - 1];
    return filters.value(0);
}

// Texts join their lines with a lone carriage return; a label breaks lines at line feeds.
QString shownLines(const QString &text)
{
    // "\r\n" is replaced first so that it becomes one line break, not two. For example,
    // "a\r\nb\rc" becomes "a\nb\nc".
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

// The button a prompt tells the operator about ("Zavřít znamená start od první misky") is the
// button the box shows for cancelling.
QString cancelButtonNamedIn(const QString &prompt)
{
    // Any prompt that does not mention "Zavřít" gets "Zrušit" on its cancel button.
    return prompt.contains(QStringLiteral("Zavřít")) ? QStringLiteral("Zavřít") : QStringLiteral("Zrušit");
}

QString startPath(const QString &folder, const QString &fileName)
{
    // An empty name gives just the folder, an empty folder gives just the name, and both together
    // are joined into one path.
    if (fileName.isEmpty())
        return folder;
    if (folder.isEmpty())
        return fileName;
    return QDir(folder).filePath(fileName);
}

// The size and date columns of Qt's file dialog in Czech, whatever the system's locale: the file
// system model itself writes them in the system's ("14 Dec 2026" under C).
class CzechFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only the display text of column 1 (size) and column 3 (date) from a QFileSystemModel
        // source is rewritten; every other cell and role passes through unchanged.
        auto *files = qobject_cast<QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || (index.column() != 1 && index.column() != 3))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QLocale czech(QLocale::Czech);
        if (index.column() == 1)
            return files->isDir(source) ? QString() : czech.formattedDataSize(files->size(source));
        // The date is written with the full Czech month name and a 24-hour time without a leading
        // zero on the hour.
        return czech.toString(files->lastModified(source), QStringLiteral("d. MMMM yyyy H:mm"));
    }
};

QString runFileDialog(QWidget *parent, QFileDialog::AcceptMode mode, const QString &title, const QString &start,
                      const QStringList &filters, const QString &selectedFilter)
{
    const QFileInfo at(start);
    // The dialog opens in start itself when start is a folder or empty, otherwise in the folder
    // that contains it; the file name is then preselected further down.
    QFileDialog dialog(parent, title, at.isDir() || start.isEmpty() ? start : at.absolutePath(),
                       filters.join(QStringLiteral(";;")));
    dialog.setLocale(QLocale(QLocale::Czech));
    dialog.setAcceptMode(mode);
    // Opening accepts only an existing file. Saving turns off Qt's own overwrite question.
    if (mode == QFileDialog::AcceptOpen)
        dialog.setFileMode(QFileDialog::ExistingFile);
    else
        dialog.setOption(QFileDialog::DontConfirmOverwrite);   // the program asks its own question
    if (!selectedFilter.isEmpty())
        dialog.selectNameFilter(selectedFilter);
    if (!start.isEmpty() && !at.isDir())
        dialog.selectFile(at.fileName());
    dialog.setProxyModel(new CzechFileColumns(&dialog));   // Qt's own dialog only; a native one keeps its own
    // Whole sizes and dates: the columns follow their widest text.
    if (auto *details = dialog.findChild<QTreeView *>(QStringLiteral("treeView")))
        for (int column : {1, 3})
            details->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    // Cancelling returns an empty string, which is the caller's sign that nothing was chosen.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace

bool choosePrinterWithDialog(QPrinter &printer, QWidget *parent, const QString &title, const QString &proposedPdf)
{
    // Qt proposes the document name without its last suffix: the name alone gives a sane fallback.
    printer.setDocName(QFileInfo(proposedPdf).completeBaseName());
    // Turning off the selection and page-range options means the dialog always prints the whole
    // document.
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    // The file box of Qt's own dialog; a native dialog has none and keeps its own proposal. Qt
    // fills the box again when the dialog shows, so the proposal goes in once it is up.
    auto propose = [&dialog, &printer, proposedPdf] {
        // The proposal is written only while the printer has no output file yet, so a file already
        // set is never overwritten.
        if (auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename")); file && printer.outputFileName().isEmpty())
            file->setText(QDir::toNativeSeparators(proposedPdf));
    };
    propose();
    // The second call runs once exec() has started the event loop and the dialog is showing, after
    // Qt has filled the box again.
    QTimer::singleShot(0, &dialog, propose);
    return dialog.exec() == QDialog::Accepted;
}

void QtDialogs::setSplash(SplashWindow *splash) { splash_ = splash; }

// Returns null once the splash is gone or if it is not a SplashWindow.
SplashWindow *QtDialogs::splash() const { return qobject_cast<SplashWindow *>(splash_.data()); }

QWidget *QtDialogs::parent() const
{
    // The window that asks: a modal dialog in front, else the active window (the always-on-top
    // "Výsledky měření" among them), so that the box is never hidden behind it; else the main window.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    // The splash is skipped because every box closes it first, so a box parented to it would lose
    // its parent.
    if (QWidget *active = QApplication::activeWindow(); active && active->isVisible() && active != splash_)
        return active;
    if (parent_ && parent_->isVisible())
        return parent_;
    // With no visible window, the box becomes a top-level window of its own.
    return nullptr;
}

void QtDialogs::fillBox(QMessageBox &box, const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons,
                        int defaultButton) const
{
    box.setIcon(qtIcon(icon));
    // An empty title falls back to the application name.
    box.setWindowTitle(title.isEmpty() ? QCoreApplication::applicationName() : title);
    box.setText(shownLines(text));
    const QList<ButtonDef> defs = buttonsOf(buttons);
    for (int i = 0; i < defs.size(); ++i) {
        QPushButton *b = box.addButton(defs[i].button);
        b->setText(QString::fromUtf8(defs[i].text));
        // An index outside the button list, such as -1, leaves the box with no default button.
        if (i == defaultButton)
            box.setDefaultButton(b);
    }
}

MsgResult QtDialogs::answerOf(const QMessageBox &box, MsgButtons buttons)
{
    const QList<ButtonDef> defs = buttonsOf(buttons);
    // When the box is closed without a button, clickedButton() matches none of the defs, and the
    // fallback below applies. For example, YesNo closed with Esc answers No, and AbortRetryIgnore
    // answers Ignore, its last button.
    const auto clicked = box.standardButton(box.clickedButton());
    for (const ButtonDef &d : defs)
        if (d.button == clicked)
            return d.result;
    // Esc (or the close box) answers Cancel or No where the box has one, else the only button.
    for (const ButtonDef &d : defs)
        if (d.result == MsgResult::Cancel || d.result == MsgResult::No)
            return d.result;
    return defs.last().result;
}

MsgResult QtDialogs::message(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons,
                             int defaultButton)
{
    // A box with only OK becomes a non-modal notice when informWithoutWaiting_ says so, and
    // returns Ok without waiting for the operator.
    if (buttons == MsgButtons::Ok && informWithoutWaiting_ && informWithoutWaiting_()) {
        notice(text, title, icon);
        return MsgResult::Ok;
    }
    closeSplash();
    QMessageBox box(parent());
    fillBox(box, text, title, icon, buttons, defaultButton);
    // exec() blocks in its own event loop until the box is answered.
    box.exec();
    return answerOf(box, buttons);
}

void QtDialogs::notice(const QString &text, const QString &title, MsgIcon icon)
{
    closeSplash();
    // The notice is owned by its parent, deletes itself on close and is non-modal, so notice()
    // returns at once.
    auto *box = new QMessageBox(parent());
    fillBox(*box, text, title, icon, MsgButtons::Ok, 0);
    box->setObjectName(QStringLiteral("notice"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

void QtDialogs::askLater(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons, int defaultButton,
                         std::function<void(MsgResult)> answered)
{
    closeSplash();
    auto *box = new QMessageBox(parent());
    fillBox(*box, text, title, icon, buttons, defaultButton);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    // askLater returns immediately. The answer reaches the callback only when the box finishes,
    // mapped through the same answerOf as a modal box.
    QObject::connect(box, &QDialog::finished, box, [box, buttons, answered = std::move(answered)] {
        answered(answerOf(*box, buttons));
    });
    box->show();
}

std::optional<QString> QtDialogs::inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    closeSplash();
    QInputDialog box(parent());
    box.setWindowTitle(title.isEmpty() ? QCoreApplication::applicationName() : title);
    box.setLabelText(shownLines(prompt));
    box.setTextValue(defaultText);
    box.setOkButtonText(QStringLiteral("OK"));
    box.setCancelButtonText(cancelButtonNamedIn(prompt));
    // Cancelling returns nullopt, which keeps it apart from an accepted empty text.
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

QString QtDialogs::openFile(const QString &title, const QString &folder, const QString &filter, int filterIndex,
                            const QString &fileName)
{
    closeSplash();
    // The program's filter string is converted to Qt name filters, and filterIndex then picks from
    // that list.
    const QStringList filters = qtNameFilters(filter);
    return runFileDialog(parent(), QFileDialog::AcceptOpen, title, startPath(folder, fileName), filters,
                         pickFilter(filters, filterIndex));
}

QString QtDialogs::saveFile(const QString &title, const QString &folder, const QString &filter, int filterIndex,
                            const QString &fileName)
{
    closeSplash();
    const QStringList filters = qtNameFilters(filter);
    return runFileDialog(parent(), QFileDialog::AcceptSave, title, startPath(folder, fileName), filters,
                         pickFilter(filters, filterIndex));
}

bool QtDialogs::choosePrinter(QPrinter &printer, const QString &title, const QString &proposedPdf)
{
    closeSplash();
    return choosePrinterWithDialog(printer, parent(), title, proposedPdf);
}

void QtDialogs::closeSplash()
{
    if (splash_)
        splash_->close();
}

void QtDialogs::setSplashText(const QString &text)
{
    // The text goes nowhere once the splash has closed or was never set.
    if (SplashWindow *s = splash())
        s->setLowerText(text);
}

void QtDialogs::timedNotice(const QString &text, int seconds)
{
    closeSplash();
    // A frameless tool window that stays on top. With no parent it is a top-level window.
    auto *notice = new QWidget(parent(), Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->setObjectName(QStringLiteral("notice"));
    notice->setStyleSheet(QStringLiteral("#notice { background: #ffffe0; border: 1px solid #606060; }"));
    auto *lay = new QVBoxLayout(notice);
    lay->setContentsMargins(24, 16, 24, 16);
    lay->addWidget(new QLabel(shownLines(text), notice));
    notice->adjustSize();
    // The notice is centred on its parent; without one it stays where Qt places it.
    if (QWidget *p = parent())
        notice->move(p->geometry().center() - notice->rect().center());
    // It closes after the given number of seconds, with a negative count treated as 0.
    notice->show();
    // It goes by itself; nothing waits for it.
    QTimer::singleShot(std::max(0, seconds) * 1000, notice, &QWidget::close);
}

} // namespace orva
