/*
 * Turns numbers into text and back without depending on the C library's locale. A double is
 * expanded into significant decimal digits with std::to_chars, rounded within that digit string
 * and then laid out either by a picture pattern of 0, #, a point and E± placeholders, or in the
 * leading-blank style that writes a space in place of a plus sign. The decimal separator comes
 * from the default QLocale unless setDecimalSeparator has forced one, and it is read anew on each
 * call. Parsers accept a comma as the point; leadingNumber reads a number at the start of the
 * text, while the whole-text parsers reject anything extra.
 */
#include "Numbers.h"
#include <QLocale>
#include <QRegularExpression>
#include <charconv>
#include <clocale>
#include <cmath>

namespace orva {
namespace {

// Null means no separator is forced, and decimalSeparator falls back to the locale.
QChar g_forcedSeparator;

// A decimal number as digits and the position of the decimal point within them:
// value = digits[0..point) . digits[point..), point may lie outside the digits.
struct Decimal {
    bool negative = false;
    QString digits;   // no leading zeros except for zero itself ("0")
    // Digits before the point: 1234.5 is digits "12345" with point 4, and 0.005 is "5" with point
    // -2.
    int point = 1;

    // Rounding every digit away leaves "0", which counts as zero here so that no minus sign is
    // printed.
    bool isZero() const
    {
        for (QChar c : digits)
            if (c != u'0')
                return false;
        return true;
    }
};

// Single precision first rounds through float and keeps 7 significant digits; double keeps 15.
// E.g. 1234.5 as a double yields "1.23450000000000e+03", which becomes digits "12345" with point
// 4. NaN and the infinities come out as zero.
Decimal toDecimal(double value, Precision precision)
{
    Decimal d;
    const int sig = precision == Precision::Single ? 7 : 15;
    if (precision == Precision::Single)
        value = double(float(value));
    if (!std::isfinite(value) || value == 0) {
        d.digits = QStringLiteral("0");
        return d;
    }
    d.negative = value < 0;
    // std::to_chars follows no locale; a C-library conversion would write "1,234e+03" under a
    // Czech LC_NUMERIC and every digit after it would land in the wrong place.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, sig - 1);
    // buf = "d.dddddde+XX"
    QString s = QString::fromLatin1(buf, int(res.ptr - buf));
    const int e = s.indexOf(u'e');
    const int exponent = s.mid(e + 1).toInt();
    QString digits = s.left(e).remove(u'.');
    // Dropping trailing zeros makes digits.size() count only the digits that carry value; one
    // digit always stays.
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);
    d.digits = digits;
    d.point = exponent + 1;
    return d;
}

// Keep 'keep' digits (counted from the first digit), rounding the rest half away from zero.
void roundDigits(Decimal &d, int keep)
{
    // A negative keep lies left of the first digit, so the value is under half a unit there and
    // rounds to zero.
    if (keep < 0) {
        d.digits = QStringLiteral("0");
        d.point = 1;
        return;
    }
    if (keep >= d.digits.size())
        return;
    // Only the first dropped digit decides. The work is done on the 15 or 7 digits shown, so 2.675
    // rounds up to 2.68 even though its binary value lies just below.
    const bool up = d.digits[keep] >= u'5';
    QString kept = d.digits.left(keep);
    // A carry runs through trailing 9s and, past the first digit, prepends a 1 and moves the
    // point: 99.6 kept to 2 digits gives "100" with point 3.
    if (up) {
        int i = keep - 1;
        while (i >= 0 && kept[i] == u'9') {
            kept[i] = u'0';
            --i;
        }
        if (i >= 0) {
            kept[i] = QChar(kept[i].unicode() + 1);
        } else {
            kept.prepend(u'1');
            d.point += 1;
        }
    }
    // keep 0 without a carry leaves nothing, which stands for zero.
    if (kept.isEmpty())
        kept = QStringLiteral("0");
    d.digits = kept;
}

struct Pattern {
    QString prefix, suffix;
    int intRequired = 0;     // "0" before the separator
    int intTotal = 0;        // "0" and "#" before the separator
    bool hasPoint = false;
    // The position of the last 0, not a count: "0.#0" gives 2, so trailing zeros are kept up to
    // there.
    int fracRequired = 0;    // "0" after the separator
    int fracTotal = 0;       // "0" and "#" after the separator
    bool exponent = false;
    bool exponentPlus = false;
    int exponentDigits = 0;
};

// A single left-to-right pass. E.g. "0.00E+00 Bq" gives intTotal 1, fracTotal 2, an exponent with
// a plus sign, 2 exponent digits and the suffix " Bq". An E with no sign after it stays in the
// suffix.
Pattern parsePattern(const QString &p)
{
    Pattern r;
    int i = 0;
    const int n = int(p.size());
    auto isPlaceholder = [](QChar c) { return c == u'0' || c == u'#'; };
    while (i < n && !isPlaceholder(p[i]) && p[i] != u'.' && p[i] != u'E' && p[i] != u'e')
        r.prefix += p[i++];
    while (i < n && isPlaceholder(p[i])) {
        r.intTotal++;
        if (p[i] == u'0')
            r.intRequired++;
        ++i;
    }
    if (i < n && p[i] == u'.') {
        r.hasPoint = true;
        ++i;
        while (i < n && isPlaceholder(p[i])) {
            r.fracTotal++;
            if (p[i] == u'0')
                r.fracRequired = r.fracTotal;
            ++i;
        }
    }
    if (i + 1 < n && (p[i] == u'E' || p[i] == u'e') && (p[i + 1] == u'+' || p[i + 1] == u'-')) {
        r.exponent = true;
        r.exponentPlus = p[i + 1] == u'+';
        i += 2;
        while (i < n && isPlaceholder(p[i])) {
            r.exponentDigits++;
            ++i;
        }
    }
    r.suffix = p.mid(i);
    return r;
}

// Optional trailing zeros are dropped down to fracRequired; the separator is the current
// decimalSeparator.
QString joinParts(const Pattern &pat, QString intPart, QString frac)
{
    while (frac.size() > pat.fracRequired && frac.endsWith(u'0'))
        frac.chop(1);
    QString out = intPart;
    if (pat.hasPoint)
        out += decimalSeparator() + frac;   // the separator stays even without digits after it
    return out;
}

// Rounds at fracTotal places after the point, then pads the fraction to fracTotal and the integer
// part to intRequired. E.g. 3.14159 with "0.00" keeps 3 digits, giving "314", and prints 3.14. The
// minus sign goes before the prefix and is left out when the rounded value is zero: -0.004 with
// "0.00" gives 0.00.
QString formatFixed(const Decimal &in, const Pattern &pat)
{
    Decimal d = in;
    roundDigits(d, d.point + pat.fracTotal);
    QString intPart, frac;
    if (d.point > 0) {
        intPart = d.digits.left(d.point);
        // Integer digits beyond the digit string are zeros: 1200 is "12" with point 4.
        if (intPart.size() < d.point)
            intPart += QString(d.point - intPart.size(), u'0');
        frac = d.digits.mid(d.point);
    } else {
        frac = QString(-d.point, u'0') + d.digits;
    }
    frac = frac.left(pat.fracTotal);
    if (frac.size() < pat.fracTotal)
        frac += QString(pat.fracTotal - frac.size(), u'0');
    // Only zero has a leading "0" here. Removing it lets intRequired decide, so 0 with "#.0" gives
    // ".0".
    while (intPart.startsWith(u'0'))
        intPart.remove(0, 1);
    if (intPart.size() < pat.intRequired)
        intPart.prepend(QString(pat.intRequired - intPart.size(), u'0'));
    const bool zero = d.isZero();
    QString body = joinParts(pat, intPart, frac);
    return (d.negative && !zero ? QStringLiteral("-") : QString()) + pat.prefix + body + pat.suffix;
}

// Puts max(1, intTotal) digits before the point and the rest into the exponent: 12345 with
// "0.00E+00" rounds to "123" with point 5, giving 1.23E+04. The exponent is taken after rounding,
// so a carry moves it: 9.996 gives 1.00E+01.
QString formatExponent(const Decimal &in, const Pattern &pat)
{
    const int intDigits = std::max(1, pat.intTotal);
    Decimal d = in;
    int exponent = 0;
    if (!d.isZero()) {
        roundDigits(d, intDigits + pat.fracTotal);
        exponent = d.point - intDigits;
    }
    // Zero has no digits that carry value, so all its places are padding zeros.
    QString all = d.isZero() ? QString() : d.digits;
    all += QString(std::max<qsizetype>(0, intDigits + pat.fracTotal - all.size()), u'0');
    QString intPart = all.left(intDigits);
    if (d.isZero())
        intPart = QString(std::max(1, pat.intRequired), u'0');
    QString frac = all.mid(intDigits, pat.fracTotal);
    // Exponent digits are padded to exponentDigits and never cut.
    QString exp = QString::number(std::abs(exponent));
    if (exp.size() < pat.exponentDigits)
        exp.prepend(QString(pat.exponentDigits - exp.size(), u'0'));
    QString sign = exponent < 0 ? QStringLiteral("-") : (pat.exponentPlus ? QStringLiteral("+") : QString());
    return (d.negative && !d.isZero() ? QStringLiteral("-") : QString()) + pat.prefix
        + joinParts(pat, intPart, frac) + QStringLiteral("E") + sign + exp + pat.suffix;
}

} // namespace

// A forced separator wins; otherwise the first character of the default QLocale's decimal point is
// used, or '.' when that is empty.
QChar decimalSeparator()
{
    if (!g_forcedSeparator.isNull())
        return g_forcedSeparator;
    const QString sep = QLocale().decimalPoint();
    return sep.isEmpty() ? QChar(u'.') : sep[0];
}

// Returns the earlier forced separator so a caller can restore it; a null QChar hands the choice
// back to the locale.
QChar setDecimalSeparator(QChar sep) { return std::exchange(g_forcedSeparator, sep); }

// With no format given, std::to_chars writes the shortest text that reads back to the same value,
// always with '.'.
QString shortestText(double value)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return QString::fromLatin1(buf, int(res.ptr - buf));
}

// Shortest for a float, so 0.1f gives "0.1" rather than the digits of its exact value.
QString shortestText(float value)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return QString::fromLatin1(buf, int(res.ptr - buf));
}

// LC_NUMERIC is process-wide, so every C-library conversion then uses '.'.
void pinNumericLocale()
{
    std::setlocale(LC_NUMERIC, "C");
}

// Saves the current LC_NUMERIC name and switches to "C" until the destructor restores it; the
// switch is process-wide for that time.
CNumericLocale::CNumericLocale()
{
    if (const char *now = std::setlocale(LC_NUMERIC, nullptr))
        previous_ = now;
    std::setlocale(LC_NUMERIC, "C");
}

CNumericLocale::~CNumericLocale()
{
    if (!previous_.isEmpty())
        std::setlocale(LC_NUMERIC, previous_.constData());
}

// Every comma becomes a point, so "1,5" and "1.5" read the same.
QString NormalizeDecimal(const QString &text)
{
    QString t = text;
    t.replace(u',', u'.');
    return t;
}

// Reads an optional sign, ASCII digits with at most one point, and an E or D exponent only when
// digits follow it; the rest of the text is ignored. E.g. " -1,5D3 kg" gives -1500 and "12e" gives
// 12, while "abc", "." and an overflowing value give 0.
double leadingNumber(const QString &text)
{
    const QString t = NormalizeDecimal(text);
    int i = 0;
    const int n = int(t.size());
    while (i < n && (t[i] == u' ' || t[i] == u'\t'))
        ++i;
    const int start = i;
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    int digits = 0;
    // Only ASCII digits count, because isDigit also accepts digits from other scripts.
    while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && t[i] == u'.') {
        ++i;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    int end = i;
    if (i < n && (t[i] == u'E' || t[i] == u'e' || t[i] == u'D' || t[i] == u'd')) {
        int j = i + 1;
        if (j < n && (t[j] == u'+' || t[j] == u'-'))
            ++j;
        const int expStart = j;
        while (j < n && t[j].isDigit() && t[j].unicode() < 128)
            ++j;
        if (j > expStart)
            end = j;
    }
    QString num = t.mid(start, end - start);
    num.replace(u'D', u'E').replace(u'd', u'e');
    bool ok = false;
    const double v = num.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

// The whole trimmed text must be one number: "1,5" gives 1.5 and "1." and ".5" are accepted, but
// "1.5 kg", "1e" and a D exponent give nothing.
std::optional<double> wholeTextNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    const QString t = NormalizeDecimal(text).trimmed();
    if (!number.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// No comma and no exponent are accepted; a value beyond 64 bits fails toLongLong and gives
// nothing.
std::optional<int64_t> wholeTextInteger(const QString &text)
{
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    const QString t = text.trimmed();
    if (!integer.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return int64_t(v);
}

// A value beyond the float range gives 0 rather than an infinity.
float TextToNumber(const QString &text)
{
    const double v = leadingNumber(text);
    if (std::fabs(v) > 3.4028234663852886e38)
        return 0;
    return float(v);
}

namespace {

// A whole double outside the 64-bit range ("1e30" typed into a cell) saturates: converting it
// as it is would be undefined.
int64_t saturated(double whole)
{
    // 2^63 is exactly representable, so both comparisons are exact.
    constexpr double limit = 9223372036854775808.0;   // 2^63
    if (whole >= limit)
        return INT64_MAX;
    if (whole < -limit)
        return INT64_MIN;
    return int64_t(whole);
}

} // namespace

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. NaN and the infinities give 0.
int64_t roundHalfEven(double value)
{
    if (!std::isfinite(value))
        return 0;
    return saturated(std::nearbyint(value));   // default rounding mode: to nearest, ties to even
}

// std::round takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int64_t roundHalfAway(double value)
{
    if (!std::isfinite(value))
        return 0;
    return saturated(std::round(value));
}

// The pattern is parsed on every call; an E followed by a sign selects the scientific layout.
QString formatNumber(double value, const QString &pattern, Precision precision)
{
    const Pattern pat = parsePattern(pattern);
    const Decimal d = toDecimal(value, precision);
    return pat.exponent ? formatExponent(d, pat) : formatFixed(d, pat);
}

// E.g. 5 with "0.##" comes out of formatNumber as "5." and is "5" here.
QString shownNumber(double value, const QString &pattern, Precision precision)
{
    QString text = formatNumber(value, pattern, precision);
    if (text.endsWith(decimalSeparator()))
        text.chop(1);
    return text;
}

// No zero is written before the point, and the layout switches to d.dddE±XX when the exponent
// reaches the significant-digit count or falls below -4. E.g. 0.25 gives " .25", 1e-5 gives "
// 1E-05", and in single precision 1234567 gives " 1234567" but 12345678 gives " 1.234568E+07". The
// point is always '.'.
QString leadingBlank(double value, Precision precision)
{
    const Decimal d = toDecimal(value, precision);
    const QString sign = d.negative ? QStringLiteral("-") : QStringLiteral(" ");
    if (d.isZero())
        return QStringLiteral(" 0");
    const int sig = precision == Precision::Single ? 7 : 15;
    const int x = d.point - 1;   // scientific exponent
    if (x >= sig || x < -4) {
        QString m = d.digits.left(1);
        if (d.digits.size() > 1)
            m += u'.' + d.digits.mid(1);
        QString e = QString::number(std::abs(x));
        if (e.size() < 2)
            e.prepend(u'0');
        return sign + m + u'E' + (x < 0 ? u'-' : u'+') + e;
    }
    QString body;
    if (d.point <= 0) {
        body = u'.' + QString(-d.point, u'0') + d.digits;
    } else {
        QString intPart = d.digits.left(d.point);
        intPart += QString(std::max<qsizetype>(0, d.point - intPart.size()), u'0');
        const QString frac = d.digits.mid(d.point);
        body = intPart + (frac.isEmpty() ? QString() : u'.' + frac);
    }
    return sign + body;
}

// 42 gives " 42" and -7 gives "-7".
QString leadingBlank(int64_t value)
{
    return (value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + QString::number(value < 0 ? -value : value);
}

// The trailing space keeps numbers printed one after another apart.
QString printedNumber(double value, Precision precision) { return leadingBlank(value, precision) + u' '; }
QString printedNumber(int64_t value) { return leadingBlank(value) + u' '; }

// -0.25 gives "-0,25" when the separator is a comma; an exponent form such as "1.5E+07" also takes
// the separator.
QString plainNumber(double value, Precision precision)
{
    QString t = leadingBlank(value, precision);
    if (t.startsWith(u' '))
        t.remove(0, 1);
    if (t.startsWith(u'.'))
        t.prepend(u'0');
    else if (t.startsWith(QStringLiteral("-.")))
        t.insert(1, u'0');
    t.replace(u'.', decimalSeparator());
    return t;
}

// Reads the pattern in runs of one letter, case ignored, and replaces dd, mm, yyyy, yy, hh, nn and
// ss; runs of other lengths and other characters are copied unchanged. mm is minutes when it comes
// after hh, and copied characters leave that state alone, so "hh:mm" shows minutes while
// "dd.mm.yyyy" shows the month.
QString formatDateTime(const QDateTime &dt, const QString &pattern)
{
    QString out;
    const QDate date = dt.date();
    const QTime time = dt.time();
    bool afterHour = false;
    int i = 0;
    const int n = int(pattern.size());
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QChar(u'0')); };
    while (i < n) {
        const QChar c = pattern[i].toLower();
        int run = 1;
        while (i + run < n && pattern[i + run].toLower() == c)
            ++run;
        if (c == u'd' && run == 2) { out += two(date.day()); afterHour = false; }
        else if (c == u'm' && run == 2) { out += afterHour ? two(time.minute()) : two(date.month()); afterHour = false; }
        else if (c == u'y' && run == 4) { out += QString::number(date.year()); afterHour = false; }
        else if (c == u'y' && run == 2) { out += two(date.year() % 100); afterHour = false; }
        else if (c == u'h' && run == 2) { out += two(time.hour()); afterHour = true; }
        else if (c == u'n' && run == 2) { out += two(time.minute()); afterHour = false; }
        else if (c == u's' && run == 2) { out += two(time.second()); afterHour = false; }
        else { out += pattern.mid(i, run); }
        i += run;
    }
    return out;
}

// A character that is not a hex digit counts as 0 but still shifts the value, so "1G" gives 16.
// Any value past 2147483647 gives 0: "80000000" gives 0, while leading zeros cost nothing.
int64_t HexToNumber(const QString &hex)
{
    int64_t v = 0;
    for (QChar c : hex) {
        int digit = 0;
        if (c >= u'0' && c <= u'9')
            digit = c.unicode() - u'0';
        else if (c >= u'A' && c <= u'F')
            digit = c.unicode() - u'A' + 10;
        else if (c >= u'a' && c <= u'f')
            digit = c.unicode() - u'a' + 10;
        v = v * 16 + digit;
        if (v > 2147483647LL)
            return 0;
    }
    return v;
}

// Four bits per character, highest first: "A3" gives "10100011", and a non-hex character gives
// "0000".
QString HexToBits(const QString &hex)
{
    QString bits;
    for (QChar c : hex) {
        const int v = int(HexToNumber(QString(c)));
        for (int b = 3; b >= 0; --b)
            bits += (v >> b & 1) ? u'1' : u'0';
    }
    return bits;
}

// A value from -32768 to -1 is written as its 16-bit two's complement: -1 gives "FFFF" and 255
// gives "00FF". Values outside -32768..65535 give more than four digits.
QString PadHex4(int value)
{
    const uint32_t u = value < 0 && value >= -32768 ? uint32_t(value) & 0xffffu : uint32_t(value);
    QString h = QString::number(u, 16).toUpper();
    if (h.size() < 4)
        h.prepend(QString(4 - h.size(), u'0'));
    return h;
}

// High byte, then low byte: 0x1234 gives {0x12, 0x34} and -2 gives {0xFF, 0xFE}. Text longer than
// four digits has only its first two and last two digits read.
std::pair<uint8_t, uint8_t> SplitWord(int value)
{
    const QString h = PadHex4(value);
    return {uint8_t(HexToNumber(h.left(2))), uint8_t(HexToNumber(h.right(2)))};
}

// Stricter than leadingNumber: from_chars must consume the whole trimmed text. A comma counts as
// the point, and a leading '+' is dropped because from_chars refuses it. "1,5" gives 1.5, while
// "1.5x", an empty text and out-of-range values give nothing. "inf" and "nan", which from_chars
// reads, are turned away by the finiteness check.
std::optional<double> exactNumber(const QString &text)
{
    QByteArray t = text.trimmed().toLatin1();
    t.replace(',', '.');
    if (t.startsWith('+'))
        t.remove(0, 1);
    double v = 0;
    const char *end = t.constData() + t.size();
    const auto res = std::from_chars(t.constData(), end, v);
    if (t.isEmpty() || res.ec != std::errc() || res.ptr != end || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace orva
