#pragma once
// Message boxes, input boxes and file dialogs as Qt widgets; the splash window is closed before
// any of them appears.
#include "Seams.h"
#include <QPointer>
#include <QWidget>

namespace orva {

class SplashWindow;

// The platform's print dialog over parent. "Print to File (PDF)" proposes proposedPdf: Qt's own
// proposal comes from the document name, and a caption with "/" and ":" in it names no file.
bool choosePrinterWithDialog(QPrinter &printer, QWidget *parent, const QString &title, const QString &proposedPdf);

class QtDialogs : public UserDialogs {
public:
    void setParentWindow(QWidget *w) { parent_ = w; }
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
    void timedNotice(const QString &text, int seconds) override;

private:
    QWidget *parent() const;
    QPointer<QWidget> parent_;
    QPointer<QWidget> splash_;
};

} // namespace orva
