#pragma once
// Message boxes, input boxes and file dialogs as Qt widgets; the splash window is closed before
// any of them appears. Notices and questions asked without waiting are non-modal boxes that go
// when they are closed.
#include "Seams.h"
#include <QPointer>
#include <QWidget>
#include <functional>

class QMessageBox;

namespace orva {

class SplashWindow;

// The platform's print dialog over parent. "Print to File (PDF)" proposes proposedPdf: Qt's own
// proposal comes from the document name, and a caption with "/" and ":" in it names no file.
bool choosePrinterWithDialog(QPrinter &printer, QWidget *parent, const QString &title, const QString &proposedPdf);

class QtDialogs : public UserDialogs {
public:
    void setParentWindow(QWidget *w) { parent_ = w; }
    // While it holds (a series runs), a box with only "OK" is shown as a notice: nothing that
    // merely informs may hold the run, whichever window shows it.
    void setInformWithoutWaiting(std::function<bool()> when) { informWithoutWaiting_ = std::move(when); }
    void setSplash(SplashWindow *splash);
    SplashWindow *splash() const;

    MsgResult message(const QString &text, const QString &title, MsgIcon icon,
                      MsgButtons buttons = MsgButtons::Ok, int defaultButton = 0) override;
    std::optional<QString> inputBox(const QString &prompt, const QString &title,
                                    const QString &defaultText) override;
    QString openFile(const QString &title, const QString &folder, const QString &filter, int filterIndex,
                     const QString &fileName = {}) override;
    QString saveFile(const QString &title, const QString &folder, const QString &filter, int filterIndex,
                     const QString &fileName = {}) override;
    bool choosePrinter(QPrinter &printer, const QString &title, const QString &proposedPdf) override;
    void closeSplash() override;
    void setSplashText(const QString &text) override;
    void notice(const QString &text, const QString &title, MsgIcon icon) override;
    void askLater(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons, int defaultButton,
                  std::function<void(MsgResult)> answered) override;
    void timedNotice(const QString &text, int seconds) override;

private:
    QWidget *parent() const;
    void fillBox(QMessageBox &box, const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons,
                 int defaultButton) const;
    static MsgResult answerOf(const QMessageBox &box, MsgButtons buttons);
    QPointer<QWidget> parent_;
    QPointer<QWidget> splash_;
    std::function<bool()> informWithoutWaiting_;
};

} // namespace orva
