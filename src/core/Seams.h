#pragma once
// The program's contact points with the outside world. Production implementations live beside
// the code that owns the outside thing; tests put fakes in their place.
#include "ProgramLock.h"
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

class QPrinter;

namespace orva {

// The one clock of the program. Elapsed times are measured on the monotonic count, which a
// midnight, a daylight-saving change or a clock set by hand never moves; seconds since midnight
// (like the original timer, back to 0 at midnight) and the date-time are for what is shown and
// logged.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double monotonicSeconds() const = 0;
    virtual double secondsSinceMidnight() const = 0;
    virtual QDateTime now() const = 0;
};

// The event side of the one wait (Waits.h): runs the pending events and sleeps until the next
// event or the given time, whichever comes first.
class EventPump {
public:
    virtual ~EventPump() = default;
    // maxSeconds 0: only what is pending, no sleep.
    virtual void runEvents(double maxSeconds) = 0;
    // A pause that lets no events run (the fixed pauses of the protocol).
    virtual void sleep(double seconds) = 0;
};

// What a serial port says went wrong, as far as the link cares.
enum class PortError {
    None,
    DeviceGone,       // the device went away while the port was open: a resource or read error, a
                      // hang-up, end of file (a USB adapter pulled, the far end of a pseudo-terminal closed)
    DeviceNotFound,   // opening found no such device
    Other,            // anything else (settings refused, no permission, the port busy)
};

class SerialPort {
public:
    virtual ~SerialPort() = default;
    virtual void setPortNumber(int number) = 0;
    virtual int portNumber() const = 0;
    virtual void setSettings(const QString &settings) = 0;   // "9600,O,8,1"
    virtual QString settings() const = 0;
    virtual void setInputBufferSize(int bytes) = 0;
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual QString errorText() const = 0;
    // The last error; an open port whose error is DeviceGone will never read another byte.
    virtual PortError error() const = 0;
    virtual int bytesWaiting() = 0;
    virtual QByteArray readAll() = 0;
    virtual bool write(const QByteArray &bytes) = 0;
    // The device of the port number set becomes this program's alone, until the port number moves
    // to another device or the port goes away; a device another program holds is refused (and
    // never opened). A port with no device to share has nothing to claim.
    virtual LockOutcome claimDevice() { return {}; }
};

enum class MsgIcon { None, Error, Warning, Question, Information };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgResult { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

class UserDialogs {
public:
    virtual ~UserDialogs() = default;
    // defaultButton: 0 = first button, 1 = second, 2 = third.
    virtual MsgResult message(const QString &text, const QString &title, MsgIcon icon,
                              MsgButtons buttons = MsgButtons::Ok, int defaultButton = 0) = 0;
    // nullopt when the user cancels.
    virtual std::optional<QString> inputBox(const QString &prompt, const QString &title,
                                            const QString &defaultText) = 0;
    // filter in the old "Text|pattern|Text|pattern" form; empty result when cancelled.
    virtual QString openFile(const QString &title, const QString &folder, const QString &filter,
                             int filterIndex, const QString &fileName = {}) = 0;
    virtual QString saveFile(const QString &title, const QString &folder, const QString &filter,
                             int filterIndex, const QString &fileName = {}) = 0;
    // A box that only informs: shown without waiting for anyone to close it, so that whatever runs
    // behind it (a series counting) goes on.
    virtual void notice(const QString &text, const QString &title, MsgIcon icon) = 0;
    // A question whose answer may come later, while events run: 'answered' gets it. Where nobody
    // is asked (the scripted and headless answers) it comes at once, before this returns.
    virtual void askLater(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons,
                          int defaultButton, std::function<void(MsgResult)> answered)
    {
        answered(message(text, title, icon, buttons, defaultButton));
    }
    // The print dialog; false when the user cancels. Printing to a PDF file proposes proposedPdf.
    // Without a print dialog nothing is printed.
    virtual bool choosePrinter(QPrinter &printer, const QString &title, const QString &proposedPdf)
    {
        (void)printer;
        (void)title;
        (void)proposedPdf;
        return false;
    }
    // Closes the splash window if one is up (every box must appear without it).
    virtual void closeSplash() {}
    virtual void setSplashText(const QString &) {}
    // A small notice shown for some seconds (ShowTimedNotice); like notice(), it waits for nothing.
    virtual void timedNotice(const QString &text, int seconds) { (void)text; (void)seconds; }
};

class StatusSink {
public:
    virtual ~StatusSink() = default;
    virtual void setStatusText(const QString &text) = 0;
    virtual QString statusText() const = 0;
    // For a text refreshed at every look of a wait: the panel is only touched when it changes.
    void showIfChanged(const QString &text)
    {
        if (statusText() != text)
            setStatusText(text);
    }
    // The two link panels: link-up picture and no-link picture.
    virtual void showLinkIndicators(bool linkUpVisible, bool noLinkVisible) = 0;
    virtual void setProgressRange(int minimum, int maximum) = 0;
    virtual void setProgressValue(int value) = 0;
    virtual void setProgressVisible(bool visible) = 0;
    virtual void showPowerPanels(bool mainsVisible, bool batteryVisible) = 0;
    virtual void setCaption(const QString &caption) = 0;
    virtual void setBusyCursor(bool busy) { (void)busy; }
};

class RunHooks {
public:
    virtual ~RunHooks() = default;
    virtual void markCurrentRow(int row) = 0;
    // A command holds the line (from its first frame to its end, but for the count itself): a stop
    // pressed in the current method's window meanwhile is remembered and carried out when the
    // command has ended, so that no answer is left on the line for the next command. Never
    // refused, never lost; unlocking never lifts the series lock.
    virtual void lockButtons(bool locked) = 0;
    // The series lock of the window whose series runs: every toolbar button but "Stop měření", and
    // the grid.
    virtual void lockSeries(bool locked) = 0;
    // Colours every cell of the current row of that method's window (RGB, red in the low byte).
    virtual void colourCurrentRow(int methodId, int32_t rgb) = 0;
};

// What a window says of a stop pressed while a command holds the line.
inline QString stopDeferredText() { return QStringLiteral("Měření bude zastaveno po dokončení příkazu…"); }

class PowerSource {
public:
    virtual ~PowerSource() = default;
    virtual bool onMains() const = 0;
};

class Tone {
public:
    virtual ~Tone() = default;
    virtual void play(int frequencyHz, int durationMs) = 0;
};

} // namespace orva
