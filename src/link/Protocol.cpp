/*
 * Holds the automaton's protocol apart from any port. It builds each command's frame, the status
 * text shown while it runs, the answer length to wait for and the verdict on an answer, and it
 * decodes the end-of-count byte and the mechanics status byte. Frame bytes come either from the
 * command code itself (the value commands) or from the FixedCommands table; commandByte,
 * hasOwnFrame and expectedAnswerLength all derive from buildFrame, so a command added there is
 * known to all of them. The file also formats the communication log, times characters from the
 * settings text, and gives the port dialog its lists and the conversion between its choices and
 * that text.
 */
#include "Protocol.h"
#include "Numbers.h"
#include <QDir>
#include <algorithm>

namespace orva {
namespace {

struct CommandRow {
    CommandCode code;
    uint8_t frameByte;   // first byte of the frame
    const char *text;    // fixed status text (UTF-8); nullptr when built from values
};

// Mechanics and service commands with a fixed three-byte frame [byte, 0, 0].
constexpr CommandRow FixedCommands[] = {
    {CommandCode::Transfer, 7, "Přenos dat z automatu do PC"},
    {CommandCode::InitMechanics, InitFrameByte, "Inicializace mechaniky"},
    {CommandCode::MechanicsState, 126, "Stav mechaniky"},
    {CommandCode::ServiceModeOn, 125, "Zapnutí servisního módu"},
    {CommandCode::ServiceModeOff, 126, "Vypnutí servisního módu"},
    {CommandCode::DrawerOut, 118, "Šuple vysunout"},
    {CommandCode::DrawerIn, 119, "Šuple zasunout"},
    {CommandCode::Carousel, 124, "Kolotoč"},
    {CommandCode::CarrierUp, 114, "Přenašeč nahoru"},
    {CommandCode::CarrierDown, 115, "Přenašeč dolů"},
    {CommandCode::CarrierToMagazine, 116, "Přenašeč k zásobníku"},
    {CommandCode::CarrierToProbe, 117, "Přenašeč k sondě"},
    {CommandCode::JawsOpen, 121, "Čelisti otevřít"},
    {CommandCode::JawsClose, 120, "Čelisti sevřít"},
    {CommandCode::ConveyorStep, 123, "Posun dopravníku o jednu pozici"},
};

// Linear search in which the first row with the code wins. Codes are unique in the table, but a
// frame byte may be shared: MechanicsState and ServiceModeOff both start with 126.
const CommandRow *fixedRow(CommandCode code)
{
    for (const CommandRow &r : FixedCommands)
        if (r.code == code)
            return &r;
    return nullptr;
}

// Each value is cut to its low 8 bits, so 300 goes out as 44.
QByteArray three(int a, int b, int c)
{
    QByteArray f;
    f.append(char(uint8_t(a)));
    f.append(char(uint8_t(b)));
    f.append(char(uint8_t(c)));
    return f;
}

QString volts(int v) { return formatNumber(v, QStringLiteral("###0.0")); }

// True only for an answer of exactly one byte equal to value; a longer answer that starts with it
// does not match.
bool isByte(const QByteArray &a, int value) { return a.size() == 1 && uint8_t(a[0]) == value; }

// The caller passes whether the attempts are used up; otherwise the verdict is to send the command
// again.
AnswerAction retryOrFail(bool fail)
{
    AnswerAction a;
    a.verdict = fail ? Verdict::Failure : Verdict::Retry;
    return a;
}

} // namespace

// A code gets a frame only through buildFrame's switch or the fixed table; the chamber commands
// have neither.
bool hasOwnFrame(CommandCode code)
{
    return buildFrame(code, 0, 0).size() > 0;
}

QByteArray buildFrame(CommandCode code, int p1, int p2)
{
    switch (code) {
    case CommandCode::MainHvProportional:
    case CommandCode::GuardHv:
    case CommandCode::MeasureTime:
    // The value commands send their own code as the first byte, followed by the two parameters as
    // bytes.
    case CommandCode::MainHvScintillation: return three(int(code), p1, p2);
    case CommandCode::Start:
    // Both starts send the same frame; they differ only in how interpretAnswer shows the outcome.
    case CommandCode::StartQuiet: return three(StartAcknowledge, 0, 0);
    case CommandCode::Stop: return QByteArray(1, char(StopByte));
    // The second byte is p1, the third is always zero.
    case CommandCode::MovePlanchet: return three(MoveFrameByte, p1, 0);
    default:
        if (const CommandRow *r = fixedRow(code))
            return three(r->frameByte, 0, 0);
        return {};
    }
}

std::optional<QString> commandStatusText(CommandCode code, int p1, const AppState &s)
{
    // The value texts read mainHvSet, guardHvSet and measureTime from AppState rather than p1, so
    // those must be set before the text is built. Only MovePlanchet uses p1, and p1 of 0 or less
    // reads as putting the planchet back on the conveyor.
    switch (code) {
    case CommandCode::MainHvProportional: return QStringLiteral("Nastavení VN na hlavním PROPOR. detektoru U=") + volts(s.mainHvSet) + QStringLiteral(" [V]");
    case CommandCode::GuardHv: return QStringLiteral("Nastavení VN na ACO sondě U=") + volts(s.guardHvSet) + QStringLiteral(" [V]");
    case CommandCode::MeasureTime: return QStringLiteral("Nastavení času měření t=") + formatNumber(s.measureTime, QStringLiteral("######")) + QStringLiteral(" [s]");
    case CommandCode::MainHvScintillation: return QStringLiteral("Nastavení VN na hlavním SCINTI. detektoru U=") + volts(s.mainHvSet) + QStringLiteral(" [V]");
    case CommandCode::Start:
    case CommandCode::StartQuiet: return QStringLiteral("Start měření");
    case CommandCode::Stop: return QStringLiteral("Stop měření");
    case CommandCode::MovePlanchet:
        if (p1 > 0)
            return QStringLiteral("Miska č.") + formatNumber(p1, QStringLiteral("#0")) + QStringLiteral(" najíždí do měřící polohy");
        return QStringLiteral("Miska se ukládá na dopravník");
    default:
        if (const CommandRow *r = fixedRow(code))
            return QString::fromUtf8(r->text);
        return std::nullopt;
    }
}

// Only exactly 256 channels take the short block; any other count, 0 included, takes the 1024 one.
int dataBlockLength(int adcChannels) { return adcChannels == 256 ? Block256Length : Block1024Length; }

int expectedAnswerLength(CommandCode code, int adcChannels)
{
    // Transfer waits for a whole data block, every other framed command for one byte, and a
    // frameless one for none.
    if (code == CommandCode::Transfer)
        return dataBlockLength(adcChannels);
    return hasOwnFrame(code) ? 1 : 0;
}

bool answerMayHaveSecondByte(CommandCode code)
{
    // The commands whose answer may come with a second byte: the starts (a refusal reason) and the
    // mechanics and service steps (a status byte).
    return isStart(code) || code == CommandCode::InitMechanics || code == CommandCode::MovePlanchet
        || isServiceStep(code);
}

bool setsValue(CommandCode code)
{
    switch (code) {
    case CommandCode::MainHvProportional:
    case CommandCode::GuardHv:
    case CommandCode::MeasureTime:
    case CommandCode::MainHvScintillation: return true;
    default: return false;
    }
}

bool isStart(CommandCode code) { return code == CommandCode::Start || code == CommandCode::StartQuiet; }

bool isServiceStep(CommandCode code)
{
    // Relies on the service steps being contiguous in CommandCode, from DrawerOut to ConveyorStep.
    return int(code) >= int(CommandCode::DrawerOut) && int(code) <= int(CommandCode::ConveyorStep);
}

uint8_t commandByte(CommandCode code)
{
    const QByteArray frame = buildFrame(code, 0, 0);
    // 0 for a code with no frame; for a value command this is the code's own value.
    return frame.isEmpty() ? 0 : uint8_t(frame[0]);
}

namespace {

// Seconds one character takes on the line: start, data, parity and stop bits.
double characterTime(const QString &portSettings)
{
    // Unreadable settings fall back to a default-built PortParams. Only parity n adds no bit. For
    // 9600,o,8,1: 1 start + 8 data + 1 parity + 1 stop = 11 bits, and 11 / 9600 is about 1.15 ms
    // per character.
    const PortParams p = parsePortSettings(portSettings).value_or(PortParams{});
    const double bits = 1 + p.dataBits + (p.parity == u'n' ? 0 : 1) + p.stopBits.toDouble();
    return bits / p.baud;
}

} // namespace

double secondByteGap(const QString &portSettings)
{
    return SecondByteGapCharacters * characterTime(portSettings);
}

double blockTailQuiet(const QString &portSettings)
{
    // Never shorter than the floor, however fast the line.
    return std::max(BlockTailQuietFloor, BlockTailQuietCharacters * characterTime(portSettings));
}

bool plausibleBlock(const QByteArray &answer, int expectedLength, int askedSeconds)
{
    // Only an answer longer than the block is checked here; an exact or short one passes and is
    // judged by its length.
    if (answer.size() <= expectedLength || expectedLength < 2)
        return true;
    // The last expectedLength bytes are taken as the block, with the bytes before them left over.
    const QByteArray kept = answer.right(expectedLength);
    // The block's second byte must not exceed DetectorProportional.
    if (uint8_t(kept[1]) > DetectorProportional)
        return false;
    // The last two bytes, high byte first, may be at most four per asked second plus four more:
    // 100 s asked allows up to 404. An askedSeconds of 0 or less skips this test.
    const int quarters = uint8_t(kept[expectedLength - 2]) * 256 + uint8_t(kept[expectedLength - 1]);
    return askedSeconds <= 0 || quarters <= 4 * (askedSeconds + 1);
}

AnswerAction interpretAnswer(CommandCode code, const QByteArray &answer, int attempt, int detector, int expectedLength,
                             int askedSeconds)
{
    AnswerAction a;
    const int n = int(answer.size());
    // A value command is confirmed only by its own code echoed as a single byte; a wrong answer
    // once attempt exceeds 4 fails.
    if (setsValue(code)) {
        if (!isByte(answer, commandByte(code)))
            return retryOrFail(attempt > 4);
        a.linkUp = true;
        a.statusText = code == CommandCode::MeasureTime ? QStringLiteral("Čas nastaven.") : QStringLiteral("VN nastaveno.");
        return a;
    }
    if (isStart(code)) {
        // Start shows the lid and changed-detector outcomes in boxes, while StartQuiet puts the
        // same texts in the status line; the removed detector is boxed for both.
        const bool boxes = code == CommandCode::Start;
        if (isByte(answer, StartAcknowledge)) {
            a.verdict = Verdict::WaitMeasurementEnd;
            a.statusText = QStringLiteral("START - Přišla odpověď.");
            a.linkUp = true;
            a.runState = RunState::Measuring;
            return a;
        }
        // [5, reason]: the automaton did not start the count.
        if (n == 2 && uint8_t(answer[0]) == StartAcknowledge) {
            const int reason = uint8_t(answer[1]);
            a.verdict = Verdict::Return;
            a.linkUp = true;
            a.closePort = true;
            if (reason == StartDetectorRemoved) {
                a.boxText = QStringLiteral("Byl odebrán detektor, měření bude ukončeno.");
                a.boxTitle = QStringLiteral("Chyba!");
                a.runState = RunState::Stopped;
                return a;
            }
            const bool namesDetector = reason <= StartLastDetectorKind;
            // The automaton names the detector already known, so the start is sent again; once
            // attempt exceeds 3 it fails.
            if (namesDetector && reason == detector)
                return retryOrFail(attempt > 3);
            if (namesDetector) {
                const QString text = QStringLiteral("Byl změněn detektor, start musí být opakován.");
                if (boxes) {
                    a.closeSplash = true;
                    a.boxText = text;
                    a.boxTitle = QStringLiteral("Pozor!");
                } else {
                    a.statusText = text;
                }
                a.runState = RunState::Stopped;
                a.detector = int16_t(reason);
                return a;
            }
            if (reason == StartChamberNotEvacuated) {
                a.detector = DetectorNone;
                a.statusText = QStringLiteral("Byl změněn detektor na polovodičový, start nebyl proveden z důvodu nevyčerpání komory.");
                a.runState = RunState::Idle;
                return a;
            }
            // The lid code is offset from the current detector's value, so it only matches for
            // that detector.
            if (reason == detector + StartLidOpenOffset) {
                const QString text = QStringLiteral("Je otevřené víko, měření nebylo nastartováno!");
                if (boxes) {
                    a.boxText = text;
                    a.boxTitle = QStringLiteral("Pozor...");
                } else {
                    a.statusText = text;
                }
                a.runState = RunState::Stopped;
                return a;
            }
        }
        // Any other answer, none included, fails after the fourth attempt; before that the verdict
        // is WaitMeasurementEnd with quietWait set.
        if (attempt > 3)
            return retryOrFail(true);
        AnswerAction w;
        w.verdict = Verdict::WaitMeasurementEnd;
        w.quietWait = true;
        return w;
    }
    if (code == CommandCode::Transfer) {
        // A block that does not read as one is sent for again, as a short one is.
        if (n < expectedLength || !plausibleBlock(answer, expectedLength, askedSeconds)) {
            AnswerAction r = retryOrFail(attempt > 4);
            // The progress is hidden only when the block is asked for again.
            r.hideProgress = r.verdict == Verdict::Retry;
            return r;
        }
        a.hideProgress = true;
        a.linkUp = true;
        return a;
    }
    const bool mechanics = code == CommandCode::InitMechanics || code == CommandCode::MovePlanchet;
    // A mechanics acknowledgement with its status byte already behind it (the service steps
    // acknowledge with any byte).
    const bool ackWithStatus = n == 2 && (mechanics || isServiceStep(code))
        && (isServiceStep(code) || uint8_t(answer[0]) == commandByte(code));
    if (code == CommandCode::InitMechanics) {
        if (!isByte(answer, commandByte(code)) && !ackWithStatus)
            return retryOrFail(attempt >= 5);
        a.verdict = Verdict::WaitStatusByte;
        a.linkUp = true;
        a.statusText = QStringLiteral("Přišla odpověď.");
        return a;
    }
    if (code == CommandCode::MovePlanchet) {
        if (!isByte(answer, commandByte(code)) && !ackWithStatus)
            return retryOrFail(attempt > 3);
        a.verdict = Verdict::WaitStatusByte;
        return a;
    }
    if (code == CommandCode::ServiceModeOn || code == CommandCode::ServiceModeOff) {
        // Any answer at all, whatever its bytes, confirms the service mode.
        if (n < 1)
            return retryOrFail(attempt > 4);
        a.linkUp = true;
        return a;
    }
    if (isServiceStep(code)) {
        // A single byte of any value, or a two-byte acknowledgement, is accepted; the verdict then
        // asks for a further byte.
        if (n != 1 && !ackWithStatus)
            return retryOrFail(attempt > 4);
        a.linkUp = true;
        a.verdict = Verdict::WaitFurtherByte;
        return a;
    }
    if (code == CommandCode::ChamberEvacuate || code == CommandCode::ChamberFill) {
        // Sent; the automaton does not confirm it (what it may send is in the answer).
        a.statusText = (code == CommandCode::ChamberEvacuate ? QStringLiteral("Vyčerpání komory")
                                                             : QStringLiteral("Napuštění komory"))
            + QStringLiteral(": požadavek odeslán, automat jej nepotvrzuje.");
        return a;
    }
    return a;   // the state question and anything else: the caller reads the answer
}

QString failureText(CommandCode code)
{
    if (code == CommandCode::Transfer)
        return QStringLiteral("PC-ORVA (přenos)");
    if (code == CommandCode::Start || code == CommandCode::StartQuiet)
        return QStringLiteral("PC-ORVA (start)");
    // Other commands name their code number: a code of value 4 gives PC-ORVA (komunikace - příkaz
    // č.:4).
    return QStringLiteral("PC-ORVA (komunikace - příkaz č.:") + QString::number(int(code)) + u')';
}

EndOfMeasurement interpretMeasurementEnd(const QByteArray &answer)
{
    EndOfMeasurement e;
    // Only a single byte is read as the end of a count; any other answer leaves the result as
    // default-built.
    if (answer.size() != 1)
        return e;
    const int b = uint8_t(answer[0]);
    // CountEnded ends the run as Idle. CountBrokenOff and any unknown byte both stop it with a
    // box, but only CountBrokenOff sets stopIfMeasuring.
    if (b == CountEnded) {
        e.statusText = QStringLiteral("Měření bylo úspěšně ukončeno...");
        e.runState = RunState::Idle;
    } else if (b == CountBrokenOff) {
        e.boxText = QStringLiteral("Měření bylo přerušeno ...,");
        e.boxTitle = QStringLiteral("Pozor...");
        e.stopIfMeasuring = true;
        e.runState = RunState::Stopped;
    } else {
        e.boxText = QStringLiteral("Měření bylo přerušeno, neznámý stav automatu !");
        e.boxTitle = QStringLiteral("Pozor...");
        e.runState = RunState::Stopped;
    }
    return e;
}

QString mechanicsBits(uint8_t status)
{
    // Always two upper-case hex digits go to HexToBits: 5 gives 05 and 200 gives C8.
    QString hex = QString::number(status, 16).toUpper();
    if (hex.size() < 2)
        hex.prepend(u'0');
    return HexToBits(hex);
}

QString mechanicsFaultText(uint8_t status)
{
    static const char *const descriptions[] = {
        nullptr,
        " miska neni v poloze",
        " nelze nastavit zásobník na indexovou značku",
        " nedostatečný tlak vzduchu",
        " zavírání / otvírání čelistí",
        " otáčení ramene přenašeče",
        " pohyb šuplíku",
        " nastavování zásobníku do požadované polohy",
    };
    const QString bits = mechanicsBits(status);
    QString text;
    // Positions 1..8 run over the bit text from HexToBits. Position 1 only adds the heading, and
    // 2..8 each add E, the position and its description, followed by a comma. With positions 1 and
    // 4 set the text is "Chyba :E4 nedostatečný tlak vzduchu,"; with no position set it is empty.
    for (int pos = 1; pos <= 8; ++pos) {
        if (bits[pos - 1] != u'1')
            continue;
        if (pos == 1)
            text += QStringLiteral("Chyba") + QStringLiteral(" :");
        else
            text += u'E' + QString::number(pos) + QString::fromUtf8(descriptions[pos - 1]) + u',';
    }
    return text;
}

QString commLogBytes(const QByteArray &bytes)
{
    auto numbers = [&](qsizetype from, qsizetype to) {
        QString s;
        for (qsizetype i = from; i < to; ++i)
            s += QString::number(uint8_t(bytes[i])) + u' ';
        return s;
    };
    const qsizetype n = bytes.size();
    // Under 100 bytes every value is listed; a longer answer, such as a data block, shows only its
    // first 20 and last 21 values.
    if (n < 100)
        return numbers(0, n);
    // first 20, then positions length-20 .. length (1-based)
    return numbers(0, 20) + QStringLiteral(" ... ") + numbers(n - 21, n);
}

QString commLogLine(LogDirection dir, const QString &body, const QDateTime &when)
{
    const QString prefix = dir == LogDirection::ToAutomat ? QStringLiteral("PC -> AUTOMAT :") : QStringLiteral("AUTOMAT -> PC :");
    // The date is month first, and each line ends with a space, an extra carriage return and then
    // CR LF.
    return prefix + body + u' ' + when.toString(QStringLiteral("MM-dd-yyyy")) + u' '
        + when.toString(QStringLiteral("hh:mm:ss")) + u' ' + u'\r' + QStringLiteral("\r\n");
}

std::optional<PortParams> parsePortSettings(const QString &text)
{
    // Accepts text such as 9600,O,8,1, with the parity letter in either case and spaces around
    // parts. It rejects a missing or extra part, a speed of 0 or below, an unknown parity letter,
    // data bits outside 4..8, and stop bits other than 1, 1.5 or 2.
    const QStringList parts = text.trimmed().split(u',');
    if (parts.size() != 4)
        return std::nullopt;
    PortParams p;
    bool ok = false;
    p.baud = parts[0].trimmed().toInt(&ok);
    if (!ok || p.baud <= 0)
        return std::nullopt;
    const QString par = parts[1].trimmed().toLower();
    if (par.size() != 1 || !QStringLiteral("emnos").contains(par[0]))
        return std::nullopt;
    p.parity = par[0];
    p.dataBits = parts[2].trimmed().toInt(&ok);
    if (!ok || p.dataBits < 4 || p.dataBits > 8)
        return std::nullopt;
    p.stopBits = parts[3].trimmed();
    if (p.stopBits != QLatin1String("1") && p.stopBits != QLatin1String("1.5") && p.stopBits != QLatin1String("2"))
        return std::nullopt;
    return p;
}

namespace portdialog {

QStringList portItems()
{
    // The index is the port number: 0 is Com OFF, and 1..16 are Com1..Com16.
    QStringList l{QStringLiteral("Com OFF")};
    for (int i = 1; i <= 16; ++i)
        l << QStringLiteral("Com") + QString::number(i);
    return l;
}

QStringList speedItems()
{
    return {"110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "28800", "38400",
            "56000", "57600", "115200", "128000", "256000"};
}

QStringList dataBitItems() { return {"4", "5", "6", "7", "8"}; }
namespace {
// Same order as parityItems: even, mark, none, odd, space.
const QString kParityLetters = QStringLiteral("emnos");
}

QStringList parityItems()
{
    return {QStringLiteral("Sudá"), QStringLiteral("Značka"), QStringLiteral("Žádná"), QStringLiteral("Lichá"),
            QStringLiteral("Mezera")};
}

// An index outside the list gives a null QChar.
QChar parityLetter(int index) { return index >= 0 && index < kParityLetters.size() ? kParityLetters[index] : QChar(); }

// Case is ignored, and a letter not in the list gives -1.
int parityIndexOf(QChar letter) { return int(kParityLetters.indexOf(letter.toLower())); }
QStringList stopBitItems() { return {"1", "1.5", "2"}; }

// Reads fixed positions counted from the end, assuming a one-character parity and data bits field.
// For 9600,O,8,1 (length 10, k 0) the speed is the first 4 characters, O at position 5 gives
// parity index 3, 8 at position 7 gives the data bits, and the last character gives the stop bits.
// A 1.5 stop bits field makes k 2 and moves every position by two.
Selection preselect(const QString &s, int portNumber)
{
    Selection sel;
    sel.port = portNumber;
    const int k = s.contains(u'.') ? 2 : 0;
    const int len = int(s.size());
    const int speedLen = len - k - 6;
    if (speedLen > 0)
        sel.speed = s.left(speedLen);
    const int parityAt = len - k - 5;   // 0-based
    if (parityAt >= 0 && parityAt < len) {
        sel.parityIndex = parityIndexOf(s[parityAt]);
    }
    const int dataAt = len - k - 3;
    if (dataAt >= 0 && dataAt < len)
        sel.dataBits = s.mid(dataAt, 1);
    if (len >= k + 1)
        sel.stopBits = s.right(k + 1);
    return sel;
}

QString composeSettings(const QString &speed, QChar parityLetter, const QString &dataBits, const QString &stopBits)
{
    // The parity letter goes out in lower case: 9600, O, 8, 1 gives 9600,o,8,1, which
    // parsePortSettings accepts.
    return speed + u',' + parityLetter.toLower() + u',' + dataBits + u',' + stopBits;
}

} // namespace portdialog

} // namespace orva
