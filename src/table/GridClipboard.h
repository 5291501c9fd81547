#pragma once
// Copy, paste and delete on the grid of a method window, on the table model and clipboard text.
// One GridClipboard serves every method window, so that a block copied in one window pastes in
// another with its size.
#include "SampleTable.h"
#include <QString>
#include <functional>

namespace orva {

enum class GridKey { Copy, Paste, Cut, Enter, Delete, CtrlTab, Other };

enum class KeyOutcome { PassOn, Consumed, Edit };

// The system clipboard as the key handlers use it: read only by a paste, written by a copy.
struct ClipboardText {
    std::function<QString()> read;
    std::function<void(const QString &)> write;
};

class GridClipboard {
public:
    // The shared handler (GridKeyHandler).
    KeyOutcome sharedKey(SampleTable &t, GridKey key, const ClipboardText &clipboard);
    // The handler of the general windows.
    KeyOutcome generalKey(SampleTable &t, GridKey key, const ClipboardText &clipboard);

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
