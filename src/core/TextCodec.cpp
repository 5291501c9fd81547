/*
 * Converts between QString and code page 1250 through one ICU converter per thread, opened on
 * first use and reset before each conversion. If the converter cannot be opened, or a conversion
 * fails, Latin-1 is used instead. storableChar checks a character by converting it both ways, and
 * the field helper pads the converted bytes.
 */
#include "TextCodec.h"
#include <unicode/ucnv.h>
#include <memory>

namespace orva {
namespace {

struct ConverterDeleter {
    void operator()(UConverter *c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterDeleter>;

ConverterPtr openConverter()
{
    UErrorCode err = U_ZERO_ERROR;
    ConverterPtr c(ucnv_open("windows-1250", &err));
    if (U_FAILURE(err))
        return nullptr;
    err = U_ZERO_ERROR;
    ucnv_setSubstChars(c.get(), "?", 1, &err);
    return c;
}

UConverter *converter()
{
    // One converter for the one UI thread; ICU converters are not thread-safe.
    thread_local ConverterPtr c = openConverter();
    return c.get();
}

} // namespace

QString fromCp1250(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    UConverter *c = converter();
    if (!c)
        return QString::fromLatin1(bytes);
    ucnv_reset(c);
    // Sized at twice the byte count; each byte of this single-byte code page gives one UTF-16
    // unit, so the output fits.
    QString out(bytes.size() * 2, Qt::Uninitialized);
    UErrorCode err = U_ZERO_ERROR;
    int32_t n = ucnv_toUChars(c, reinterpret_cast<UChar *>(out.data()), int32_t(out.size()),
                              bytes.constData(), int32_t(bytes.size()), &err);
    if (U_FAILURE(err))
        return QString::fromLatin1(bytes);
    out.resize(n);
    return out;
}

QByteArray toCp1250(const QString &text)
{
    if (text.isEmpty())
        return {};
    UConverter *c = converter();
    if (!c)
        return text.toLatin1();
    ucnv_reset(c);
    // Sized at twice the character count plus four, well beyond the one byte each character takes
    // here.
    QByteArray out(text.size() * 2 + 4, Qt::Uninitialized);
    UErrorCode err = U_ZERO_ERROR;
    int32_t n = ucnv_fromUChars(c, out.data(), int32_t(out.size()),
                                reinterpret_cast<const UChar *>(text.constData()), int32_t(text.size()), &err);
    if (U_FAILURE(err))
        return text.toLatin1();
    out.resize(n);
    return out;
}

bool storableChar(QChar c)
{
    const char16_t u = c.unicode();
    // C0 and C1 controls and lone surrogate halves are refused, and printable ASCII is accepted
    // without converting.
    if (u < 0x20 || (u >= 0x7f && u <= 0x9f) || c.isSurrogate())
        return false;
    if (u < 0x7f)
        return true;
    const QByteArray b = toCp1250(QString(c));
    // The character must become one byte that is not the "?" substitute and decode back to itself;
    // one outside the code page turns into "?" and fails.
    return b.size() == 1 && b[0] != '?' && fromCp1250(b) == QString(c);
}

QChar firstUnstorableChar(const QString &text)
{
    for (QChar c : text)
        if (!storableChar(c))
            return c;
    return {};
}

QByteArray toCp1250Field(const QString &text, int width)
{
    // The cut counts bytes, not characters: "abc" at width 5 gives "abc  ", and at width 2 gives
    // "ab".
    QByteArray b = toCp1250(text).left(width);
    if (b.size() < width)
        b.append(QByteArray(width - b.size(), ' '));
    return b;
}

} // namespace orva
