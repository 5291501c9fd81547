#pragma once
// The seams a context starts with, and the headless commands keep: message boxes on stderr with
// their title, the last status text kept, no windows to mark, no serial port, mains power, no tones.
#include "Seams.h"

namespace orva {

// One line on stderr, UTF-8. The program's multi-line texts break their lines with a carriage
// return alone; on a terminal that would draw the second half over the first, so every CR (and
// CR LF) becomes a line feed.
void printStderr(const QString &line);

class StderrDialogs : public UserDialogs {
public:
    // Boxes answer with their default button; inputs and file choices are cancelled.
    MsgResult message(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons,
                      int defaultButton) override;
    std::optional<QString> inputBox(const QString &prompt, const QString &title, const QString &) override;
    QString openFile(const QString &title, const QString &, const QString &, int, const QString &) override;
    QString saveFile(const QString &title, const QString &, const QString &, int, const QString &) override;
    void notice(const QString &text, const QString &title, MsgIcon) override;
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
    void lockSeries(bool) override {}
    void colourCurrentRow(int, int32_t) override {}
};

// No port on this computer: it never opens.
class NoSerialPort : public SerialPort {
public:
    void setPortNumber(int number) override { number_ = number; }
    int portNumber() const override { return number_; }
    void setSettings(const QString &settings) override { settings_ = settings; }
    QString settings() const override { return settings_; }
    void setInputBufferSize(int) override {}
    bool open() override { return false; }
    void close() override {}
    bool isOpen() const override { return false; }
    QString errorText() const override { return QStringLiteral("no serial port"); }
    PortError error() const override { return PortError::DeviceNotFound; }
    int bytesWaiting() override { return 0; }
    QByteArray readAll() override { return {}; }
    bool write(const QByteArray &) override { return false; }

private:
    int number_ = 0;
    QString settings_;
};

class MainsPower : public PowerSource {
public:
    bool onMains() const override { return true; }
};

class SilentTone : public Tone {
public:
    void play(int, int) override {}
};

} // namespace orva
