/*
 * Clipboard keys for a method grid, in two modes. sharedKey copies rectangular blocks as tab- and
 * CR-separated text and remembers the shape of the last copied block. generalKey copies from the
 * current column rightwards, clears only the current column and ignores paste. Pasting or
 * menu-deleting with a single-cell selection widens the selection from the current cell to the
 * remembered shape, so the effect of paste depends on the copy made before it.
 */
#include "GridClipboard.h"
#include <QRegularExpression>

namespace orva {

namespace {

bool singleCell(const CellRange &r) { return r.firstRow == r.lastRow && r.firstCol == r.lastCol; }

void clearBlock(SampleTable &t, const CellRange &r)
{
    for (int row = r.firstRow; row <= r.lastRow; ++row)
        t.clearRow(row, r.firstCol, r.lastCol);
}

} // namespace

QString GridClipboard::blockText(const SampleTable &t, const CellRange &r)
{
    QStringList rows;
    for (int row = r.firstRow; row <= r.lastRow; ++row) {
        QStringList cells;
        for (int c = r.firstCol; c <= r.lastCol; ++c)
            cells << t.text(row, c);
        rows << cells.join(QLatin1Char('\t'));
    }
    // Rows are joined by a bare CR, with no line break after the last row.
    return rows.join(QLatin1Char('\r'));
}

QString GridClipboard::generalCopyText(const SampleTable &t)
{
    const CellRange s = t.selection();
    // Column 2 as the current column copies from column 0; any other current column copies from
    // itself. Every cell is followed by a tab and every row by CRLF.
    const int from = t.currentColumn() == 2 ? 0 : t.currentColumn();
    QString out;
    for (int row = s.firstRow; row <= s.lastRow; ++row) {
        for (int c = from; c <= s.lastCol; ++c)
            out += t.text(row, c) + QLatin1Char('\t');
        out += QStringLiteral("\r\n");
    }
    return out;
}

void GridClipboard::pasteBlock(SampleTable &t, const CellRange &target, const QString &text)
{
    QString body = text;
    // One trailing line break is dropped. Otherwise it would split off an empty last row, which
    // would clear the first target cell of the next row.
    if (body.endsWith(QStringLiteral("\r\n")))
        body.chop(2);
    else if (body.endsWith(QLatin1Char('\r')) || body.endsWith(QLatin1Char('\n')))
        body.chop(1);
    const QStringList rows = body.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // Rows and cells beyond the target are dropped; target cells the text doesn't reach keep their
    // text.
    for (int i = 0; i < rows.size() && target.firstRow + i <= target.lastRow; ++i) {
        const QStringList cells = rows[i].split(QLatin1Char('\t'));
        for (int j = 0; j < cells.size() && target.firstCol + j <= target.lastCol; ++j)
            t.setText(target.firstRow + i, target.firstCol + j, cells[j]);
    }
}

// The remembered shape is moved to the current cell and clamped to the table: rows 3–5 copied,
// current row 10 of 12 rows gives rows 10–11.
CellRange GridClipboard::widenedFromCurrent(const SampleTable &t) const
{
    CellRange r;
    r.firstRow = t.currentRow();
    r.firstCol = t.currentColumn();
    r.lastRow = std::min(t.rowCount() - 1, r.firstRow + (remembered_.lastRow - remembered_.firstRow));
    r.lastCol = std::min(t.columnCount() - 1, r.firstCol + (remembered_.lastCol - remembered_.firstCol));
    return r;
}

QString GridClipboard::copy(const SampleTable &t)
{
    remembered_ = t.selection();
    hasRemembered_ = true;
    return blockText(t, remembered_);
}

void GridClipboard::paste(SampleTable &t, const QString &clipboard)
{
    const CellRange sel = t.selection();
    if (singleCell(sel)) {
        const CellRange target = widenedFromCurrent(t);
        t.setSelection(target);
        pasteBlock(t, target, clipboard);
    } else if (hasRemembered_ && remembered_.firstCol == remembered_.lastCol) {
        for (int row = sel.firstRow; row <= sel.lastRow; ++row)
            t.setText(row, t.currentColumn(), clipboard);
    }
}

void GridClipboard::menuDelete(SampleTable &t)
{
    const CellRange sel = t.selection();
    // Unlike the Delete key in sharedKey, a single-cell selection is first widened to the
    // remembered shape.
    if (singleCell(sel)) {
        const CellRange target = widenedFromCurrent(t);
        t.setSelection(target);
        clearBlock(t, target);
    } else {
        clearBlock(t, sel);
    }
}

KeyOutcome GridClipboard::sharedKey(SampleTable &t, GridKey key, const ClipboardText &clipboard)
{
    switch (key) {
    case GridKey::Copy:
        clipboard.write(copy(t));
        return KeyOutcome::Consumed;
    case GridKey::Paste:
        paste(t, clipboard.read());
        return KeyOutcome::Consumed;
    case GridKey::Enter:
        return KeyOutcome::Edit;
    case GridKey::Delete:
        clearBlock(t, t.selection());
        return KeyOutcome::Consumed;
    // Cut and Ctrl+Tab are swallowed without effect.
    case GridKey::Cut:
    case GridKey::CtrlTab:
        return KeyOutcome::Consumed;
    case GridKey::Other:
        break;
    }
    return KeyOutcome::PassOn;
}

KeyOutcome GridClipboard::generalKey(SampleTable &t, GridKey key, const ClipboardText &clipboard)
{
    switch (key) {
    case GridKey::Copy:
        clipboard.write(generalCopyText(t));
        return KeyOutcome::Consumed;
    case GridKey::Enter:
        return KeyOutcome::Edit;
    case GridKey::Delete: {
        const CellRange sel = t.selection();
        for (int row = sel.firstRow; row <= sel.lastRow; ++row)
            t.setText(row, t.currentColumn(), QString());
        return KeyOutcome::Consumed;
    }
    // This mode swallows paste without writing anything.
    case GridKey::Paste:
    case GridKey::Cut:
    case GridKey::CtrlTab:
        return KeyOutcome::Consumed;
    case GridKey::Other:
        break;
    }
    return KeyOutcome::PassOn;
}

} // namespace orva
