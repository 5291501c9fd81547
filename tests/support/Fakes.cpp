/*
 * Implements the faked seams the tests run on: a clock that moves only when told, a pump that
 * advances that clock and runs the test's poll hook, scripted dialogs, and the context that wires
 * them together. The pump holds the same FakeClock the context hands out, so every wait the code
 * under test makes shows up as elapsed fake time. Every dialog call is first appended to `shown`
 * and then answered from the front of `script` or from a matching standing answer. Unexpected
 * questions, and scripted answers still unused at destruction, are reported as test failures.
 */
#include "Fakes.h"
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>

namespace orva::test {

// The date plus the wall seconds turned into milliseconds; a test may set seconds directly, and
// QTime::addMSecs wraps any value past midnight back into the day.
QDateTime FakeClock::now() const
{
    return QDateTime(date, QTime(0, 0).addMSecs(int(seconds * 1000)));
}

// Wraps by whole days, for example seconds 86399 advanced by 2 gives 86401, then 1 with the date
// moved on one day; monotonic is never wrapped.
void FakeClock::advance(double s)
{
    monotonic += s;
    seconds += s;
    while (seconds >= 86400) {
        seconds -= 86400;
        date = date.addDays(1);
    }
}

void FakePump::runEvents(double maxSeconds)
{
    ++polls;
    clock_.advance(std::min(pollStep, std::max(0.0, maxSeconds)));
    if (onPoll)
        onPoll();
}

// A negative pause moves nothing, and a sleep is not counted in polls.
void FakePump::sleep(double seconds)
{
    // The real pause sleeps with the events held back: nothing the poll hook stands for (a
    // button, a timer) gets through it.
    clock_.advance(std::max(0.0, seconds));
}

// Only the front answer is tried; on a mismatch it is not popped and stays for a later box. An
// empty textContains matches any text.
std::optional<ScriptedAnswer> ScriptedDialogs::next(const QString &text)
{
    if (script.empty())
        return std::nullopt;
    ScriptedAnswer a = script.front();
    if (!a.textContains.isEmpty() && !text.contains(a.textContains))
        return std::nullopt;
    script.pop_front();
    return a;
}

// Each leftover scripted answer, and each standing answer with mustBeAsked that was never used,
// adds its own failure.
ScriptedDialogs::~ScriptedDialogs()
{
    for (const auto &a : script)
        ADD_FAILURE() << "scripted answer never asked for: \"" << a.textContains.toStdString() << '"';
    for (const auto &a : standing)
        if (a.uses == 0 && a.mustBeAsked)
            ADD_FAILURE() << "standing answer never asked for: \"" << a.textContains.toStdString() << '"';
}

// The script comes first; only when its front does not match is the first standing answer whose
// text is contained used. Its count is raised in place and a copy is returned.
std::optional<ScriptedAnswer> ScriptedDialogs::expected(const QString &kind, const QString &text)
{
    auto a = next(text);
    if (!a)
        for (auto &st : standing)
            if (text.contains(st.textContains)) {
                ++st.uses;
                return st;
            }
    // The message names the next scripted text, which is the usual clue when answers are queued in
    // the wrong order.
    if (!a)
        ADD_FAILURE() << "unexpected " << kind.toStdString() << ": \"" << text.toStdString() << '"'
                      << (script.empty() ? std::string(" (nothing scripted)")
                                         : " (next scripted: \"" + script.front().textContains.toStdString() + "\")");
    return a;
}

// Every box is recorded before it is answered, so tests can check boxes that needed no answer.
MsgResult ScriptedDialogs::message(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons,
                                   int defaultButton)
{
    shown.push_back({"message", text, title, icon, buttons});
    // An OK-only box consumes the front answer only when that answer has a non-empty text the box
    // contains. A catch-all entry is therefore left for the next real question, and next() cannot
    // fail here because it tests the same condition.
    if (buttons == MsgButtons::Ok) {
        // An information box needs no answer, but a scripted one that names it is taken.
        if (!script.empty() && !script.front().textContains.isEmpty() && text.contains(script.front().textContains))
            return next(text)->result;
        return MsgResult::Ok;
    }
    if (auto a = expected(QStringLiteral("question"), text))
        return a->result;
    static const std::map<MsgButtons, std::vector<MsgResult>> order{
        {MsgButtons::OkCancel, {MsgResult::Ok, MsgResult::Cancel}},
        {MsgButtons::YesNo, {MsgResult::Yes, MsgResult::No}},
        {MsgButtons::YesNoCancel, {MsgResult::Yes, MsgResult::No, MsgResult::Cancel}},
        {MsgButtons::RetryCancel, {MsgResult::Retry, MsgResult::Cancel}},
        {MsgButtons::AbortRetryIgnore, {MsgResult::Abort, MsgResult::Retry, MsgResult::Ignore}}};
    (void)defaultButton;
    // For example, an unexpected YesNo question is answered Yes; defaultButton plays no part.
    return order.at(buttons).front();   // the test has failed already; go on as the first button would
}

std::optional<QString> ScriptedDialogs::inputBox(const QString &prompt, const QString &title, const QString &)
{
    shown.push_back({"input", prompt, title});
    // A matched answer with no input stands for Cancel and comes back as nullopt.
    if (auto a = expected(QStringLiteral("input box"), prompt))
        return a->input;
    return std::nullopt;
}

QString ScriptedDialogs::openFile(const QString &title, const QString &, const QString &, int, const QString &)
{
    shown.push_back({"open", title, title});
    // Matched by title; a missing input becomes an empty path, the way a cancelled dialog returns
    // it.
    if (auto a = expected(QStringLiteral("open dialog"), title))
        return a->input.value_or(QString());
    return {};
}

QString ScriptedDialogs::saveFile(const QString &title, const QString &, const QString &, int, const QString &)
{
    shown.push_back({"save", title, title});
    if (auto a = expected(QStringLiteral("save dialog"), title))
        return a->input.value_or(QString());
    return {};
}

void ScriptedDialogs::notice(const QString &text, const QString &title, MsgIcon icon)
{
    shown.push_back({"notice", text, title, icon});
}

bool ScriptedDialogs::choosePrinter(QPrinter &printer, const QString &title, const QString &proposedPdf)
{
    shown.push_back({"print", proposedPdf, title});
    // Matched against the proposed PDF path, not the title, so a script names the file.
    const auto a = expected(QStringLiteral("print dialog"), proposedPdf);
    if (!a || !a->input)
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(a->input->isEmpty() ? proposedPdf : *a->input);
    return true;
}

// Recorded with no title; the display time is ignored.
void ScriptedDialogs::timedNotice(const QString &text, int)
{
    shown.push_back({"notice", text, {}});
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const auto &s : shown)
        out << s.text;
    return out;
}

// Each fake is owned by ctx through a unique_ptr, and the raw pointer is kept for tests; those
// pointers live as long as ctx. The clock is made before the pump because the pump holds it.
TestContext::TestContext() : dir_(std::make_unique<QTemporaryDir>())
{
    ctx.home = dir_->path();
    auto c = std::make_unique<FakeClock>();
    clock = c.get();
    ctx.clock = std::move(c);
    auto p = std::make_unique<FakePump>(*clock);
    pump = p.get();
    ctx.pump = std::move(p);
    auto d = std::make_unique<ScriptedDialogs>();
    dialogs = d.get();
    ctx.dialogs = std::move(d);
    auto s = std::make_unique<RecordingStatus>();
    status = s.get();
    ctx.status = std::move(s);
    auto h = std::make_unique<RecordingHooks>(ctx.state);
    hooks = h.get();
    ctx.hooks = std::move(h);
    auto pw = std::make_unique<SwitchPower>();
    power = pw.get();
    ctx.power = std::move(pw);
    auto t = std::make_unique<RecordingTone>();
    tone = t.get();
    ctx.tone = std::move(t);
    // Settings load last, once home points into the temporary folder, so the INI path is resolved
    // there.
    ctx.settings.load(ctx.path("ORVA-CZ.INI"));
}

// dir_ is declared after ctx, so it is destroyed first and removes the folder before ctx and its
// fakes are destroyed.
TestContext::~TestContext() = default;

// ORVA_FIXTURES comes from the build; an unreadable fixture gives an empty array, not a failure.
QByteArray readFixture(const QString &name)
{
    QFile f(QStringLiteral(ORVA_FIXTURES "/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace orva::test
