/*
 * Sends the headless program's dialogs to stderr, one line each, tagged with its title, and
 * answers them without a user. message returns the button that defaultButton points at among the
 * buttons on offer; inputs give no value and file choices an empty path.
 */
#include "HeadlessSeams.h"
#include <cstdio>

namespace orva {

void printStderr(const QString &line)
{
    QString t = line;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // This runs after the CR LF pass, so "a\r\nb" gives one line feed, not two.
    t.replace(u'\r', u'\n');
    const QByteArray bytes = t.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    // Flushed at once, so the line is out before the call returns.
    std::fflush(stderr);
}

namespace {

void say(const QString &title, const QString &text)
{
    printStderr(u'[' + title + QStringLiteral("] ") + text);
}

MsgResult button(MsgButtons buttons, int index)
{
    auto pick = [&](std::initializer_list<MsgResult> list) {
        // An index outside the set falls back to the first button: for YesNoCancel, index 1
        // answers No and index 5 answers Yes.
        const int i = index >= 0 && index < int(list.size()) ? index : 0;
        return *(list.begin() + i);
    };
    switch (buttons) {
    case MsgButtons::Ok: return MsgResult::Ok;
    case MsgButtons::OkCancel: return pick({MsgResult::Ok, MsgResult::Cancel});
    case MsgButtons::YesNo: return pick({MsgResult::Yes, MsgResult::No});
    case MsgButtons::YesNoCancel: return pick({MsgResult::Yes, MsgResult::No, MsgResult::Cancel});
    case MsgButtons::RetryCancel: return pick({MsgResult::Retry, MsgResult::Cancel});
    case MsgButtons::AbortRetryIgnore: return pick({MsgResult::Abort, MsgResult::Retry, MsgResult::Ignore});
    }
    // Reached only for a value outside the cases listed above.
    return MsgResult::Ok;
}

} // namespace

MsgResult StderrDialogs::message(const QString &text, const QString &title, MsgIcon, MsgButtons buttons, int defaultButton)
{
    say(title, text);
    return button(buttons, defaultButton);
}

std::optional<QString> StderrDialogs::inputBox(const QString &prompt, const QString &title, const QString &)
{
    say(title, prompt);
    return std::nullopt;
}

QString StderrDialogs::openFile(const QString &title, const QString &, const QString &, int, const QString &)
{
    say(title, QStringLiteral("(no file chosen)"));
    return {};
}

QString StderrDialogs::saveFile(const QString &title, const QString &, const QString &, int, const QString &)
{
    say(title, QStringLiteral("(no file chosen)"));
    return {};
}

void StderrDialogs::notice(const QString &text, const QString &title, MsgIcon)
{
    say(title, text);
}

} // namespace orva
