#pragma once
// Number and date texts as the whole program writes and reads them.
#include <QChar>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>

namespace orva {

// Decimal separator of shown numbers: the locale's, unless ORVA-CZ.INI forces one.
QChar decimalSeparator();
QChar setDecimalSeparator(QChar sep);   // QChar() = back to the locale; returns the one before

// The shortest text that reads back as the same number, always with "." ("0.04", "1e-05", "3600"):
// the data form of exports, listings and command output.
QString shortestText(double value);
QString shortestText(float value);

// Keeps the C library's number conversions in the C locale. Qt's application object takes the
// user's locale for everything; number text is made by the helpers here, and this is the second
// guard for a library call that still follows LC_NUMERIC.
void pinNumericLocale();

// The C library's number conversions in the C locale for as long as it lives, for a library that
// writes numbers with them (the workbook writer); the locale before is given back.
class CNumericLocale {
public:
    CNumericLocale();
    ~CNumericLocale();
    CNumericLocale(const CNumericLocale &) = delete;
    CNumericLocale &operator=(const CNumericLocale &) = delete;

private:
    QByteArray previous_;
};

// Every "," becomes ".".
QString NormalizeDecimal(const QString &text);
// The longest leading decimal number (blanks skipped, "." separator, optional exponent) of the
// normalised text; no number gives 0.
double leadingNumber(const QString &text);
float TextToNumber(const QString &text);
// The number a text is as a whole: blanks around it, a sign, "," or "." as the separator and an
// exponent are allowed, anything else (a unit, a second number, a letter) is not: nullopt.
std::optional<double> wholeTextNumber(const QString &text);
// The same for a whole number without separator or exponent ("12", "-3").
std::optional<int64_t> wholeTextInteger(const QString &text);

// Nearest whole number, halves to the even neighbour. Beyond the 64-bit range the result
// saturates; no number (NaN, infinity) gives 0.
int64_t roundHalfEven(double value);
// Nearest whole number, halves away from zero (the rounding of Format patterns); limits as above.
int64_t roundHalfAway(double value);

enum class Precision { Single, Double };

// Pattern formatting: "#" optional digit, "0" required digit, "." the decimal separator,
// "E+00"/"E-00" exponent. A single value is first taken at its 7 significant digits.
QString formatNumber(double value, const QString &pattern, Precision precision = Precision::Double);
inline QString formatSingle(float value, const QString &pattern)
{
    return formatNumber(double(value), pattern, Precision::Single);
}

// A number as a dialog shows it: the pattern's form, but no separator left without a digit after
// it ("1" where the pattern "#0.####" gives "1.").
QString shownNumber(double value, const QString &pattern, Precision precision = Precision::Double);

// The number "with a leading blank" (a minus sign instead for negative values): 7 significant
// digits for single, 15 for double; no zero before the separator of a fraction (" .5");
// exponent form outside 1E-4..1E7 (single) / 1E15 (double). Always "." — it is a data form.
QString leadingBlank(double value, Precision precision = Precision::Single);
QString leadingBlank(int64_t value);
inline QString leadingBlank(int value) { return leadingBlank(int64_t(value)); }
// The printed number form of text files: the leading-blank form followed by one blank.
QString printedNumber(double value, Precision precision = Precision::Single);
QString printedNumber(int64_t value);
inline QString printedNumber(int value) { return printedNumber(int64_t(value)); }
// The plain number-to-text form of shown values: the leading-blank digits without the blank, a zero
// before the separator of a fraction ("0,5"), the shown decimal separator.
QString plainNumber(double value, Precision precision = Precision::Single);

// A whole text that is one finite decimal number ("." or "," as its point, an exponent allowed,
// blanks around it); nothing else may be in it.
std::optional<double> exactNumber(const QString &text);

// Date-time patterns: dd, mm (month; minutes right after hh), yyyy, yy, hh, nn, ss; other
// characters are literal. "dd.mm.yyyy hh:nn", "ddmmhhnn", "dd.mm.yyyy hh.nn.ss".
QString formatDateTime(const QDateTime &dt, const QString &pattern);

// Hexadecimal helpers behind the command parameters and the status byte.
int64_t HexToNumber(const QString &hex);     // above 2147483647 gives 0; non-hex digits count 0
QString HexToBits(const QString &hex);       // four binary digits per hex digit
QString PadHex4(int value);                  // at least four upper-case hex digits
std::pair<uint8_t, uint8_t> SplitWord(int value);  // high byte, low byte

} // namespace orva
