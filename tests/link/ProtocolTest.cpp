// Pure protocol functions: frames, texts, answer meanings, the status byte, the log line, the
// port settings text.
#include "Bytes.h"
#include "Numbers.h"
#include "Protocol.h"
#include "ScriptPort.h"
#include "PinnedSeparator.h"
#include <gtest/gtest.h>

using namespace orva;
using orva::test::B;

// Checks frame building against a table of command codes and parameters, then the word split and
// the answer length that each command expects.
TEST(Frames, CommandTable)
{
    // One expected frame per command code and parameter pair; an empty frame means the code
    // produces nothing to send.
    struct Row {
        int code, p1, p2;
        QByteArray frame;
    } rows[] = {
        {3, 2, 88, B({3, 2, 88})},        // 600 s
        {1, 4, 226, B({1, 4, 226})},      // 1250 V
        {5, 9, 9, B({5, 0, 0})},          // parameters ignored
        {55, 0, 0, B({5, 0, 0})},
        {6, 1, 1, B({6})},
        {7, 0, 0, B({7, 0, 0})},
        {8, 0, 0, B({112, 0, 0})},
        {9, 0, 7, B({113, 0, 0})},
        {9, 12, 0, B({113, 12, 0})},
        {10, 0, 0, B({126, 0, 0})},
        {12, 0, 0, B({126, 0, 0})},
        {15, 0, 0, B({124, 0, 0})},
        {21, 0, 0, B({120, 0, 0})},
        {22, 0, 0, B({123, 0, 0})},
        {23, 0, 0, QByteArray()},
        {24, 0, 0, QByteArray()},
    };
    // Codes without parameters still get the given values, so a frame that keeps or drops them
    // shows up here, as the rows for codes 5 and 9 do.
    for (const Row &r : rows)
        EXPECT_EQ(buildFrame(CommandCode(r.code), r.p1, r.p2), r.frame) << "code " << r.code;
    // 600 splits into a high byte and a low byte: 2 * 256 + 88 = 600. This is the same pair the
    // first table row sends.
    EXPECT_EQ(SplitWord(600), std::make_pair(uint8_t(2), uint8_t(88)));
    // For a 256-channel block, 2 leading bytes + 256 channels * 4 bytes + two 4-byte sums + 2 time
    // bytes = 1036.
    EXPECT_EQ(expectedAnswerLength(CommandCode(7), 256), 1036);
    // The same layout with 4096 channels gives 2 + 16384 + 8 + 2 = 16396.
    EXPECT_EQ(expectedAnswerLength(CommandCode(7), 4096), 16396);
    // A setting of 1024 channels expects the full 16396-byte block too, not one sized to 1024
    // channels.
    EXPECT_EQ(expectedAnswerLength(CommandCode(7), 1024), 16396);
    EXPECT_EQ(expectedAnswerLength(CommandCode(6), 256), 1);
    EXPECT_EQ(expectedAnswerLength(CommandCode(23), 256), 0);
}

TEST(Frames, StatusTexts)
{
    // Pins the decimal separator to a comma, so the voltage texts below read "1250,0" whatever the
    // machine's locale is.
    test::PinnedSeparator comma;
    AppState s;
    s.mainHvSet = 1250;
    s.guardHvSet = 800;
    s.measureTime = 600;
    // Codes 1 and 4 both format mainHvSet and differ only in the detector word. Code 2 formats
    // guardHvSet instead.
    EXPECT_EQ(*commandStatusText(CommandCode(1), 0, s), QStringLiteral("Nastavení VN na hlavním PROPOR. detektoru U=1250,0 [V]"));
    EXPECT_EQ(*commandStatusText(CommandCode(2), 0, s), QStringLiteral("Nastavení VN na ACO sondě U=800,0 [V]"));
    EXPECT_EQ(*commandStatusText(CommandCode(3), 0, s), QStringLiteral("Nastavení času měření t=600 [s]"));
    EXPECT_EQ(*commandStatusText(CommandCode(4), 0, s), QStringLiteral("Nastavení VN na hlavním SCINTI. detektoru U=1250,0 [V]"));
    // With code 9, a zero first parameter gives the unloading text. A non-zero value is printed as
    // the dish number.
    EXPECT_EQ(*commandStatusText(CommandCode(9), 0, s), QStringLiteral("Miska se ukládá na dopravník"));
    EXPECT_EQ(*commandStatusText(CommandCode(9), 7, s), QStringLiteral("Miska č.7 najíždí do měřící polohy"));
    EXPECT_EQ(*commandStatusText(CommandCode(22), 0, s), QStringLiteral("Posun dopravníku o jednu pozici"));
    // Code 23 has no status text at all, so the optional is empty rather than holding an empty
    // string.
    EXPECT_FALSE(commandStatusText(CommandCode(23), 0, s).has_value());
}

// Every row of the answer table: what an answer means at a given attempt.
TEST(Answers, InterpretationTable)
{
    struct Row {
        int code;
        QByteArray answer;
        int attempt, detector;
        Verdict verdict;
        // Null means the action must carry no status text. An empty string would instead require
        // an empty text.
        const char *status;   // nullptr: unchanged
        int runState;         // -1: unchanged
        int newDetector;      // -1: unchanged
        const char *box;
    } rows[] = {
        {1, B({1}), 1, 1, Verdict::Success, "VN nastaveno.", -1, -1, ""},
        {3, B({3}), 1, 1, Verdict::Success, "Čas nastaven.", -1, -1, ""},
        {1, B({2}), 4, 1, Verdict::Retry, nullptr, -1, -1, ""},
        {1, B({2}), 5, 1, Verdict::Failure, nullptr, -1, -1, ""},
        {4, B({4, 4}), 1, 1, Verdict::Retry, nullptr, -1, -1, ""},
        {5, B({5}), 1, 1, Verdict::WaitMeasurementEnd, "START - Přišla odpověď.", 1, -1, ""},
        {5, B({5, 3}), 1, 1, Verdict::Return, nullptr, 2, -1, "Byl odebrán detektor, měření bude ukončeno."},
        {55, B({5, 3}), 1, 1, Verdict::Return, nullptr, 2, -1, "Byl odebrán detektor, měření bude ukončeno."},
        {5, B({5, 1}), 3, 1, Verdict::Retry, nullptr, -1, -1, ""},
        {5, B({5, 1}), 4, 1, Verdict::Failure, nullptr, -1, -1, ""},
        {5, B({5, 2}), 1, 1, Verdict::Return, nullptr, 2, 2, "Byl změněn detektor, start musí být opakován."},
        {55, B({5, 2}), 1, 1, Verdict::Return, "Byl změněn detektor, start musí být opakován.", 2, 2, ""},
        {5, B({5, 4}), 1, 1, Verdict::Return,
         "Byl změněn detektor na polovodičový, start nebyl proveden z důvodu nevyčerpání komory.", 0, 0, ""},
        {5, B({5, 5}), 1, 1, Verdict::Return, nullptr, 2, -1, "Je otevřené víko, měření nebylo nastartováno!"},
        {5, B({5, 6}), 1, 2, Verdict::Return, nullptr, 2, -1, "Je otevřené víko, měření nebylo nastartováno!"},
        {55, B({5, 5}), 1, 1, Verdict::Return, "Je otevřené víko, měření nebylo nastartováno!", 2, -1, ""},
        {5, B({5, 9}), 3, 1, Verdict::WaitMeasurementEnd, nullptr, -1, -1, ""},
        {5, B({9}), 4, 1, Verdict::Failure, nullptr, -1, -1, ""},
        {7, QByteArray(1036, 0), 1, 1, Verdict::Success, nullptr, -1, -1, ""},
        {7, QByteArray(1000, 0), 4, 1, Verdict::Retry, nullptr, -1, -1, ""},
        {7, QByteArray(1000, 0), 5, 1, Verdict::Failure, nullptr, -1, -1, ""},
        {8, B({112}), 1, 1, Verdict::WaitStatusByte, "Přišla odpověď.", -1, -1, ""},
        // The acknowledgement with its status byte behind it, in one answer.
        {8, B({112, 0}), 1, 1, Verdict::WaitStatusByte, "Přišla odpověď.", -1, -1, ""},
        {8, B({113, 0}), 4, 1, Verdict::Retry, nullptr, -1, -1, ""},
        {8, B({112, 0, 0}), 4, 1, Verdict::Retry, nullptr, -1, -1, ""},
        {8, B({112, 0, 0}), 5, 1, Verdict::Failure, nullptr, -1, -1, ""},
        {9, B({113}), 1, 1, Verdict::WaitStatusByte, nullptr, -1, -1, ""},
        {9, B({113, 0x40}), 1, 1, Verdict::WaitStatusByte, nullptr, -1, -1, ""},
        {9, B({112}), 3, 1, Verdict::Retry, nullptr, -1, -1, ""},
        {9, B({112}), 4, 1, Verdict::Failure, nullptr, -1, -1, ""},
        {10, QByteArray(), 1, 1, Verdict::Success, nullptr, -1, -1, ""},
        {11, B({0, 0}), 1, 1, Verdict::Success, nullptr, -1, -1, ""},
        {12, QByteArray(), 5, 1, Verdict::Failure, nullptr, -1, -1, ""},
        {13, B({118}), 1, 1, Verdict::WaitFurtherByte, nullptr, -1, -1, ""},
        {13, B({118, 0}), 2, 1, Verdict::WaitFurtherByte, nullptr, -1, -1, ""},
        {13, B({118, 0, 0}), 2, 1, Verdict::Retry, nullptr, -1, -1, ""},
    };
    // Each row calls interpretAnswer once, with an attempt number and the current detector. It
    // then compares every field of the action against the row.
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << "code " << r.code << " answer " << r.answer.toHex().constData() << " attempt " << r.attempt);
        // Only the transfer (code 7) is judged against a full block length. Every other row
        // expects a 1-byte answer.
        const int expected = r.code == 7 ? 1036 : 1;
        const AnswerAction a = interpretAnswer(CommandCode(r.code), r.answer, r.attempt, r.detector, expected);
        EXPECT_EQ(int(a.verdict), int(r.verdict));
        if (r.status)
            EXPECT_EQ(a.statusText.value_or(QString()), QString::fromUtf8(r.status));
        else
            EXPECT_FALSE(a.statusText.has_value());
        // An unset runState or detector maps to -1, so a row can say "unchanged" and still be
        // compared with a plain integer.
        EXPECT_EQ(a.runState ? int(*a.runState) : -1, r.runState);
        EXPECT_EQ(a.detector.value_or(-1), r.newDetector);
        // The box text is always compared. An empty row string asserts that no box is asked for.
        EXPECT_EQ(a.boxText, QString::fromUtf8(r.box));
    }
}

namespace {

// A 256-channel block as the automaton sends it, byte by byte: byte 1 unused (0), byte 2 the
// detector, channel 1 holding 'channel1' counts (bytes 3..6: 0 0 0 channel1), the other channels,
// ImpVedl and ImpHlav empty, and 40 quarter seconds (10 s) in the last two bytes (0, 40).
QByteArray block256(int detector, int channel1 = 7)
{
    // Index 1035 is the last of 1036 bytes. Every byte not set below stays zero.
    QByteArray b(1036, 0);
    // Index 1 is the second byte, where the detector sits.
    b[1] = char(detector);
    // Index 5 is the sixth byte, the lowest byte of channel 1's four-byte count.
    b[5] = char(channel1);
    // 40 quarter seconds is 10 s, which matches the asked time of 10 in the cases that expect a
    // plausible block.
    b[1035] = 40;
    return b;
}

} // namespace

// What the "keep the last 1036 bytes" rule keeps from a longer answer must read as a block: stray
// bytes before it are dropped, stray bytes behind it shift it (its time or detector byte is then
// made of other bytes) and it is sent for again, as a short one is. An exact block is never doubted.
TEST(Answers, ABlockKeptFromALongerAnswerMustReadAsOne)
{
    const QByteArray ff4(4, char(0xFF));
    const struct {
        const char *what;
        QByteArray answer;
        // The asked time is what lets a shifted block be caught by its time field. With 0, that
        // check cannot reject the block.
        int asked;   // seconds the count was asked to run; 0: not known
        bool plausible;
    } cases[] = {
        {"exact, detector byte 9", [] { QByteArray b = block256(1); b[1] = 9; return b; }(), 10, true},
        {"four stray bytes before", ff4 + block256(1), 10, true},
        {"stray bytes before, a stopped count", QByteArray(2, 0x55) + block256(2), 60, true},
        // Kept: bytes 5..1036 and FF FF FF FF: the detector byte is channel 1's last byte (1, a
        // detector kind), but the time reads 65535 quarters.
        {"four stray bytes behind", block256(1, 1) + ff4, 10, false},
        // Kept: bytes 2..1036 and 00: detector byte 0 (channel 1's first byte), time 40 * 256 quarters.
        {"one zero byte behind", block256(1) + QByteArray(1, 0), 10, false},
        // Kept: bytes 5..1036 and 0 0 0 0: the detector byte is channel 1's last byte, 7.
        {"four zero bytes behind", block256(1) + QByteArray(4, 0), 10, false},
        // Only the time tells that block: without the time asked it is taken.
        {"behind, nothing known of the time", block256(1, 1) + ff4, 0, true},
    };
    // Each case is checked directly with plausibleBlock and then through interpretAnswer for the
    // transfer. The verdict must follow the plausibility.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(plausibleBlock(c.answer, 1036, c.asked), c.plausible);
        // On the first attempt a doubtful block is asked for again, not failed.
        const AnswerAction first = interpretAnswer(CommandCode::Transfer, c.answer, 1, 1, 1036, c.asked);
        EXPECT_EQ(int(first.verdict), int(c.plausible ? Verdict::Success : Verdict::Retry));
        if (!c.plausible) {
            // Attempt 5 turns the same doubtful block into a failure, the same limit the
            // short-answer rows in the table above hit.
            EXPECT_EQ(int(interpretAnswer(CommandCode::Transfer, c.answer, 5, 1, 1036, c.asked).verdict), int(Verdict::Failure));
        }
    }
}

TEST(Answers, FailureTexts)
{
    // The transfer and start codes have their own names. Any other code is named by its number, as
    // code 3 shows.
    EXPECT_EQ(failureText(CommandCode(7)), QStringLiteral("PC-ORVA (přenos)"));
    EXPECT_EQ(failureText(CommandCode(55)), QStringLiteral("PC-ORVA (start)"));
    EXPECT_EQ(failureText(CommandCode(3)), QStringLiteral("PC-ORVA (komunikace - příkaz č.:3)"));
}

// In the status byte, bit 7 adds only the "Chyba :" prefix. Bits 6 down to 0 map to E2 up to E8
// (bit n is E(8-n)) and are listed from the highest bit down, each followed by a comma.
TEST(MechanicsStatus, FaultTexts)
{
    struct Row {
        int byte;
        const char *bits, *text;
    } rows[] = {
        {0x00, "00000000", ""},
        {0x40, "01000000", "E2 miska neni v poloze,"},
        {0x50, "01010000", "E2 miska neni v poloze,E4 nedostatečný tlak vzduchu,"},
        {0x80, "10000000", "Chyba :"},
        {0xC0, "11000000", "Chyba :E2 miska neni v poloze,"},
        {0x05, "00000101", "E6 otáčení ramene přenašeče,E8 nastavování zásobníku do požadované polohy,"},
        {0x2A, "00101010", "E3 nelze nastavit zásobník na indexovou značku,E5 zavírání / otvírání čelistí,E7 pohyb šuplíku,"},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(mechanicsBits(uint8_t(r.byte)), QString::fromLatin1(r.bits));
        EXPECT_EQ(mechanicsFaultText(uint8_t(r.byte)), QString::fromUtf8(r.text));
    }
}

TEST(CommLog, LineAndShortening)
{
    const QDateTime when(QDate(2026, 3, 4), QTime(7, 8, 9));
    // A frame is logged as decimal bytes, each followed by a space, then one more space before the
    // time. The date prints month first (03-04), and the line ends with CR CR LF.
    EXPECT_EQ(commLogLine(LogDirection::ToAutomat, commLogBytes(B({3, 2, 88})), when),
              QStringLiteral("PC -> AUTOMAT :3 2 88  03-04-2026 07:08:09 \r\r\n"));
    // A text entry gets a single space before the time, because no trailing space from byte
    // formatting is added.
    EXPECT_EQ(commLogLine(LogDirection::FromAutomat, QStringLiteral("Nepřišla odpověď na příkaz č.:7"), when),
              QStringLiteral("AUTOMAT -> PC :Nepřišla odpověď na příkaz č.:7 03-04-2026 07:08:09 \r\r\n"));

    // 150 bytes valued 1..150 make the first and last kept values easy to read off the shortened
    // text.
    QByteArray b150;
    for (int i = 1; i <= 150; ++i)
        b150.append(char(i));
    const QString s = commLogBytes(b150);
    const QStringList halves = s.split(QStringLiteral(" ... "));
    ASSERT_EQ(halves.size(), 2);
    // The shortened form keeps the first 20 bytes (1..20) and the last 21 (130..150), joined by "
    // ... ".
    EXPECT_EQ(halves[0].split(u' ', Qt::SkipEmptyParts).size(), 20);
    EXPECT_EQ(halves[1].split(u' ', Qt::SkipEmptyParts).size(), 21);
    EXPECT_TRUE(halves[0].startsWith(QStringLiteral("1 2 3 ")));
    EXPECT_TRUE(halves[1].startsWith(QStringLiteral("130 ")));
    EXPECT_TRUE(s.endsWith(QStringLiteral("150 ")));
    // A 99-byte answer is still written out whole.
    EXPECT_FALSE(commLogBytes(QByteArray(99, 1)).contains(QStringLiteral("...")));

    // The log sits beside the data file, with the same base name and the extension replaced by
    // KOM.
    EXPECT_EQ(commLogPath(QStringLiteral("/h/BETA/12031015.BET"), QStringLiteral("/h")), QStringLiteral("/h/BETA/12031015.KOM"));
    // A name like ".BE" falls back to KOMAUTO.KOM in the directory given as the second argument.
    EXPECT_EQ(commLogPath(QStringLiteral(".BE"), QStringLiteral("/h")), QStringLiteral("/h/KOMAUTO.KOM"));
}

TEST(PortSettings, ParseAndDialogPreselection)
{
    // Settings read as speed, parity letter, data bits and stop bits. The parity letter is stored
    // in lower case.
    auto p = parsePortSettings(QStringLiteral("9600,O,8,1"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->baud, 9600);
    EXPECT_EQ(p->parity, u'o');
    EXPECT_EQ(p->stopBits, QStringLiteral("1"));
    // Stop bits are kept as text, so "1.5" survives unchanged.
    p = parsePortSettings(QStringLiteral("19200,n,8,1.5"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->stopBits, QStringLiteral("1.5"));
    // Rejected in turn are an empty text, three fields, an unknown parity, a non-numeric speed, 9
    // data bits and 3 stop bits.
    for (const char *bad : {"", "9600,O,8", "9600,X,8,1", "fast,o,8,1", "9600,o,9,1", "9600,o,8,3"})
        EXPECT_FALSE(parsePortSettings(QString::fromLatin1(bad))) << bad;

    using namespace portdialog;
    // The port number is passed straight through to the selection.
    Selection s = preselect(QStringLiteral("9600,O,8,1"), 2);
    EXPECT_EQ(s.speed, QStringLiteral("9600"));
    // Parity 'o' selects index 3 of the list, the odd entry.
    EXPECT_EQ(parityItems().value(s.parityIndex), QStringLiteral("Lichá"));
    EXPECT_EQ(s.dataBits, QStringLiteral("8"));
    EXPECT_EQ(s.stopBits, QStringLiteral("1"));
    EXPECT_EQ(s.port, 2);
    s = preselect(QStringLiteral("19200,n,8,1.5"), 0);
    EXPECT_EQ(s.speed, QStringLiteral("19200"));
    EXPECT_EQ(parityItems().value(s.parityIndex), QStringLiteral("Žádná"));
    EXPECT_EQ(s.dataBits, QStringLiteral("8"));
    EXPECT_EQ(s.stopBits, QStringLiteral("1.5"));
    s = preselect(QStringLiteral("x"), 0);   // too short: nothing chosen, nothing read out of range
    EXPECT_TRUE(s.speed.isEmpty());
    // Whatever case the parity letter comes in with, composing writes it in lower case.
    EXPECT_EQ(composeSettings(QStringLiteral("9600"), u'O', QStringLiteral("8"), QStringLiteral("1")),
              QStringLiteral("9600,o,8,1"));
    // The list speaks Czech; the letters stay those of the settings text.
    EXPECT_EQ(parityItems(), (QStringList{"Sudá", "Značka", "Žádná", "Lichá", "Mezera"}));
    // Letter order e, m, n, o, s matches the list order, so one index serves both the list and the
    // settings text.
    EXPECT_EQ(QString(parityLetter(0)) + parityLetter(1) + parityLetter(2) + parityLetter(3) + parityLetter(4), "emnos");
    // An index past the five entries gives a null character rather than a letter.
    EXPECT_TRUE(parityLetter(5).isNull());
    // The port list holds 17 entries and ends with Com16.
    EXPECT_EQ(portItems().size(), 17);
    EXPECT_EQ(portItems().last(), QStringLiteral("Com16"));
}

TEST(PortSettings, WaitsOnTheLineFollowItsSpeed)
{
    // Characters of 11 bits (start, 8 data, parity, stop), 10 without parity, 11 with 7 data bits
    // and 2 stop bits; unreadable settings count as 9600,O,8,1.
    struct Case { const char *settings; double gap; double tail; };
    // At 9600,O,8,1 the gap is 4 * 11 / 9600 ≈ 4.58 ms and the tail is 32 * 11 / 9600 ≈ 36.7 ms.
    const Case cases[] = {{"9600,O,8,1", 4 * 11 / 9600.0, 32 * 11 / 9600.0},
                          {"115200,n,8,1", 4 * 10 / 115200.0, BlockTailQuietFloor},
                          {"1200,e,7,2", 4 * 11 / 1200.0, 32 * 11 / 1200.0},
                          {"rubbish", 4 * 11 / 9600.0, 32 * 11 / 9600.0}};
    for (const Case &c : cases) {
        // The expected values are computed the same way the settings are, so an exact double
        // comparison holds.
        EXPECT_DOUBLE_EQ(secondByteGap(QString::fromLatin1(c.settings)), c.gap) << c.settings;
        EXPECT_DOUBLE_EQ(blockTailQuiet(QString::fromLatin1(c.settings)), c.tail) << c.settings;
    }
}
