#pragma once
// Seams for the headless commands: message boxes on stderr with their title, the last status
// text kept, no windows to mark.
#include "Seams.h"

namespace orva {

class StderrDialogs : public UserDialogs {
public:
    // Boxes answer with their default button; inputs and file choices are cancelled.
    MsgResult message(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons,
                      int defaultButton) override;
    std::optional<QString> inputBox(const QString &prompt, const QString &title, const QString &) override;
    QString openFile(const QString &title, const QString &, const QString &, int, const QString &) override;
    QString saveFile(const QString &title, const QString &, const QString &, int, const QString &) override;
};

class LastTextStatus : public StatusSink {
public:
    void setStatusText(const QString &text) override { text_ = text; }
    QString statusText() const override { return text_; }
    void showLinkIndicators(bool, bool) override {}
    void setProgressRange(int, int) override {}
    void setProgressValue(int) override {}
    void setProgressVisible(bool) override {}
    void showPowerPanels(bool, bool) override {}
    void setCaption(const QString &) override {}

private:
    QString text_;
};

class NoRunHooks : public RunHooks {
public:
    void markCurrentRow(int) override {}
    void lockButtons(bool) override {}
};

} // namespace orva
