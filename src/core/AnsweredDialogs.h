#pragma once
// The boxes of an unattended run: every question is answered by a list of rules ("text fragment =>
// answer", the first rule that fits wins) or, without one, as a user pressing Enter would (the
// box's default button, an input box's offered text), and printed on stderr as
// "[title] text => answer". Boxes with one button are printed as "[title] text".
#include "Seams.h"
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace orva {

struct AnswerRule {
    QString fragment;   // found in the box's text or title, letter case ignored
    QString answer;     // a button name (Ano, Ne, OK, Storno, Opakovat, Přerušit, Ignorovat or
                        // Yes, No, Ok, Cancel, Retry, Abort, Ignore); for an input box the text typed
};

// The rules of an answers file: one "text fragment => answer" a line; empty lines and lines
// starting with '#' are skipped. nullopt, with the reason in 'error', for a line without "=>" or
// with an empty fragment.
std::optional<std::vector<AnswerRule>> parseAnswerRules(const QString &text, QString *error);

// The button a name stands for (any letter case, '&' ignored); nullopt for an unknown name.
std::optional<MsgResult> buttonNamed(const QString &name);
// The name printed for an answer ("Ano", "Ne", ...).
QString buttonName(MsgResult result);

class AnsweredDialogs : public UserDialogs {
public:
    explicit AnsweredDialogs(std::vector<AnswerRule> rules = {}) : rules_(std::move(rules)) {}

    // Nobody watches an unattended run, so it must never go round in circles: the same question
    // (title and text) answered the same way for the third time with no progress in between
    // ('progress' counts what has been measured) calls 'looping' with the reason. From then on,
    // and once 'stopping' holds (a stop signal), every question gets the answer Esc gives (Cancel
    // or No where the box has one) and every input box is closed, so that the run ends in order.
    void watch(std::function<qint64()> progress, std::function<void(const QString &why)> looping,
               std::function<bool()> stopping);
    // A wait shown as a box with the one button "Zrušit čekání" (the settling of the voltage): true
    // when a rule that fits answers with it, or when the run is stopping. Printed either way.
    bool cancelsWait(const QString &text, const QString &title);

    // A rule that goes before those of the file.
    void prependRule(const AnswerRule &rule) { rules_.insert(rules_.begin(), rule); }
    // The next open-file dialog chooses 'path' (the file a command loads through a window).
    void chooseNextOpenFile(const QString &path) { nextOpenFile_ = path; }

    // A rule whose answer the box does not offer is passed over.
    MsgResult message(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons,
                      int defaultButton) override;
    // A rule answers with its text, "OK" with the offered one, "Storno" (or "Cancel", "Zrušit",
    // "Zavřít") closes the box; rules naming another button (Ano, Ne ...) are passed over.
    std::optional<QString> inputBox(const QString &prompt, const QString &title, const QString &defaultText) override;
    // No one to choose: cancelled, except the file given by chooseNextOpenFile.
    QString openFile(const QString &title, const QString &folder, const QString &filter, int filterIndex,
                     const QString &fileName) override;
    QString saveFile(const QString &title, const QString &folder, const QString &filter, int filterIndex,
                     const QString &fileName) override;
    // Printed as a box with one button is.
    void notice(const QString &text, const QString &title, MsgIcon icon) override;
    void timedNotice(const QString &text, int seconds) override;

private:
    const AnswerRule *ruleFor(const QString &text, const QString &title, const std::vector<MsgResult> &offered) const;
    // True when the run must end: a stop signal came, or this answer closed a loop.
    bool mustEnd(const QString &text, const QString &title, const QString &answer);

    struct Repeats {
        QString answer;
        qint64 progress = 0;
        int times = 0;
    };
    std::vector<AnswerRule> rules_;
    std::optional<QString> nextOpenFile_;
    std::map<QString, Repeats> repeats_;   // by title and text
    std::function<qint64()> progress_;
    std::function<void(const QString &)> looping_;
    std::function<bool()> stopping_;
    bool looped_ = false;
};

} // namespace orva
