/*
 * Turns a SampleTable into a one-sheet xlsx through libxlsxwriter. sheetCells walks the table,
 * leaves out hidden columns (width 1 or less) and empty cells, and uses sheetNumber to decide
 * which cells go as numbers. writeSheet sizes the shown columns, writes the cells into a workbook
 * in a temporary folder, reads the file back and puts it at the target path in one atomic write.
 * exportPathFor chooses a name that no existing file has.
 */
#include "ExportSheet.h"
#include "Files.h"
#include "Numbers.h"
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <limits>
#include <xlsxwriter.h>

namespace orva {

namespace {

// Sheet column width (characters of the default font) for a column of so many twips.
double sheetWidth(int twips) { return std::max(1.0, (twips / 15.0 - 5) / 7.0); }

} // namespace

std::optional<double> sheetNumber(int column, const QString &text)
{
    if (text.contains(u'<'))
        return std::nullopt;   // a limit, not a measured value
    const QString t = text.trimmed();
    // Identifiers keep their digits: "0815" as a number would lose its zero.
    const int digitsFrom = t.startsWith(u'-') || t.startsWith(u'+') ? 1 : 0;
    if (t.size() > digitsFrom + 1 && t[digitsFrom] == u'0' && t[digitsFrom + 1].isDigit())
        return std::nullopt;
    // In the sample-number column only a whole integer converts, so "12.5" or "1e3" there stays
    // text.
    if (column == kSampleNumberColumn)
        return wholeTextInteger(t) ? std::optional<double>(double(*wholeTextInteger(t))) : std::nullopt;
    return wholeTextNumber(t);
}

std::vector<SheetCell> sheetCells(const SampleTable &table)
{
    std::vector<SheetCell> out;
    for (int r = 0; r < table.rowCount(); ++r) {
        int sheetColumn = 0;
        // The sheet column advances for each shown column, empty or not, so columns line up from
        // row to row.
        for (int c = 0; c < table.columnCount(); ++c) {
            if (table.columnWidth(c) <= 1)
                continue;   // hidden
            const QString text = table.text(r, c);
            if (!text.isEmpty()) {
                SheetCell cell;
                cell.row = r;
                cell.column = sheetColumn;
                cell.text = r == 0 ? QString(text).replace(u'\r', u'\n') : text;   // a two-line header keeps its break
                if (r > 0)
                    cell.number = sheetNumber(c, text);
                out.push_back(cell);
            }
            ++sheetColumn;
        }
    }
    return out;
}

bool writeSheet(const QString &path, const SampleTable &table, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // The library needs a file path. Building the workbook in a scratch folder means a failure
    // leaves any file at path untouched; QTemporaryDir removes the folder when it goes out of
    // scope.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return fail(scratch.errorString());
    const QByteArray scratchFile = QFile::encodeName(scratch.filePath(QStringLiteral("sheet.xlsx")));
    // The library writes numbers with the C library's "%.16G": in the user's locale "1,5" in the XML.
    const CNumericLocale cNumbers;
    lxw_workbook *book = workbook_new(scratchFile.constData());
    if (!book)
        return fail(QStringLiteral("Sešit nelze vytvořit."));
    lxw_worksheet *sheet = workbook_add_worksheet(book, "List1");
    lxw_format *header = workbook_add_format(book);
    format_set_text_wrap(header);
    format_set_align(header, LXW_ALIGN_VERTICAL_TOP);
    int sheetColumn = 0;
    for (int c = 0; c < table.columnCount(); ++c) {
        if (table.columnWidth(c) <= 1)
            continue;
        worksheet_set_column(sheet, lxw_col_t(sheetColumn), lxw_col_t(sheetColumn), sheetWidth(table.columnWidth(c)), nullptr);
        ++sheetColumn;
    }
    lxw_error status = LXW_NO_ERROR;
    for (const SheetCell &cell : sheetCells(table)) {
        const auto row = lxw_row_t(cell.row);
        const auto col = lxw_col_t(cell.column);
        status = cell.number ? worksheet_write_number(sheet, row, col, *cell.number, nullptr)
                             : worksheet_write_string(sheet, row, col, cell.text.toUtf8().constData(),
                                                      cell.row == 0 ? header : nullptr);
        if (status != LXW_NO_ERROR)
            break;
    }
    // Closed even after a failed write so the workbook is freed; the first error is the one
    // reported.
    const lxw_error closed = workbook_close(book);
    if (status == LXW_NO_ERROR)
        status = closed;
    if (status != LXW_NO_ERROR)
        return fail(QString::fromUtf8(lxw_strerror(status)));

    QByteArray bytes;
    QString why;
    // The read is capped at kMaxScratchOutputBytes.
    if (!readWholeFile(scratch.filePath(QStringLiteral("sheet.xlsx")), kMaxScratchOutputBytes, bytes, &why))
        return fail(why);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("Složku %1 nelze vytvořit.").arg(QDir::toNativeSeparators(folder)));
    if (!writeFileAtomically(path, bytes, &why))
        return fail(why);
    return true;
}

// completeBaseName drops only the last suffix: a result file "SR0101.ABM" gives "SR0101.xlsx", or
// "SR0101_2.xlsx" if that already exists.
QString exportPathFor(const QString &home, const QString &resultFolder, const QString &resultPath,
                      const QDateTime &now)
{
    QString base = QFileInfo(resultPath).completeBaseName();
    if (base.isEmpty())
        base = formatDateTime(now, QStringLiteral("ddmmhhnn"));
    const QDir folder(QDir(home).filePath(resultFolder));
    QString path = folder.filePath(base + QStringLiteral(".xlsx"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder.filePath(QStringLiteral("%1_%2.xlsx").arg(base).arg(n));
    return path;
}

} // namespace orva
