// The boxes of an unattended run: answered by the first rule that fits, else as Enter would, and
// each printed on stderr with its answer.
#include "AnsweredDialogs.h"
#include <gtest/gtest.h>

using namespace orva;

namespace {

// Parses the rule text into an AnsweredDialogs. A parse error fails the test with its message but
// still returns dialogs with no rules, so the remaining checks go on running.
AnsweredDialogs dialogsWith(const char *rules)
{
    QString error;
    const auto parsed = parseAnswerRules(QString::fromUtf8(rules), &error);
    EXPECT_TRUE(parsed.has_value()) << error.toStdString();
    return AnsweredDialogs(parsed.value_or(std::vector<AnswerRule>{}));
}

} // namespace

TEST(AnsweredDialogs, FirstFittingRuleOrTheDefaultButton)
{
    // Rules are tried in order, and a fragment matches the box text regardless of letter case. A
    // rule whose answer is not a button of the box is passed over: the YesNo box below skips
    // Storno and takes &yes, which is printed as Ano.
    AnsweredDialogs d = dialogsWith("# comments and empty lines are skipped\n"
                                    "\n"
                                    "PŘEPSAT => Ne\n"           // letter case ignored
                                    "přepsat => Ano\n"          // never reached: the rule above fits first
                                    "pokračovat => Storno\n"     // a button the YesNo box below lacks
                                    "pokračovat => &yes\n"
                                    "misek => 3\n"
                                    "Jméno => Ano\n");           // a button name is no text for an input box
    // When no rule fits, defaultButton picks the answer: 1 on YesNoCancel gives No, and 7 on
    // AbortRetryIgnore gives Abort. The printed line is "[title] text => answer", with a CR in the
    // text shown as a line feed.
    struct Box {
        const char *text, *title;
        MsgButtons buttons;
        int defaultButton;
        MsgResult answer;
        const char *printed;
    } boxes[] = {
        {"Soubor již existuje. Chcete jej přepsat ?", "Pozor ...", MsgButtons::YesNo, 0, MsgResult::No,
         "[Pozor ...] Soubor již existuje. Chcete jej přepsat ? => Ne\n"},
        {"Napětí : 900 [V]\rChcete pokračovat v měření ?", "Napětí", MsgButtons::YesNo, 0, MsgResult::Yes,
         "[Napětí] Napětí : 900 [V]\nChcete pokračovat v měření ? => Ano\n"},
        {"Bez pravidla", "Otázka", MsgButtons::YesNoCancel, 1, MsgResult::No, "[Otázka] Bez pravidla => Ne\n"},
        {"Bez pravidla", "Otázka", MsgButtons::AbortRetryIgnore, 7, MsgResult::Abort,
         "[Otázka] Bez pravidla => Přerušit\n"},
        {"Je otevřené víko, chcete přepsat ?", "Chyba", MsgButtons::Ok, 0, MsgResult::Ok,
         "[Chyba] Je otevřené víko, chcete přepsat ?\n"},   // one button: no question, nothing to answer
    };
    for (const Box &b : boxes) {
        SCOPED_TRACE(b.text);
        // Capturing per box lets each box's printed line be compared on its own.
        testing::internal::CaptureStderr();
        EXPECT_EQ(d.message(QString::fromUtf8(b.text), QString::fromUtf8(b.title), MsgIcon::Question, b.buttons,
                            b.defaultButton),
                  b.answer);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), b.printed);
    }

    // In an input box "misek => 3" returns 3. "Jméno => Ano" matches, but Ano is a button name, so
    // the box returns its default A.CSN and the printed line shows that value.
    testing::internal::CaptureStderr();
    EXPECT_EQ(d.inputBox(QString::fromUtf8("Počet misek"), QString::fromUtf8("Volba"), "16"), QStringLiteral("3"));
    EXPECT_EQ(d.inputBox(QString::fromUtf8("Zadej jméno souboru"), QString::fromUtf8("Jméno souboru"), "A.CSN"),
              QStringLiteral("A.CSN"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[Volba] Počet misek => 3\n[Jméno souboru] Zadej jméno souboru => A.CSN\n");

    // Zavřít as the answer to an input box closes it: the box returns nullopt and the line prints
    // Storno.
    AnsweredDialogs closing = dialogsWith("první => Zavřít\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(closing.inputBox(QString::fromUtf8("Zavřít znamená start od první misky"), QString::fromUtf8("Miska"), "4"),
              std::nullopt);
    // The chosen path answers only the next openFile. The following call returns an empty string
    // and prints Storno. openFile lines carry the title but no text.
    closing.chooseNextOpenFile("/data/A.CSN");
    EXPECT_EQ(closing.openFile(QString::fromUtf8("Načtení"), {}, {}, 1, {}), QStringLiteral("/data/A.CSN"));
    EXPECT_EQ(closing.openFile(QString::fromUtf8("Načtení"), {}, {}, 1, {}), QString()) << "chosen once";
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[Miska] Zavřít znamená start od první misky => Storno\n[Načtení] => /data/A.CSN\n[Načtení] => Storno\n");
}

TEST(AnsweredDialogs, AnswerFileLinesWithoutARuleAreRefused)
{
    // Each bad input is refused with an error that starts with "line ". The cases are a line
    // without an arrow, an empty fragment, and a later line without an arrow after a valid one.
    for (const char *bad : {"přepsat Ne\n", " => Ano\n", "ok => Ano\nsecond line without arrow\n"}) {
        QString error;
        EXPECT_FALSE(parseAnswerRules(QString::fromUtf8(bad), &error).has_value()) << bad;
        EXPECT_TRUE(error.startsWith("line ")) << error.toStdString();
    }
    QString error;
    // The split is at the last arrow, so the fragment keeps the earlier " => " and the answer
    // loses the trailing CR.
    const auto rules = parseAnswerRules("a => b => Ne\r\n", &error);
    ASSERT_TRUE(rules.has_value());
    ASSERT_EQ(rules->size(), 1u);
    EXPECT_EQ(rules->front().fragment, "a => b");
    EXPECT_EQ(rules->front().answer, "Ne");
}
