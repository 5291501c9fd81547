/*
 * Turns the simulator's scenario text into a Scenario, checking each value as it goes and stopping
 * at the first bad line with a message that names its 1-based line number. Small helpers read
 * numbers, bytes and "A-B:RATE@curve" channel groups, and each returns nullopt on bad input. Fault
 * lines go through Fault::parse, which first strips the trailing "skip K" and "xN" modifiers and
 * then reads the arguments that fault kind takes; Fault::text writes them back in the same order,
 * so a parsed fault can be printed and read again. The file also holds the line timing arithmetic,
 * the plateau curve and the lookups of positions and curves.
 */
#include "Scenario.h"
#include "Files.h"
#include <QRegularExpression>
#include <cmath>

namespace orva::sim {

namespace {

// A "0x" or "0X" prefix means hexadecimal, so "0x10" gives 16; anything else must be a whole
// decimal number, and a failed conversion gives nullopt.
std::optional<long> toInt(const QString &s)
{
    bool ok = false;
    long v = s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? s.mid(2).toLong(&ok, 16)
                                                                     : s.toLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<double> toReal(const QString &s)
{
    bool ok = false;
    double v = s.toDouble(&ok);
    // Infinity and NaN are refused, so later range checks such as "< 0" always compare real
    // numbers.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<uint8_t> toByte(const QString &s)
{
    auto v = toInt(s);
    // Only 0..255 inclusive passes, in decimal or hex.
    if (!v || *v < 0 || *v > 255)
        return std::nullopt;
    return uint8_t(*v);
}

// Writes the message only when the caller passed an error pointer, and always returns false.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// "A-B:RATE" or "A-B:RATE@curve" (a single channel "A:RATE" too).
std::optional<Group> parseGroup(const QString &token)
{
    // Captures the first channel, an optional last channel, the rate and an optional curve name;
    // the rate pattern lets through text like "1e+-", which toReal then rejects.
    static const QRegularExpression re(QStringLiteral("^(\\d+)(?:-(\\d+))?:([0-9.eE+-]+)(?:@(\\w+))?$"));
    auto m = re.match(token);
    if (!m.hasMatch())
        return std::nullopt;
    Group g;
    g.first = m.captured(1).toInt();
    // A single channel such as "5:2" gives first = last = 5 at rate 2.
    g.last = m.captured(2).isEmpty() ? g.first : m.captured(2).toInt();
    auto rate = toReal(m.captured(3));
    // Refuses a negative rate, channel 0 and reversed ranges; the channel count of the scenario is
    // not checked here.
    if (!rate || *rate < 0 || g.first < 1 || g.last < g.first)
        return std::nullopt;
    g.rate = *rate;
    // Without an "@name" part the group keeps the curve it was initialised with, "main".
    if (!m.captured(4).isEmpty())
        g.curve = m.captured(4);
    return g;
}

const std::vector<std::pair<FaultKind, QString>> &faultNames()
{
    // kindFromName and name both read this one table with a linear search, so a kind and its name
    // round-trip only while each name is unique.
    static const std::vector<std::pair<FaultKind, QString>> names{
        {FaultKind::Silent, QStringLiteral("silent")},
        {FaultKind::Answer, QStringLiteral("answer")},
        {FaultKind::WrongEcho, QStringLiteral("wrong-echo")},
        {FaultKind::LidOpen, QStringLiteral("lid-open")},
        {FaultKind::DetectorRemoved, QStringLiteral("detector-removed")},
        {FaultKind::DetectorChanged, QStringLiteral("detector-changed")},
        {FaultKind::ChamberNotReady, QStringLiteral("chamber-not-ready")},
        {FaultKind::Mechanics, QStringLiteral("mechanics")},
        {FaultKind::NoStatus, QStringLiteral("no-status")},
        {FaultKind::BlockStall, QStringLiteral("block-stall")},
        {FaultKind::BlockShort, QStringLiteral("block-short")},
        {FaultKind::Stray, QStringLiteral("stray")},
        {FaultKind::EndByte, QStringLiteral("end")},
        {FaultKind::NoEnd, QStringLiteral("no-end")},
        {FaultKind::NoStopAnswer, QStringLiteral("no-stop-answer")},
        {FaultKind::Split, QStringLiteral("split")},
        {FaultKind::Joined, QStringLiteral("joined")},
        {FaultKind::Delay, QStringLiteral("delay")},
        {FaultKind::BlockLong, QStringLiteral("block-long")},
        {FaultKind::BlockEndless, QStringLiteral("block-endless")},
        {FaultKind::Vanish, QStringLiteral("vanish")},
        {FaultKind::Reset, QStringLiteral("reset")},
    };
    return names;
}

} // namespace

bool isMechanicsCommand(int code)
{
    // Initialise, move, and the single steps: each answers its own byte, then the status byte.
    return code == 112 || code == 113 || (code >= 114 && code <= 124 && code != 122);
}

std::optional<LineSettings> LineSettings::parse(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char(','));
    // Exactly four comma-separated fields are needed, and spaces around each field are trimmed.
    if (parts.size() != 4)
        return std::nullopt;
    LineSettings s;
    bool ok = false;
    s.baud = parts[0].trimmed().toInt(&ok);
    if (!ok || s.baud <= 0)
        return std::nullopt;
    const QString p = parts[1].trimmed().toUpper();
    // The length check matters because contains() would also accept a substring such as "EM";
    // lower-case letters were upper-cased above.
    if (p.size() != 1 || !QStringLiteral("EMNOS").contains(p))
        return std::nullopt;
    s.parity = char(p[0].toLatin1());
    s.dataBits = parts[2].trimmed().toInt(&ok);
    if (!ok || s.dataBits < 4 || s.dataBits > 8)
        return std::nullopt;
    const QString stop = parts[3].trimmed();
    // Stop bits must be written exactly; "1.0" or "2.0" is refused.
    if (stop == QLatin1String("1"))
        s.stopBits = 1;
    else if (stop == QLatin1String("1.5"))
        s.stopBits = 1.5;
    else if (stop == QLatin1String("2"))
        s.stopBits = 2;
    else
        return std::nullopt;
    return s;
}

QString LineSettings::text() const
{
    // With QString::arg's default formatting, the defaults print as "9600,O,8,1", which parse
    // reads back.
    return QStringLiteral("%1,%2,%3,%4").arg(baud).arg(QLatin1Char(parity)).arg(dataBits).arg(stopBits);
}

double LineSettings::bitsPerByte() const
{
    // For 9600,O,8,1 this is 1 + 8 + 1 + 1 = 11 bits, so secondsPerByte is 11 / 9600, about 1.15
    // ms.
    return 1 + dataBits + (parity == 'N' ? 0 : 1) + stopBits;
}

double Curve::factor(double volts) const
{
    if (volts <= 0)
        return 0;
    // A width of zero or less falls back to 1, so the exponent below never divides by zero.
    const double w = width > 0 ? width : 1;
    const double rise = 1.0 / (1.0 + std::exp(-(volts - mid) / w));
    const double knee = mid + 3 * w;
    const double past = volts > knee ? volts - knee : 0;
    // With mid 700, width 20 and slope 3 the knee is at 760 V: 700 V gives 0.5, and 860 V gives
    // about 0.9997 × (1 + 0.03 × 100 / 100), about 1.03.
    return rise * (1.0 + slope / 100.0 * past / 100.0);
}

std::optional<FaultKind> Fault::kindFromName(const QString &name)
{
    // The match is exact and case-sensitive, and an unknown name gives nullopt.
    for (const auto &[kind, n] : faultNames())
        if (n == name)
            return kind;
    return std::nullopt;
}

QString Fault::name(FaultKind kind)
{
    for (const auto &[k, n] : faultNames())
        if (k == kind)
            return n;
    // A kind missing from the table gives an empty name.
    return {};
}

std::optional<Fault> Fault::parse(const QString &text, QString *error)
{
    // Runs of whitespace count as one separator, so extra spaces never make empty tokens.
    QStringList tokens = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (tokens.isEmpty()) {
        fail(error, QStringLiteral("empty fault"));
        return std::nullopt;
    }
    auto kind = kindFromName(tokens.takeFirst());
    if (!kind) {
        fail(error, QStringLiteral("unknown fault: ") + text);
        return std::nullopt;
    }
    Fault f;
    f.kind = *kind;
    // "xN" is recognised only as the very last token, and "x0" is accepted, which gives remaining
    // 0.
    static const QRegularExpression times(QStringLiteral("^x(\\d+)$"));
    if (!tokens.isEmpty()) {
        auto m = times.match(tokens.last());
        if (m.hasMatch()) {
            f.remaining = m.captured(1).toInt();
            tokens.removeLast();
        }
    }
    auto bad = [&]() -> std::optional<Fault> {
        fail(error, QStringLiteral("bad arguments: ") + text);
        return std::nullopt;
    };
    // "skip K" is taken only from just before the end once "xN" is gone, so "mechanics 0x50 skip 2
    // x1" leaves the single token "0x50" for the kind's own arguments.
    if (tokens.size() >= 2 && tokens[tokens.size() - 2] == QLatin1String("skip")) {
        auto k = toInt(tokens.last());
        if (!k || *k < 0)
            return bad();
        f.skip = int(*k);
        tokens.resize(tokens.size() - 2);
    }
    // Appends one byte per token from 'start' on and fails at the first token that is not a byte;
    // with 'start' past the end it appends nothing and succeeds.
    auto bytesFrom = [&](int start) -> bool {
        for (int i = start; i < tokens.size(); ++i) {
            auto b = toByte(tokens[i]);
            if (!b)
                return false;
            f.bytes.append(char(*b));
        }
        return true;
    };
    switch (f.kind) {
    case FaultKind::Silent:
    case FaultKind::Joined:
        if (tokens.size() > 1)
            return bad();
        // Without a code the fault keeps code -1, which means any frame; Joined accepts only a
        // mechanics command code.
        if (tokens.size() == 1) {
            auto c = toByte(tokens[0]);
            if (!c || (f.kind == FaultKind::Joined && !isMechanicsCommand(*c)))
                return bad();
            f.code = *c;
        }
        break;
    case FaultKind::Answer: {
        if (tokens.isEmpty())
            return bad();
        auto c = toByte(tokens[0]);
        // The replacement bytes may be empty, so "answer 3" alone is valid.
        if (!c || !bytesFrom(1))
            return bad();
        f.code = *c;
        break;
    }
    case FaultKind::WrongEcho:
        if (!bytesFrom(0))
            return bad();
        // With no bytes given, the link test answer becomes two 85 bytes.
        if (tokens.isEmpty())
            f.bytes = QByteArray("\x55\x55", 2);
        break;
    case FaultKind::Stray: {
        int first = 0;
        // The order is fixed: an optional "end" or "status", then an optional "after", then at
        // least one byte, so "stray after end 1" fails on "end".
        if (first < tokens.size() && (tokens[first] == QLatin1String("end") || tokens[first] == QLatin1String("status")))
            f.at = tokens[first++] == QLatin1String("end") ? StrayAt::End : StrayAt::Status;
        if (first < tokens.size() && tokens[first] == QLatin1String("after")) {
            f.after = true;
            ++first;
        }
        if (first == tokens.size() || !bytesFrom(first))
            return bad();
        break;
    }
    case FaultKind::Split:
    case FaultKind::Delay: {
        if (tokens.size() != 2)
            return bad();
        auto c = toByte(tokens[0]);
        auto s = toReal(tokens[1]);
        if (!c || !s || *s < 0)
            return bad();
        f.code = *c;
        f.seconds = *s;
        break;
    }
    case FaultKind::BlockLong: {
        if (tokens.isEmpty() || tokens.size() > 2 || (tokens.size() == 2 && tokens[1] != QLatin1String("after")))
            return bad();
        auto n = toInt(tokens[0]);
        // The extra byte count must lie between 1 and 1000000.
        if (!n || *n < 1 || *n > 1000000)
            return bad();
        f.value = int(*n);
        f.after = tokens.size() == 2;
        break;
    }
    case FaultKind::BlockEndless:
        if (tokens.size() > 1)
            return bad();
        // Without an argument 'seconds' stays -1.
        if (tokens.size() == 1) {
            auto s = toReal(tokens[0]);
            if (!s || *s < 0)
                return bad();
            f.seconds = *s;
        }
        break;
    case FaultKind::Vanish:
    case FaultKind::Reset: {
        // Vanish takes at most a code and seconds; Reset may also carry bytes from the third token
        // on, which bytesFrom(2) collects.
        if (f.kind == FaultKind::Vanish && tokens.size() > 2)
            return bad();
        if (!tokens.isEmpty()) {
            auto c = toByte(tokens[0]);
            if (!c)
                return bad();
            f.code = *c;
            // Giving a code sets the delay to 0, so "reset 3" acts as soon as frame 3 comes, while
            // a fault without a code keeps -1.
            f.seconds = 0;
        }
        if (tokens.size() >= 2) {
            auto s = toReal(tokens[1]);
            if (!s || *s < 0)
                return bad();
            f.seconds = *s;
        }
        if (!bytesFrom(2))
            return bad();
        break;
    }
    case FaultKind::DetectorChanged:
    case FaultKind::Mechanics:
    case FaultKind::EndByte: {
        if (tokens.size() != 1)
            return bad();
        auto v = toByte(tokens[0]);
        // A byte value is read for all three kinds, and the detector number is limited to 0, 1 or
        // 2.
        if (!v || (f.kind == FaultKind::DetectorChanged && *v > 2))
            return bad();
        f.value = *v;
        break;
    }
    case FaultKind::BlockStall: {
        if (tokens.isEmpty() || tokens.size() > 2)
            return bad();
        auto n = toInt(tokens[0]);
        if (!n || *n < 0)
            return bad();
        f.value = int(*n);
        // The optional pause may be negative; left out, it stays -1.
        if (tokens.size() == 2) {
            auto s = toReal(tokens[1]);
            if (!s)
                return bad();
            f.seconds = *s;
        }
        break;
    }
    case FaultKind::BlockShort: {
        if (tokens.size() != 1)
            return bad();
        auto n = toInt(tokens[0]);
        if (!n || *n < 0)
            return bad();
        f.value = int(*n);
        break;
    }
    default:
        // Kinds that take no arguments, such as lid-open or no-end, reject any token that is left.
        if (!tokens.isEmpty())
            return bad();
        break;
    }
    return f;
}

QString Fault::text() const
{
    QStringList parts{name(kind)};
    auto addBytes = [&] {
        for (char c : bytes)
            parts << QString::number(uint8_t(c));
    };
    // Writes each kind's arguments in the order parse reads them, and adds "skip" and "xN" last,
    // where parse looks for them.
    switch (kind) {
    case FaultKind::Silent:
    case FaultKind::Joined:
        if (code >= 0)
            parts << QString::number(code);
        break;
    case FaultKind::Answer:
        parts << QString::number(code);
        addBytes();
        break;
    case FaultKind::WrongEcho:
        addBytes();
        break;
    case FaultKind::Stray:
        if (at != StrayAt::Answer)
            parts << (at == StrayAt::End ? QStringLiteral("end") : QStringLiteral("status"));
        if (after)
            parts << QStringLiteral("after");
        addBytes();
        break;
    case FaultKind::Split:
    case FaultKind::Delay:
        parts << QString::number(code) << QString::number(seconds);
        break;
    case FaultKind::BlockLong:
        parts << QString::number(value);
        if (after)
            parts << QStringLiteral("after");
        break;
    case FaultKind::BlockEndless:
        if (seconds >= 0)
            parts << QString::number(seconds);
        break;
    case FaultKind::Vanish:
    case FaultKind::Reset:
        if (code >= 0) {
            parts << QString::number(code);
            // The seconds are written when positive or when bytes follow, because the bytes must
            // start at the third token; a code of 3 with seconds 0 and bytes 1 2 gives "reset 3 0
            // 1 2".
            if (seconds > 0 || !bytes.isEmpty())
                parts << QString::number(seconds);
            addBytes();
        }
        break;
    case FaultKind::DetectorChanged:
    case FaultKind::Mechanics:
    case FaultKind::EndByte:
    case FaultKind::BlockShort:
        parts << QString::number(value);
        break;
    case FaultKind::BlockStall:
        parts << QString::number(value);
        if (seconds >= 0)
            parts << QString::number(seconds);
        break;
    default:
        break;
    }
    if (skip > 0)
        parts << QStringLiteral("skip %1").arg(skip);
    if (remaining >= 0)
        parts << QStringLiteral("x%1").arg(remaining);
    return parts.join(QLatin1Char(' '));
}

Position Scenario::position(int n) const
{
    auto it = positions.find(n);
    // A position not listed gives a default Position, which is Empty: a planchet with nothing on
    // it.
    return it == positions.end() ? Position{} : it->second;
}

Curve Scenario::curve(const QString &name) const
{
    auto it = curves.find(name);
    if (it != curves.end())
        return it->second;
    // An unknown curve name falls back to "main", and to a default Curve when the scenario has no
    // "main" either.
    return curves.count(QStringLiteral("main")) ? curves.at(QStringLiteral("main")) : Curve{};
}

std::optional<Scenario> Scenario::parse(const QString &text, QString *error)
{
    Scenario s;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // Everything from '#' to the end of the line is a comment, and a line left empty is
        // skipped.
        const int hash = line.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            line.truncate(hash);
        QStringList t = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (t.isEmpty())
            continue;
        const QString key = t.takeFirst();
        auto bad = [&](const QString &why) -> std::optional<Scenario> {
            fail(error, QStringLiteral("line %1: %2").arg(i + 1).arg(why));
            return std::nullopt;
        };
        auto one = [&]() -> std::optional<double> {
            // Exactly one token must follow the key; it is read as a real number, so "256.0" is
            // accepted where an integer is meant.
            return t.size() == 1 ? toReal(t[0]) : std::nullopt;
        };
        if (key == QLatin1String("channels")) {
            auto v = one();
            if (!v || (*v != 256 && *v != 1024))
                return bad(QStringLiteral("channels must be 256 or 1024"));
            s.channels = int(*v);
        } else if (key == QLatin1String("detector")) {
            auto v = one();
            if (!v || *v < 0 || *v > 2)
                return bad(QStringLiteral("detector must be 0, 1 or 2"));
            s.detector = int(*v);
        } else if (key == QLatin1String("line")) {
            auto ls = t.size() == 1 ? LineSettings::parse(t[0]) : std::nullopt;
            if (!ls)
                return bad(QStringLiteral("line settings like 9600,O,8,1 expected"));
            s.line = *ls;
        } else if (key == QLatin1String("fifo")) {
            auto v = one();
            if (!v || *v < 1 || *v > 4096)
                return bad(QStringLiteral("fifo trigger level 1..4096 expected"));
            s.fifo = int(*v);
        } else if (key == QLatin1String("capacity")) {
            auto v = one();
            if (!v || *v < 1 || *v > 255)
                return bad(QStringLiteral("capacity 1..255 expected"));
            s.capacity = int(*v);
        } else if (key == QLatin1String("latency") || key == QLatin1String("init-time")
                   || key == QLatin1String("move-time") || key == QLatin1String("step-time")) {
            // The four timing keys share one check and the conditional picks the field to assign;
            // a later line with the same key overwrites an earlier one.
            auto v = one();
            if (!v || *v < 0)
                return bad(QStringLiteral("seconds expected"));
            (key == QLatin1String("latency") ? s.latency
             : key == QLatin1String("init-time") ? s.initTime
             : key == QLatin1String("move-time") ? s.moveTime : s.stepTime) = *v;
        } else if (key == QLatin1String("curve")) {
            if (t.size() != 4)
                return bad(QStringLiteral("curve NAME MID WIDTH SLOPE expected"));
            auto mid = toReal(t[1]), width = toReal(t[2]), slope = toReal(t[3]);
            // The name is taken as written; the width must be positive, while mid and slope may be
            // any finite number.
            if (!mid || !width || !slope || *width <= 0)
                return bad(QStringLiteral("curve NAME MID WIDTH SLOPE expected"));
            s.curves[t[0]] = Curve{*mid, *width, *slope};
        } else if (key == QLatin1String("guard")) {
            auto v = one();
            if (!v || *v < 0)
                return bad(QStringLiteral("counts per second expected"));
            s.guardRate = *v;
        } else if (key == QLatin1String("background")) {
            // Each "background" line replaces the groups of earlier ones, and a line with no
            // groups leaves no background.
            s.background.clear();
            for (const QString &g : t) {
                auto group = parseGroup(g);
                if (!group)
                    return bad(QStringLiteral("group like 1-256:0.5 expected: ") + g);
                s.background.push_back(*group);
            }
        } else if (key == QLatin1String("pos")) {
            if (t.size() < 2)
                return bad(QStringLiteral("pos N CONTENT expected"));
            const QStringList range = t[0].split(QLatin1Char('-'));
            auto a = toInt(range[0]);
            auto b = range.size() == 2 ? toInt(range[1]) : a;
            // The position is either "N" or "A-B" within 1..255; the scenario's capacity is not
            // checked here.
            if (range.size() > 2 || !a || !b || *a < 1 || *b < *a || *b > 255)
                return bad(QStringLiteral("position 1..255 or a range expected"));
            Position p;
            // "empty" and "none" count only as the sole content token; anything else is read as
            // groups.
            if (t.size() == 2 && t[1] == QLatin1String("empty")) {
                p.kind = Position::Empty;
            } else if (t.size() == 2 && t[1] == QLatin1String("none")) {
                p.kind = Position::Absent;
            } else {
                p.kind = Position::Loaded;
                for (int k = 1; k < t.size(); ++k) {
                    auto group = parseGroup(t[k]);
                    if (!group)
                        return bad(QStringLiteral("group like 600-800:120 expected: ") + t[k]);
                    p.groups.push_back(*group);
                }
            }
            // Every position in the range gets the same content, so "pos 3-5 600-800:120" loads 3,
            // 4 and 5 alike, replacing what earlier lines gave them.
            for (long n = *a; n <= *b; ++n)
                s.positions[int(n)] = p;
        } else if (key == QLatin1String("hv-main") || key == QLatin1String("hv-guard")) {
            auto v = one();
            if (!v || *v < 0 || *v > 65535)
                return bad(QStringLiteral("volts expected"));
            (key == QLatin1String("hv-main") ? s.mainHv : s.guardHv) = int(*v);
        } else if (key == QLatin1String("noise")) {
            auto v = one();
            if (!v || *v < 0)
                return bad(QStringLiteral("seed expected (0 = exact counts)"));
            s.noiseSeed = unsigned(*v);
        } else if (key == QLatin1String("fault")) {
            QString why;
            // The tokens are joined again so Fault::parse sees the fault text, and its error
            // message is reported with this line's number.
            auto f = Fault::parse(t.join(QLatin1Char(' ')), &why);
            if (!f)
                return bad(why);
            s.faults.push_back(*f);
        } else {
            return bad(QStringLiteral("unknown key ") + key);
        }
    }
    return s;
}

std::optional<Scenario> Scenario::load(const QString &path, QString *error)
{
    // A scenario is a page of settings; a larger file, a pipe or a device is refused unread.
    constexpr qint64 maxScenario = 1 << 20;
    QByteArray bytes;
    QString why;
    if (!readWholeFile(path, maxScenario, bytes, &why)) {
        fail(error, QStringLiteral("cannot read ") + path + QStringLiteral(": ") + why);
        return std::nullopt;
    }
    // The bytes are decoded as UTF-8, and parse errors keep their line numbers.
    return parse(QString::fromUtf8(bytes), error);
}

} // namespace orva::sim
