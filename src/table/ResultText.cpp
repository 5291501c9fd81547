/*
 * Writes and reads the tab-separated result file of a table. encodeResultText flattens rows 1
 * onward into CP1250 lines behind a four-line header. decodeResultText checks each header number
 * against fixed bounds, resizes the table to the announced shape and fills it row by row,
 * accepting a file whose tail is cut off. resultTextCount only peeks at the first line, so a
 * caller can tell this text form from another format before decoding it.
 */
#include "ResultText.h"
#include "AppState.h"
#include "Files.h"
#include "Numbers.h"
#include "RecordFields.h"
#include "TextCodec.h"
#include <QRegularExpression>
#include <QStringList>

namespace orva {
namespace {

// A whole number alone on its line, blanks (and tabs) around it allowed.
std::optional<long> lineNumber(const QString &line)
{
    // At most nine digits, so toLong cannot overflow a 32-bit long; a longer number fails the
    // match and counts as no number. For example, "  12\t" gives 12 and "12a" gives nullopt.
    static const QRegularExpression re(QStringLiteral("^[ \\t]*([+-]?[0-9]{1,9})[ \\t]*$"));
    const QRegularExpressionMatch m = re.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toLong();
}

QStringList splitLines(const QString &text)
{
    // CR LF is listed first so that it counts as one break, not two.
    static const QRegularExpression eol(QStringLiteral("\\r\\n|\\r|\\n"));
    QStringList lines = text.split(eol);
    // Without this, a file ending in a line break would yield an empty trailing line that
    // decodeResultText would count as a row line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();   // the end of the last line
    return lines;
}

QString cellForFile(QString cell)
{
    for (QChar &c : cell)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u'_';
    return cell;
}

} // namespace

QByteArray encodeResultText(const SampleTable &table, int methodId, int startPlanchet, const QString &stamp)
{
    QStringList lines;
    const int rows = table.rowCount();
    const int cols = table.columnCount();
    // Row 0 holds the headers and is never written; an empty table gives 0, not -1.
    const int rowLines = std::max(0, rows - 1);
    // BETA-ALFA has two row lines per planchet plus a separating row. For example, 12 rows give 11
    // row lines and 11 / 2 = 5 planchets, which decodeResultText turns back into 2 * 5 + 1 = 11
    // row lines.
    const int planchets = methodId == MethodBetaAlfa ? rowLines / 2 : rowLines;
    lines << printedNumber(planchets) << printedNumber(cols) << printedNumber(startPlanchet) << stamp;
    // Each line carries every column of its row, including the planchet label in column 0.
    for (int r = 1; r < rows; ++r) {
        QString line = cellForFile(table.text(r, 0));
        for (int c = 1; c < cols; ++c)
            line += u'\t' + cellForFile(table.text(r, c));
        lines << line;
    }
    return joinLinesCp1250(lines);
}

std::optional<long> resultTextCount(const QByteArray &bytes)
{
    // Scans the raw bytes up to the first CR or LF without decoding the whole file; bytes with no
    // line break are taken whole.
    qsizetype end = 0;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
        ++end;
    // Latin-1 maps every byte to a character, so any binary content decodes; only an ASCII number
    // can match.
    const std::optional<long> n = lineNumber(QString::fromLatin1(bytes.left(end)));
    if (n && *n > 0)
        return n;
    return std::nullopt;
}

TableRead decodeResultText(const QByteArray &bytes, SampleTable &table, int methodId)
{
    TableRead out;
    const QStringList lines = splitLines(fromCp1250(bytes));
    if (lines.size() < 4) {
        out.error = QStringLiteral("Soubor končí dříve, než udává jeho hlavička.");
        return out;
    }
    const std::optional<long> count = lineNumber(lines[0]);
    const std::optional<long> cols = lineNumber(lines[1]);
    const std::optional<long> start = lineNumber(lines[2]);
    if (!count || *count < 1 || *count > 32767) {
        out.error = QStringLiteral("Soubor udává nepřípustný počet misek (%1).").arg(lines[0].trimmed());
        return out;
    }
    if (!cols || *cols < 1 || *cols > kMaxResultColumns) {
        out.error = QStringLiteral("Soubor udává nepřípustný počet sloupců (%1).").arg(lines[1].trimmed());
        return out;
    }
    if (!start || *start < -32768 || *start > 32767) {
        out.error = QStringLiteral("Soubor má na 3. řádku nepřípustný údaj (%1).").arg(lines[2].trimmed());
        return out;
    }
    // For example, a count of 5 gives 11 row lines for BETA-ALFA and 5 otherwise.
    const long rowLines = methodId == MethodBetaAlfa ? 2 * *count + 1 : *count;
    // The header row is counted too. The product cannot overflow: rowLines is at most 65535 and
    // cols at most 256.
    if ((rowLines + 1) * *cols > kMaxResultCells) {
        out.error = QStringLiteral("Soubor udává nepřípustný počet misek (%1).").arg(*count);
        return out;
    }
    // A file cut short loads the rows it holds into a table of the size it announces.
    const long present = std::min<long>(rowLines, long(lines.size()) - 4);
    // There must be at least one row line, and a cut-short file is accepted only when it announces
    // no more than records::kMostPlanchets planchets.
    if (present < 1 || (present < rowLines && *count > records::kMostPlanchets)) {
        out.error = QStringLiteral("Soubor končí dříve, než udává jeho hlavička.");
        return out;
    }

    // resize keeps the existing row 0 texts, so the column headers come from the window's table,
    // not from the file.
    table.resize(int(rowLines + 1), int(*cols));
    for (int r = 1; r <= rowLines; ++r) {
        // Every row is emptied, including rows the file does not reach, so no earlier text is left
        // below a short file.
        table.clearRow(r, 0, int(*cols) - 1);
        if (r > present)
            continue;
        // Row r sits at index 3 + r, after the four header lines. Pieces beyond the column count
        // are dropped, and missing pieces leave their cells empty.
        const QStringList pieces = lines[3 + r].split(u'\t');
        for (int c = 0; c < pieces.size() && c < *cols; ++c)
            table.setText(r, c, pieces[c]);
    }
    if (present < rowLines)
        out.warning = QStringLiteral("Soubor je neúplný: načteno %1 z %2 řádků.").arg(present).arg(rowLines);
    table.setAlignment(0, CellAlign::Left);
    // The current row is kept but clamped to the rows the file has; the column is 1, or 0 for a
    // one-column table.
    table.setCurrent(std::clamp(table.currentRow(), 1, int(rowLines)), std::min(1, int(*cols) - 1));

    out.planchetCount = int(*count);
    // A start planchet below 1 is read as 1.
    out.startPlanchet = std::max(1, int(*start));
    out.stamp = lines[3].left(16);
    return out;
}

} // namespace orva
