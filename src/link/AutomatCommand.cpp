#include "Link.h"
#include "Numbers.h"
#include "VoltageLimits.h"
#include "Waits.h"
#include <climits>

namespace orva {
namespace {

// Time for the first byte of any other answer.
constexpr double AnswerTimeout = 5;

// A command holds the line from its first frame to its end: a stop pressed meanwhile is carried
// out when it has ended (RunHooks::lockButtons), so that no answer is left behind for the next
// command. Only the outermost command holds it.
class LineHeld {
public:
    explicit LineHeld(AppContext &ctx) : ctx_(ctx), outer_(ctx.state.commandsRunning == 0)
    {
        ++ctx_.state.commandsRunning;
        if (outer_)
            ctx_.hooks->lockButtons(true);
    }
    ~LineHeld()
    {
        --ctx_.state.commandsRunning;
        if (outer_)
            ctx_.hooks->lockButtons(false);
    }
    LineHeld(const LineHeld &) = delete;
    LineHeld &operator=(const LineHeld &) = delete;

private:
    AppContext &ctx_;
    const bool outer_;
};

// While the automaton counts the line is free: a stop acts at once (and a stop pressed before
// is carried out as the count begins).
class CountRunning {
public:
    explicit CountRunning(AppContext &ctx) : ctx_(ctx) { ctx_.hooks->lockButtons(false); }
    ~CountRunning() { ctx_.hooks->lockButtons(true); }
    CountRunning(const CountRunning &) = delete;
    CountRunning &operator=(const CountRunning &) = delete;

private:
    AppContext &ctx_;
};

class Engine {
public:
    Engine(AppContext &ctx, CommandCode code, int p1, int p2)
        : ctx_(ctx), s_(ctx.state), code_(code), p1_(p1), p2_(p2)
    {
    }
    CommandOutcome run();

private:
    enum class Answer { Arrived, TimedOut, Stopped, Overrun };

    void status(const QString &t) { ctx_.status->setStatusText(t); }
    void indicators(bool up) { ctx_.status->showLinkIndicators(up, !up); }
    void progressVisible(bool v) { ctx_.status->setProgressVisible(v); }
    void defaultCursor() { ctx_.status->setBusyCursor(false); }
    void box(const QString &text, const QString &title, MsgIcon icon = MsgIcon::Error)
    {
        ctx_.dialogs->notice(text, title, icon);
    }
    void closePort()
    {
        if (ctx_.port->isOpen())
            ctx_.port->close();
    }
    int waiting() { return ctx_.port->isOpen() ? ctx_.port->bytesWaiting() : 0; }
    // The device went away under the open port: nothing more will come, so every wait ends.
    bool lineLost()
    {
        if (!lost_ && ctx_.port->isOpen() && ctx_.port->error() == PortError::DeviceGone)
            lost_ = true;
        return lost_;
    }
    // The device is gone and nothing it sent before is still waiting to be read.
    bool lostWithNothingLeft() { return lost_ && waiting() == 0; }
    void linkLost();
    QByteArray readAll() { return ctx_.port->isOpen() ? ctx_.port->readAll() : QByteArray(); }
    void logAnswer(const QByteArray &answer) { logFrame(ctx_, LogDirection::FromAutomat, answer, code_); }

    bool starts() const { return code_ == CommandCode::Start || code_ == CommandCode::StartQuiet; }
    bool transfer() const { return code_ == CommandCode::Transfer; }
    void success()
    {
        closePort();
        defaultCursor();
    }
    void failure();
    void demo();
    Answer waitForAnswer();
    void waitMeasurementEnd();
    void waitStatusByte();
    void decodeStatus(uint8_t status)
    {
        if (DecodeMechanicsStatus(ctx_, status))
            mechanicsFault_ = status;
    }
    void waitFurtherByte();
    void drainAbandonedBlock();

    AppContext &ctx_;
    AppState &s_;
    const CommandCode code_;
    const int p1_, p2_;
    CommandResult result_ = CommandResult::Done;
    QString failureText_;
    std::optional<uint8_t> mechanicsFault_;
    bool lost_ = false;
};

CommandOutcome Engine::run()
{
    const auto outcome = [this] {
        if (result_ == CommandResult::Done && s_.runState == RunState::Stopped)
            result_ = CommandResult::Stopped;
        return CommandOutcome{result_, s_.receiveBuffer, failureText_, mechanicsFault_};
    };
    s_.attemptCount = 0;
    if (const std::optional<HvTarget> target = hvTarget(code_)) {
        // A voltage the detector or the method does not allow is never sent.
        const QString why = voltageRefusal(s_, *target, p1_ * 256 + p2_);
        if (!why.isEmpty()) {
            status(why);
            appendCommLog(ctx_, LogDirection::ToAutomat, why);
            box(why, QStringLiteral("Pozor"), MsgIcon::Warning);
            result_ = CommandResult::OutOfRange;
            return CommandOutcome{result_, {}, {}, {}};
        }
    }
    for (;;) {
        // An abandoned run sends nothing more and ends with what it has.
        if (s_.abandoning) {
            closePort();
            s_.runState = RunState::Stopped;
            result_ = CommandResult::Stopped;
            return outcome();
        }
        const bool withPort = s_.cfg.portNumber > 0;
        if (code_ != CommandCode::Stop && withPort) {
            if (!LinkCheck(ctx_)) {
                const bool stopRequested = s_.runState == RunState::Stopped;
                s_.linkUp = false;
                indicators(false);
                // A dead line must end the run like three silent attempts do; carrying on
                // would record counts that were never measured.
                s_.runState = RunState::Stopped;
                result_ = stopRequested ? CommandResult::Stopped : CommandResult::NoLink;
                return outcome();
            }
        }
        s_.linkUp = true;
        indicators(true);
        progressVisible(false);

        if (hasOwnFrame(code_))
            s_.lastFrame = buildFrame(code_, p1_, p2_);
        const QByteArray frame = s_.lastFrame;   // 23, 24: whatever was sent last
        QString text = commandStatusText(code_, p1_, s_).value_or(ctx_.status->statusText());
        if (starts())
            s_.runState = RunState::Measuring;
        else if (code_ == CommandCode::Stop)
            s_.runState = RunState::Stopped;
        else if (code_ == CommandCode::MovePlanchet)
            s_.currentPlanchet = int16_t(p1_);
        s_.expectedLength = expectedAnswerLength(code_, s_.cfg.adcChannels);
        if (transfer()) {
            s_.receiveBuffer.clear();
            ctx_.status->setProgressRange(0, s_.expectedLength);
            ctx_.status->setProgressValue(0);
            progressVisible(true);
        }
        s_.attemptCount += 1;
        status(text + QStringLiteral(" (") + QString::number(s_.attemptCount) + u')');

        if (withPort) {
            if (code_ == CommandCode::Stop && !ctx_.port->isOpen())
                ctx_.port->open();   // the stop goes out even when no command left the port open
            if (ctx_.port->isOpen())
                ctx_.port->write(frame);
        }
        logFrame(ctx_, LogDirection::ToAutomat, frame, code_);
        if (!withPort) {
            demo();
            result_ = s_.runState == RunState::Stopped ? CommandResult::Stopped : CommandResult::Demo;
            return outcome();
        }

        const Answer end = waitForAnswer();

        if (lineLost()) {
            linkLost();
            return outcome();
        }
        if (end == Answer::Overrun) {
            // What a line that kept sending left behind is no block: nobody may decode it. What is
            // still coming is dropped (bounded), so that the next command hears its own answer.
            s_.receiveBuffer.clear();
            progressVisible(false);
            drainAbandonedBlock();
            failure();
            result_ = CommandResult::Failed;
            return outcome();
        }
        if (end == Answer::TimedOut) {
            status(QStringLiteral("Nepřišla žádná odpověď !"));
            if (transfer())
                progressVisible(false);
            if (s_.attemptCount > 2) {
                s_.runState = RunState::Stopped;
                indicators(false);
                defaultCursor();
                progressVisible(false);
                closePort();
                s_.linkUp = false;
                result_ = CommandResult::NoAnswer;
                return outcome();
            }
            closePort();
            continue;
        }
        indicators(true);
        if (s_.runState == RunState::Stopped) {
            status(QStringLiteral("STOP !"));
            if (transfer()) {
                progressVisible(false);   // an abandoned transfer leaves no bar over the status text
                drainAbandonedBlock();
            }
            readAll();
            // A start the automaton has taken up counts on: it is stopped too, or its end byte
            // would turn up later as the answer to another command.
            if (starts())
                StopMeasurement(ctx_);
            return outcome();
        }
        if (!transfer())
            s_.receiveBuffer = readAll();
        // A request that has no answer (the chamber's) logs what came only: its silence is no
        // missing answer.
        if (s_.expectedLength > 0 || !s_.receiveBuffer.isEmpty())
            logAnswer(s_.receiveBuffer);

        const AnswerAction a =
            interpretAnswer(code_, s_.receiveBuffer, s_.attemptCount, s_.cfg.detector, s_.expectedLength, s_.measureTime);
        if (a.closeSplash)
            ctx_.dialogs->closeSplash();
        if (!a.boxText.isEmpty())
            box(a.boxText, a.boxTitle, a.boxIcon);
        if (a.statusText)
            status(*a.statusText);
        if (a.runState)
            s_.runState = *a.runState;
        if (a.detector)
            s_.cfg.detector = *a.detector;
        if (a.linkUp)
            s_.linkUp = *a.linkUp;
        if (a.hideProgress)
            progressVisible(false);
        if (a.closePort)
            closePort();

        switch (a.verdict) {
        case Verdict::Success:
            success();
            return outcome();
        case Verdict::Retry:
            closePort();
            continue;
        case Verdict::Failure:
            failure();
            result_ = CommandResult::Failed;
            return outcome();
        case Verdict::Return:
            if (s_.runState != RunState::Stopped)
                result_ = CommandResult::Refused;
            return outcome();
        case Verdict::WaitMeasurementEnd:
            waitMeasurementEnd();
            return outcome();
        case Verdict::WaitStatusByte:
            waitStatusByte();
            return outcome();
        case Verdict::WaitFurtherByte:
            waitFurtherByte();
            return outcome();
        }
    }
}

Engine::Answer Engine::waitForAnswer()
{
    auto outcome = [](WaitEnd e) {
        return e == WaitEnd::Done ? Answer::Arrived : e == WaitEnd::Stopped ? Answer::Stopped : Answer::TimedOut;
    };
    if (!transfer()) {
        if (!answerMayHaveSecondByte(code_)) {
            return outcome(waitUntil(ctx_, AnswerTimeout, [&] {
                powerCheckWithTimer(ctx_);
                return lineLost() || waiting() >= s_.expectedLength;
            }));
        }
        // The first byte, then a short gap for a second one: the pair is judged as a whole,
        // whether the UART handed it over in one read or in two.
        const double gap = secondByteGap(ctx_.port->settings());
        const Stopwatch watch(*ctx_.clock);
        double firstAt = -1;
        WaitRules rules;
        rules.wakeEvery = gap;
        return outcome(waitUntil(ctx_, AnswerTimeout + gap, [&] {
            powerCheckWithTimer(ctx_);
            if (lineLost())
                return true;
            const int n = waiting();
            if (n == 0)
                return false;
            if (firstAt < 0)
                firstAt = watch.elapsed();
            return n >= 2 || watch.elapsed() - firstAt >= gap;
        }, rules));
    }
    // The block: the three seconds count from the last byte. Once it has its length, a moment of
    // quiet ends the wait (a block may come with bytes more); a line that goes on sending ends as a
    // failure.
    const bool mode256 = !s_.channels1024();
    const double tailQuiet = blockTailQuiet(ctx_.port->settings());
    const qsizetype overrun = 2 * qsizetype(s_.expectedLength);
    // The 256-channel decoder keeps the last 1036 bytes of a longer block; the 1024-channel one
    // takes the exact length only, so anything else there is sent for again.
    auto complete = [&] {
        return mode256 ? s_.receiveBuffer.size() >= s_.expectedLength : s_.receiveBuffer.size() == s_.expectedLength;
    };
    auto received = [&] {
        const QByteArray chunk = readAll();
        powerCheckWithTimer(ctx_);
        if (chunk.isEmpty())
            return lineLost();
        s_.receiveBuffer += chunk;
        const int len = int(s_.receiveBuffer.size());
        if (!mode256 || len % 256 == 0)
            ctx_.status->setProgressValue(len);
        return true;
    };
    for (;;) {
        const bool full = s_.receiveBuffer.size() >= s_.expectedLength;
        const WaitEnd e = waitUntil(ctx_, full ? tailQuiet : 3.0, received);
        if (e == WaitEnd::Stopped)
            return Answer::Stopped;
        if (lost_)
            return Answer::Stopped;   // the caller sees the lost line first
        if (e == WaitEnd::TimedOut)
            return complete() ? Answer::Arrived : Answer::TimedOut;
        if (s_.receiveBuffer.size() > overrun)
            return Answer::Overrun;
    }
}

void Engine::failure()
{
    indicators(false);
    defaultCursor();
    progressVisible(false);
    closePort();
    failureText_ = failureText(code_);
    box(QStringLiteral("Nastala chyba v proceduře komunikace s automatem ORVA !") + u'\r', QStringLiteral("ORVA"));
}

void Engine::waitMeasurementEnd()
{
    const CountRunning count(ctx_);
    const Stopwatch watch(*ctx_.clock);
    int64_t shown = INT64_MIN;
    // Without its end byte the count is ended from here a minute after its time.
    const WaitEnd end = waitUntil(ctx_, s_.measureTime + 60.0, [&] {
        const double remaining = s_.measureTime - watch.elapsed();
        // The text changes once a second; building it at every look would cost more than the wait.
        if (const int64_t whole = roundHalfAway(remaining); whole != shown) {
            shown = whole;
            ctx_.status->showIfChanged(QStringLiteral("Probíhá měření, zbývající čas:") + formatNumber(remaining, QStringLiteral("#####0"))
                            + QStringLiteral(" s    Opakované měření č.:") + formatNumber(s_.repeatIndex, QStringLiteral("###0"))
                            + QStringLiteral("   Miska č.") + formatNumber(s_.currentPlanchet, QStringLiteral("#0")));
        }
        powerCheckWithTimer(ctx_);
        if (s_.cfg.upsWatch)
            ctx_.services.upsTick();
        return waiting() > 0 || lineLost();
    });
    const double elapsed = watch.elapsed();
    if (lostWithNothingLeft()) {
        // What had been counted cannot be fetched: the measurement ends as a link failure.
        s_.measureTime = int16_t(roundHalfEven(elapsed));
        linkLost();
        return;
    }
    if (end == WaitEnd::TimedOut) {
        status(QStringLiteral("Měření bylo ukončeno z PC."));
        s_.measureTime = int16_t(roundHalfEven(elapsed));
        if (s_.runState == RunState::Measuring)
            StopMeasurement(ctx_);
        s_.runState = RunState::EndedFromPc;
        result_ = CommandResult::EndedFromPc;
        closePort();
        return;
    }
    if (end == WaitEnd::Stopped) {
        StopMeasurement(ctx_);
        status(QStringLiteral("Měření bylo ukončeno příkazem STOP !"));
        s_.measureTime = int16_t(roundHalfEven(elapsed));
        defaultCursor();
        return;
    }
    s_.receiveBuffer = readAll();
    logAnswer(s_.receiveBuffer);
    const EndOfMeasurement e = interpretMeasurementEnd(s_.receiveBuffer);
    if (!e.statusText.isEmpty())
        status(e.statusText);
    if (!e.boxText.isEmpty())
        box(e.boxText, e.boxTitle);
    if (e.stopIfMeasuring && s_.runState == RunState::Measuring)
        StopMeasurement(ctx_);
    if (e.runState)
        s_.runState = *e.runState;
    success();
}

void Engine::waitStatusByte()
{
    QString text;
    if (code_ == CommandCode::InitMechanics)
        text = QStringLiteral("Automat se inicializuje.");
    else if (s_.currentPlanchet == 0)
        text = QStringLiteral("Miska se ukládá na dopravník.");
    else
        text = QStringLiteral("Miska č.") + formatNumber(s_.currentPlanchet, QStringLiteral("#0")) + QStringLiteral(" najíždí do měřící polohy");
    status(text);
    // The status byte may have come behind the acknowledgement, in the same answer.
    const bool arrived = s_.receiveBuffer.size() >= 2;
    const WaitEnd end = arrived ? WaitEnd::Done : waitUntil(ctx_, 360, [&] {
        if (code_ == CommandCode::InitMechanics)
            ctx_.status->showIfChanged(text);
        powerCheckWithTimer(ctx_);
        return waiting() > 0 || lineLost();
    });
    const bool timedOut = end == WaitEnd::TimedOut;
    if (s_.runState == RunState::Stopped || end == WaitEnd::Stopped)
        return;
    if (arrived) {
        s_.receiveBuffer = s_.receiveBuffer.mid(1);
        decodeStatus(uint8_t(s_.receiveBuffer[0]));
        success();
        return;
    }
    if (lostWithNothingLeft()) {
        linkLost();
        return;
    }
    if (timedOut) {
        status(QStringLiteral("Nepřišlo stavové slovo z automatu."));
        box(QStringLiteral("Nastala chyba AUTOMATU, neznámý stav ! "), QStringLiteral("Kritická chyba"));
        s_.runState = RunState::Stopped;
        s_.receiveBuffer = readAll();
        logAnswer(s_.receiveBuffer);
        success();
        return;
    }
    s_.receiveBuffer = readAll();
    logAnswer(s_.receiveBuffer);
    decodeStatus(uint8_t(s_.receiveBuffer[0]));
    success();
}

void Engine::waitFurtherByte()
{
    QByteArray more = s_.receiveBuffer.mid(1);   // the status byte may have come with the acknowledgement
    if (more.isEmpty()) {
        waitUntil(ctx_, 30, [&] {
            powerCheckWithTimer(ctx_);
            return waiting() > 0 || lineLost();
        });
        if (lostWithNothingLeft()) {
            linkLost();
            return;
        }
        more = readAll();
        if (!more.isEmpty())
            logAnswer(more);
    }
    if (!more.isEmpty()) {
        status(ctx_.status->statusText() + QStringLiteral(" [") + mechanicsBits(uint8_t(more[0])) + u']');
    }
    success();
}

void Engine::drainAbandonedBlock()
{
    // The automaton goes on sending the block it started: what is still on the way is read and
    // dropped until the line is quiet, so that the next command's answer is not taken from it.
    // Bounded, like any wait, for a line that never stops.
    Stopwatch quiet(*ctx_.clock);
    WaitRules rules;
    rules.endsOnStop = false;
    rules.wakeEvery = 0.05;
    waitUntil(ctx_, 30, [&] {
        if (!readAll().isEmpty())
            quiet.restart();
        return quiet.elapsed() > 0.25 || lineLost();
    }, rules);
}

void Engine::linkLost()
{
    reportLostDevice(ctx_);
    defaultCursor();
    progressVisible(false);
    s_.runState = RunState::Stopped;
    result_ = CommandResult::NoLink;
}

void Engine::demo()
{
    if (starts()) {
        const CountRunning count(ctx_);
        const Stopwatch watch(*ctx_.clock);
        double elapsed = 0;
        const WaitEnd end = waitUntil(ctx_, NoLimit, [&] {
            elapsed = watch.elapsed();
            const double remaining = s_.measureTime - elapsed;
            ctx_.status->showIfChanged(QStringLiteral("DEMO - Probíhá měření, zbývající čas:") + formatNumber(remaining, QStringLiteral("#####0"))
                   + QStringLiteral(" s    Opakované měření č.:") + formatNumber(s_.repeatIndex, QStringLiteral("###0"))
                   + QStringLiteral("   Miska č.") + formatNumber(s_.currentPlanchet, QStringLiteral("#0")));
            if (s_.cfg.upsWatch) {
                powerCheckWithTimer(ctx_);
                ctx_.services.upsTick();
            }
            return remaining < 0;
        });
        if (end == WaitEnd::Done) {
            status(QStringLiteral("Měření bylo ukončeno."));
            s_.measureTime = int16_t(roundHalfEven(elapsed));
            return;
        }
    } else if (transfer()) {
        for (int v = 0; v <= s_.expectedLength; v += 64)
            ctx_.status->setProgressValue(v);
        ctx_.status->setProgressVisible(false);
    }
    s_.linkUp = false;
    indicators(false);
}

} // namespace

CommandOutcome AutomatCommand(AppContext &ctx, CommandCode code, int p1, int p2)
{
    // Others (the end of the program) must know whether a command is on the line.
    const LineHeld held(ctx);
    return Engine(ctx, code, p1, p2).run();
}

void freshCommandStart(AppState &s)
{
    if (s.commandsRunning == 0 && !s.seriesRunning)
        s.runState = RunState::Idle;
}

QString outcomeText(const CommandOutcome &out, CommandCode code)
{
    const QString number = QString::number(int(code));
    switch (out.result) {
    case CommandResult::Done:
    case CommandResult::Demo: return {};
    case CommandResult::NoLink: return QStringLiteral("Automat neodpovídá, spojení není navázáno.");
    case CommandResult::NoAnswer: return QStringLiteral("Nepřišla žádná odpověď na příkaz č.:") + number;
    case CommandResult::Failed: return QStringLiteral("Chyba komunikace s automatem (příkaz č.:") + number + u')';
    case CommandResult::Refused: return QStringLiteral("Automat měření nezahájil, komora není vyčerpána.");
    case CommandResult::Stopped: return QStringLiteral("Příkaz č.:") + number + QStringLiteral(" byl zastaven.");
    case CommandResult::EndedFromPc: return QStringLiteral("Měření bylo ukončeno z PC.");
    case CommandResult::OutOfRange: return QStringLiteral("Vysoké napětí je mimo povolený rozsah, nebylo nastaveno.");
    }
    return {};
}

CommandOutcome AutomatCommandValue(AppContext &ctx, CommandCode code, int value)
{
    const auto [hi, lo] = SplitWord(value);
    return AutomatCommand(ctx, code, hi, lo);
}

} // namespace orva
