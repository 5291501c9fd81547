#pragma once
// Copy, paste and delete on the grid of a method window, on the table model and clipboard text.
#include "SampleTable.h"
#include <QString>

namespace orva {

enum class GridKey { Copy, Paste, Cut, Enter, Delete, CtrlTab, Other };

enum class KeyOutcome { PassOn, Consumed, Edit };

class GridClipboard {
public:
    // The shared handler (GridKeyHandler). clipboard is read for Paste and written for Copy.
    KeyOutcome sharedKey(SampleTable &t, GridKey key, QString &clipboard);
    // The handler of the general windows.
    KeyOutcome generalKey(SampleTable &t, GridKey key, QString &clipboard);

    // The grid popup of the radium window.
    QString copy(const SampleTable &t);                 // "Kopírovat"
    void paste(SampleTable &t, const QString &clipboard);  // "Vložit"
    void menuDelete(SampleTable &t);                     // "Vymazat"

    CellRange remembered() const { return remembered_; }

    // Cells separated by tabs, rows by carriage returns.
    static QString blockText(const SampleTable &t, const CellRange &r);
    // Row by row, each cell followed by a tab and each row by CR LF, from the current column
    // (from column 0 when the current column is 2) to the selection's last column.
    static QString generalCopyText(const SampleTable &t);
    // Writes text cell by cell into the block starting at its top-left cell.
    static void pasteBlock(SampleTable &t, const CellRange &target, const QString &text);

private:
    CellRange widenedFromCurrent(const SampleTable &t) const;
    CellRange remembered_{};
    bool hasRemembered_ = false;
};

} // namespace orva
