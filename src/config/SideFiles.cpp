/*
 * Reads the print offsets from TISK.CFG and writes the last used path to automat.pro. The margin
 * file is decoded from CP1250 and split into lines the way a line reader would. The value lines
 * are parsed with the 1 floor applied. A missing TISK.CFG is no error; a short or unreadable one
 * is.
 */
#include "SideFiles.h"
#include "ConfigFile.h"
#include "Files.h"
#include "Numbers.h"
#include "TextCodec.h"
#include <QDir>
#include <QStringList>

namespace orva {
namespace {

// Lines as a line-input reader sees them: CR LF (or a lone CR or LF) ends a line; text after the
// last break is one more line, a break at the very end starts none.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    QString cur;
    bool open = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == u'\r' || ch == u'\n') {
            lines << cur;
            cur.clear();
            open = false;
            // CR LF counts as one break. "a\r\nb\n" gives "a", "b"; "a\r\r" gives "a", "".
            if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            cur += ch;
            open = true;
        }
    }
    if (open)
        lines << cur;
    return lines;
}

float margin(const QString &line)
{
    const float v = TextToNumber(line);
    // Anything not above 1 becomes 1: "0.5" gives 1, "2.5" stays 2.5.
    return v > 1 ? v : 1.0f;
}

} // namespace

PrintMarginsResult parsePrintMargins(const QByteArray &bytes)
{
    PrintMarginsResult res;
    const QStringList lines = splitLines(fromCp1250(bytes));
    // Two lines already set the left offset. With fewer than four lines the top offset stays at
    // its default and the error is set, even when left was read.
    if (lines.size() >= 2)
        res.margins.left = margin(lines[1]);
    if (lines.size() >= 4)
        res.margins.top = margin(lines[3]);
    else
        res.error = QString::fromUtf8("Čtení za koncem souboru TISK.CFG");
    return res;
}

PrintMarginsResult ReadPrintMargins(const QString &folder)
{
    const QString path = findFileNoCase(folder, QStringLiteral("TISK.CFG"));
    // No such file: the default result, offsets 1, 1 and no error.
    if (path.isEmpty())
        return {};
    QByteArray bytes;
    QString error;
    if (!readWholeFile(path, PrintMarginsMaxSize, bytes, &error)) {
        PrintMarginsResult res;
        res.error = error;
        return res;
    }
    return parsePrintMargins(bytes);
}

QString startupErrorText(const QString &description)
{
    return QStringLiteral("Nastala chyba - ") + description;
}

QString WriteLastPath(const QString &folder, const QString &path)
{
    const QString file = QDir(folder).filePath(QStringLiteral("automat.pro"));
    QString error;
    // The file holds the path as its only line. On failure, error carries the reason into the
    // returned text.
    if (writeFileAtomically(file, joinLinesCp1250({path}), &error))
        return {};
    return QStringLiteral("Soubor %1 nelze zapsat: %2").arg(QDir::toNativeSeparators(file), error);
}

} // namespace orva
