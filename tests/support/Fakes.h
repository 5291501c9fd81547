#pragma once
// Fakes of the seams: a clock the test advances, a pump that advances it, a scripted answerer
// for message boxes, and recorders.
#include "AppContext.h"
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>

namespace orva::test {

// 'seconds' is the wall clock since midnight and may be set to jump (midnight, daylight saving);
// 'monotonic' only moves with advance(), as elapsed time does.
class FakeClock : public Clock {
public:
    double seconds = 8 * 3600;
    double monotonic = 8 * 3600;
    QDate date{2026, 12, 13};
    double monotonicSeconds() const override { return monotonic; }
    double secondsSinceMidnight() const override { return seconds; }
    QDateTime now() const override;
    void advance(double s);      // both clocks; the wall clock wraps at midnight, moving the date on
};

// Every runEvents() advances the fake clock by 'pollStep' seconds (less when the wait's next look
// is sooner) and runs 'onPoll', where a test does what events would do (a button pressed, a
// timer's work); sleep() advances by the whole pause and, like the real pause, runs no events and
// so no 'onPoll'.
class FakePump : public EventPump {
public:
    explicit FakePump(FakeClock &clock) : clock_(clock) {}
    double pollStep = 0.01;
    std::function<void()> onPoll;
    long polls = 0;
    void runEvents(double maxSeconds) override;
    void sleep(double seconds) override;

private:
    FakeClock &clock_;
};

// One expected box or prompt and the answer to give.
struct ScriptedAnswer {
    QString textContains;       // empty: any text
    MsgResult result = MsgResult::Ok;
    std::optional<QString> input;   // for inputBox / file dialogs; nullopt = cancel
    int uses = 0;                   // standing answers only
    bool mustBeAsked = true;        // standing answers only: false for a question a bench allows
};

class ScriptedDialogs : public UserDialogs {
public:
    struct Shown {
        QString kind;   // "message", "input", "open", "save", "print", "notice"
        QString text;
        QString title;
        MsgIcon icon = MsgIcon::None;
        MsgButtons buttons = MsgButtons::Ok;
    };
    // Strict: a question (a box with a choice, an input box, a file dialog) that is not the next
    // scripted answer fails the test, and so does a scripted answer still waiting at the end.
    // Boxes with only "OK" need no script; they are recorded in `shown`.
    ~ScriptedDialogs() override;
    std::deque<ScriptedAnswer> script;
    // A question a test expects again and again (the voltage question of every series start):
    // answers each matching question after the script had no answer for it; unused, it fails
    // unless it is marked as only allowed.
    std::vector<ScriptedAnswer> standing;
    std::vector<Shown> shown;
    int splashClosed = 0;
    MsgResult message(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons,
                      int defaultButton) override;
    std::optional<QString> inputBox(const QString &prompt, const QString &title, const QString &defaultText) override;
    QString openFile(const QString &title, const QString &folder, const QString &filter, int filterIndex,
                     const QString &fileName) override;
    QString saveFile(const QString &title, const QString &folder, const QString &filter, int filterIndex,
                     const QString &fileName) override;
    // Answered by a scripted answer for the proposed PDF: its input names the PDF file the
    // printout goes to (an empty input: the proposed one); no input cancels.
    bool choosePrinter(QPrinter &printer, const QString &title, const QString &proposedPdf) override;
    void closeSplash() override { ++splashClosed; }
    // Recorded as "notice"; a notice asks nothing, so it needs no script.
    void notice(const QString &text, const QString &title, MsgIcon icon) override;
    void timedNotice(const QString &text, int seconds) override;
    QStringList texts() const;

private:
    std::optional<ScriptedAnswer> next(const QString &text);
    std::optional<ScriptedAnswer> expected(const QString &kind, const QString &text);
};

class RecordingStatus : public StatusSink {
public:
    QStringList texts;
    QString caption;
    bool linkUpVisible = false, noLinkVisible = false;
    int progressMin = 0, progressMax = 100, progressValue = 0;
    bool progressVisible = false;
    bool mainsVisible = false, batteryVisible = false;
    void setStatusText(const QString &text) override { texts << text; }
    QString statusText() const override { return texts.isEmpty() ? QString() : texts.last(); }
    void showLinkIndicators(bool up, bool noLink) override { linkUpVisible = up; noLinkVisible = noLink; }
    void setProgressRange(int mn, int mx) override { progressMin = mn; progressMax = mx; }
    void setProgressValue(int v) override { progressValue = v; }
    void setProgressVisible(bool v) override { progressVisible = v; }
    void showPowerPanels(bool m, bool b) override { mainsVisible = m; batteryVisible = b; }
    void setCaption(const QString &c) override { caption = c; }
};

// The method windows' hooks as the program has them: a call reaches the window of CurrentMethod
// (a plateau code's too) and is recorded; colouring names its window by method id, so a plateau
// code there reaches nothing. What reaches no window, and a row mark above the first row (the
// header, or outside the table), is kept in 'refused' instead.
class RecordingHooks : public RunHooks {
public:
    explicit RecordingHooks(const AppState &state) : state_(state) {}
    std::vector<int> markedRows;
    std::vector<bool> locks;         // the command engine's
    std::vector<bool> seriesLocks;   // the series run's
    std::vector<std::pair<int, int32_t>> colouredRows;   // method window, colour
    QStringList refused;             // calls that reached no window, or no row of it
    void markCurrentRow(int row) override
    {
        if (reaches("markCurrentRow") && rowInside("markCurrentRow", row))
            markedRows.push_back(row);
    }
    void lockButtons(bool locked) override
    {
        if (reaches("lockButtons"))
            locks.push_back(locked);
    }
    void lockSeries(bool locked) override
    {
        if (reaches("lockSeries"))
            seriesLocks.push_back(locked);
    }
    void colourCurrentRow(int m, int32_t rgb) override
    {
        if (windowOfCode(m) != m || m == NoMethod)
            refused << QStringLiteral("colourCurrentRow for code %1").arg(m);
        else
            colouredRows.emplace_back(m, rgb);
    }

protected:
    bool reaches(const char *call)
    {
        const int c = state_.cfg.currentMethod;
        if (windowOfCode(c) != 0)
            return true;
        refused << QStringLiteral("%1 for code %2").arg(QLatin1String(call)).arg(c);
        return false;
    }
    // Rows count from 1; the table's own bound is known where there is a table.
    virtual bool rowInside(const char *call, int row)
    {
        if (row >= 1)
            return true;
        refused << QStringLiteral("%1 for row %2").arg(QLatin1String(call)).arg(row);
        return false;
    }

private:
    const AppState &state_;
};

class SwitchPower : public PowerSource {
public:
    bool mains = true;
    bool onMains() const override { return mains; }
};

class RecordingTone : public Tone {
public:
    std::vector<std::pair<int, int>> played;
    void play(int f, int ms) override { played.emplace_back(f, ms); }
};

// A context with every seam faked and the program folder in a fresh temporary folder.
struct TestContext {
    TestContext();
    ~TestContext();
    AppContext ctx;
    FakeClock *clock;
    FakePump *pump;
    ScriptedDialogs *dialogs;
    RecordingStatus *status;
    RecordingHooks *hooks;
    SwitchPower *power;
    RecordingTone *tone;
    QString homeDir() const { return ctx.home; }

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

QByteArray readFixture(const QString &name);

// Bound for reading back what a test wrote (readWholeFile wants one).
constexpr qint64 kTestFileLimit = qint64(64) << 20;

} // namespace orva::test
