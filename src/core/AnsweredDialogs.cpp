/*
 * Answers the program's message boxes, input boxes, waits and file choosers without a screen, and
 * prints each question with its answer to stderr. Rules are "fragment => answer" lines. A rule
 * applies when its fragment occurs in the text or title, ignoring case, and its answer fits what
 * the box offers; the first such rule wins. mustEnd spots the same question answered the same way
 * three times with no progress in between. From then on it forces the cancelling answers. watch
 * supplies the progress, report and stop callbacks; without progress every call counts as 0.
 */
#include "AnsweredDialogs.h"
#include "HeadlessSeams.h"
#include <QCoreApplication>
#include <algorithm>

namespace orva {

namespace {

struct ButtonName {
    MsgResult result;
    const char *czech;     // as the program's boxes label it
    const char *english;
};

// Matching accepts either name; buttonName gives back the Czech one.
constexpr ButtonName kButtons[] = {
    {MsgResult::Ok, "OK", "Ok"},
    {MsgResult::Cancel, "Storno", "Cancel"},
    {MsgResult::Yes, "Ano", "Yes"},
    {MsgResult::No, "Ne", "No"},
    {MsgResult::Retry, "Opakovat", "Retry"},
    {MsgResult::Abort, "Přerušit", "Abort"},
    {MsgResult::Ignore, "Ignorovat", "Ignore"},
};

std::vector<MsgResult> offeredButtons(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return {MsgResult::Ok};
    case MsgButtons::OkCancel: return {MsgResult::Ok, MsgResult::Cancel};
    case MsgButtons::YesNo: return {MsgResult::Yes, MsgResult::No};
    case MsgButtons::YesNoCancel: return {MsgResult::Yes, MsgResult::No, MsgResult::Cancel};
    case MsgButtons::RetryCancel: return {MsgResult::Retry, MsgResult::Cancel};
    case MsgButtons::AbortRetryIgnore: return {MsgResult::Abort, MsgResult::Retry, MsgResult::Ignore};
    }
    // Reached only for a value outside the listed enumerators.
    return {MsgResult::Ok};
}

// The closing button of an input box goes by either name the program gives it.
bool closesInput(const QString &answer)
{
    for (const char *name : {"Storno", "Cancel", "Zrušit", "Zavřít"})
        if (answer.compare(QString::fromUtf8(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The caption a box shows: an empty title gives the program's name.
QString shownTitle(const QString &title)
{
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

void say(const QString &title, const QString &text, const QString &answer = {})
{
    // say("", "Hotovo", "Ano") prints "[" + application name + "] Hotovo => Ano". A null answer
    // leaves out the arrow.
    QString line = u'[' + shownTitle(title) + u']';
    if (!text.isEmpty())
        line += u' ' + text;
    if (!answer.isNull())
        line += QStringLiteral(" => ") + answer;
    printStderr(line);
}

} // namespace

std::optional<std::vector<AnswerRule>> parseAnswerRules(const QString &text, QString *error)
{
    std::vector<AnswerRule> rules;
    // Split on LF only; trimmed() drops a trailing CR.
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // The last arrow splits the line, so a fragment may itself hold "=>". "Uložit změny => Ne"
        // gives fragment "Uložit změny", answer "Ne". A missing arrow or empty fragment fails the
        // whole parse, naming the 1-based line.
        const qsizetype arrow = line.lastIndexOf(QStringLiteral("=>"));
        const QString fragment = arrow < 0 ? QString() : line.left(arrow).trimmed();
        if (fragment.isEmpty()) {
            if (error)
                *error = QStringLiteral("line %1: expected \"text fragment => answer\", not \"%2\"").arg(i + 1).arg(line);
            return std::nullopt;
        }
        rules.push_back({fragment, line.mid(arrow + 2).trimmed()});
    }
    return rules;
}

std::optional<MsgResult> buttonNamed(const QString &name)
{
    // "&Ano" becomes "Ano" and then Yes.
    const QString bare = QString(name).remove(u'&').trimmed();
    for (const ButtonName &b : kButtons)
        if (bare.compare(QString::fromUtf8(b.czech), Qt::CaseInsensitive) == 0
            || bare.compare(QString::fromLatin1(b.english), Qt::CaseInsensitive) == 0)
            return b.result;
    return std::nullopt;
}

QString buttonName(MsgResult result)
{
    for (const ButtonName &b : kButtons)
        if (b.result == result)
            return QString::fromUtf8(b.czech);
    // A result with no entry is named "OK".
    return QStringLiteral("OK");
}

const AnswerRule *AnsweredDialogs::ruleFor(const QString &text, const QString &title,
                                           const std::vector<MsgResult> &offered) const
{
    for (const AnswerRule &r : rules_) {
        if (!text.contains(r.fragment, Qt::CaseInsensitive) && !title.contains(r.fragment, Qt::CaseInsensitive))
            continue;
        const std::optional<MsgResult> b = buttonNamed(r.answer);
        // An input box offers OK, its closing button, and any text but another button's name.
        if (offered.empty() && (!b || *b == MsgResult::Ok || *b == MsgResult::Cancel || closesInput(r.answer)))
            return &r;
        if (b && std::find(offered.begin(), offered.end(), *b) != offered.end())
            return &r;
    }
    return nullptr;
}

void AnsweredDialogs::watch(std::function<qint64()> progress, std::function<void(const QString &)> looping,
                            std::function<bool()> stopping)
{
    progress_ = std::move(progress);
    looping_ = std::move(looping);
    stopping_ = std::move(stopping);
}

bool AnsweredDialogs::mustEnd(const QString &text, const QString &title, const QString &answer)
{
    if (looped_ || (stopping_ && stopping_()))
        return true;
    // The title is part of the key, so the same text under two titles is counted separately.
    Repeats &r = repeats_[title + u'\n' + text];
    const qint64 now = progress_ ? progress_() : 0;
    // Counts consecutive identical answers at unchanged progress; a new answer or any progress
    // starts again at 1. At progress 5, the third "Ano" makes times 3 and ends.
    if (r.times > 0 && r.answer == answer && r.progress == now)
        ++r.times;
    else
        r = {answer, now, 1};
    if (r.times < 3)
        return false;
    // Sticky: every later mustEnd returns true at once, and cancelsWait cancels.
    looped_ = true;
    if (looping_)
        looping_(QStringLiteral("the question \"[%1] %2\" was answered \"%3\" three times with nothing measured in between")
                     .arg(shownTitle(title), QString(text).replace(u'\r', u' ').replace(u'\n', u' ').simplified(), answer));
    return true;
}

MsgResult AnsweredDialogs::message(const QString &text, const QString &title, MsgIcon, MsgButtons buttons,
                                   int defaultButton)
{
    const std::vector<MsgResult> offered = offeredButtons(buttons);
    // A one-button box is answered with that button, with no rules and no loop counting.
    if (offered.size() == 1) {
        say(title, text);
        return offered.front();
    }
    // A default index outside the offered buttons falls back to the first.
    MsgResult answer = offered[defaultButton >= 0 && size_t(defaultButton) < offered.size() ? size_t(defaultButton) : 0];
    if (const AnswerRule *r = ruleFor(text, title, offered))
        answer = *buttonNamed(r->answer);
    if (mustEnd(text, title, buttonName(answer))) {
        // As Esc answers: Cancel or No where the box has one.
        answer = offered.back();
        for (MsgResult b : offered)
            if (b == MsgResult::Cancel || b == MsgResult::No)
                answer = b;
    }
    say(title, text, buttonName(answer));
    return answer;
}

std::optional<QString> AnsweredDialogs::inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    // A rule answering "OK" keeps the default text; a closing name cancels; any other text is
    // typed in.
    std::optional<QString> answer = defaultText;
    if (const AnswerRule *r = ruleFor(prompt, title, {})) {
        if (closesInput(r->answer))
            answer.reset();
        else if (buttonNamed(r->answer) != MsgResult::Ok)
            answer = r->answer;
    }
    // Only an actual answer is counted; a cancelled input is not.
    if (answer && mustEnd(prompt, title, *answer))
        answer.reset();
    say(title, prompt, answer ? *answer : QStringLiteral("Storno"));
    return answer;
}

bool AnsweredDialogs::cancelsWait(const QString &text, const QString &title)
{
    static const QString cancel = QStringLiteral("Zrušit čekání");
    // Once looped, or when the stop callback says so, every wait is cancelled without looking at
    // the rules.
    bool cancelled = looped_ || (stopping_ && stopping_());
    for (const AnswerRule &r : rules_) {
        if (!text.contains(r.fragment, Qt::CaseInsensitive) && !title.contains(r.fragment, Qt::CaseInsensitive))
            continue;
        if (QString(r.answer).remove(u'&').trimmed().compare(cancel, Qt::CaseInsensitive) == 0) {
            cancelled = true;
            break;
        }
    }
    say(title, text, cancelled ? cancel : QString());
    return cancelled;
}

QString AnsweredDialogs::openFile(const QString &title, const QString &, const QString &, int, const QString &)
{
    // One-shot: the prepared name is used up, and the next call without a new one returns empty,
    // which callers see as cancelled.
    const QString chosen = nextOpenFile_.value_or(QString());
    nextOpenFile_.reset();
    say(title, QString(), chosen.isEmpty() ? QStringLiteral("Storno") : chosen);
    return chosen;
}

QString AnsweredDialogs::saveFile(const QString &title, const QString &, const QString &, int, const QString &)
{
    // Saving is always cancelled.
    say(title, QString(), QStringLiteral("Storno"));
    return {};
}

void AnsweredDialogs::notice(const QString &text, const QString &title, MsgIcon)
{
    say(title, text);
}

void AnsweredDialogs::timedNotice(const QString &text, int)
{
    printStderr(QStringLiteral("[notice] ") + text);
}

} // namespace orva
