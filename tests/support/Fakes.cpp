#include "Fakes.h"
#include <QFile>
#include <QTemporaryDir>

namespace orva::test {

QDateTime FakeClock::now() const
{
    return QDateTime(date, QTime(0, 0).addMSecs(int(seconds * 1000)));
}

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

void FakePump::sleep(double seconds)
{
    clock_.advance(std::max(0.0, seconds));
    if (onPoll)
        onPoll();
}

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

MsgResult ScriptedDialogs::message(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons, int)
{
    shown.push_back({"message", text, title, icon, buttons});
    if (auto a = next(text))
        return a->result;
    switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgResult::Yes;
    case MsgButtons::RetryCancel: return MsgResult::Retry;
    case MsgButtons::AbortRetryIgnore: return MsgResult::Abort;
    default: return MsgResult::Ok;
    }
}

std::optional<QString> ScriptedDialogs::inputBox(const QString &prompt, const QString &title, const QString &)
{
    shown.push_back({"input", prompt, title});
    if (auto a = next(prompt))
        return a->input;
    return std::nullopt;
}

QString ScriptedDialogs::openFile(const QString &title, const QString &, const QString &, int, const QString &)
{
    shown.push_back({"open", title, title});
    if (auto a = next(title))
        return a->input.value_or(QString());
    return {};
}

QString ScriptedDialogs::saveFile(const QString &title, const QString &, const QString &, int, const QString &)
{
    shown.push_back({"save", title, title});
    if (auto a = next(title))
        return a->input.value_or(QString());
    return {};
}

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
    auto h = std::make_unique<RecordingHooks>();
    hooks = h.get();
    ctx.hooks = std::move(h);
    auto pw = std::make_unique<SwitchPower>();
    power = pw.get();
    ctx.power = std::move(pw);
    auto t = std::make_unique<RecordingTone>();
    tone = t.get();
    ctx.tone = std::move(t);
    ctx.settings.load(ctx.path("ORVA-CZ.INI"));
}

TestContext::~TestContext() = default;

QByteArray readFixture(const QString &name)
{
    QFile f(QStringLiteral(ORVA_FIXTURES "/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace orva::test
