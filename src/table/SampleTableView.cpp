/*
 * Puts a SampleTable into Qt's model/view framework. SampleTableModel shifts every index by one,
 * so table row 0 and column 0 become the headers and table cell (r, c) shows at model index (r -
 * 1, c - 1). The model turns the table's callbacks into dataChanged, headerDataChanged or a full
 * reset. SampleTableView reapplies widths, hidden columns and header sizes after each reset,
 * widens columns as values arrive, and copies the current cell and selection both ways between
 * Qt's selection model and the table, with syncing_ stopping feedback. Keys are sorted into
 * GridKey values and passed to the shared GridClipboard, whose outcome decides whether Qt handles
 * the key.
 */
#include "SampleTableView.h"
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <algorithm>

namespace orva {

namespace {

// Two-line headers are stored with a carriage return alone.
QString shown(QString s) { return s.replace(QLatin1Char('\r'), QLatin1Char('\n')); }

Qt::Alignment qtAlign(CellAlign a)
{
    // Right is also the fallback for any value outside the three cases.
    switch (a) {
    case CellAlign::Left: return Qt::AlignLeft | Qt::AlignVCenter;
    case CellAlign::Center: return Qt::AlignCenter;
    case CellAlign::Right: break;
    }
    return Qt::AlignRight | Qt::AlignVCenter;
}

} // namespace

SampleTableModel::SampleTableModel(SampleTable &table, QObject *parent) : QAbstractTableModel(parent), t_(table)
{
    // Assigning the callbacks replaces any set before, so the table reports to this model only.
    t_.cellChanged = [this](int row, int column) {
        if (resetting_)
            return;
        if (row == 0 || column == 0) {
            // Sections are shifted by one. For example, table cell (0, 3) is horizontal section 2,
            // and cell (4, 0) is vertical section 3.
            emit headerDataChanged(row == 0 ? Qt::Horizontal : Qt::Vertical, row == 0 ? column - 1 : row - 1,
                                   row == 0 ? column - 1 : row - 1);
            return;
        }
        const QModelIndex i = index(row - 1, column - 1);
        emit dataChanged(i, i);
    };
    // Any resize of the table resets the model, and the view answers the reset with applyLayout.
    t_.layoutChanged = [this] { reload(); };
}

void SampleTableModel::reload()
{
    // The model keeps no state of its own; counts and texts are read live from the table, so an
    // empty reset pair is enough.
    beginResetModel();
    endResetModel();
}

int SampleTableModel::rowCount(const QModelIndex &parent) const
{
    // The header row is excluded; an empty table gives 0.
    return parent.isValid() ? 0 : std::max(0, t_.rowCount() - 1);
}

int SampleTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : std::max(0, t_.columnCount() - 1);
}

QVariant SampleTableModel::data(const QModelIndex &index, int role) const
{
    const int r = index.row() + 1, c = index.column() + 1;
    switch (role) {
    case Qt::DisplayRole:
        return t_.text(r, c);
    case Qt::BackgroundRole:
        // An invalid colour falls through to an empty QVariant, so the view's palette applies.
        if (t_.background(r, c).isValid())
            return t_.background(r, c);
        break;
    case Qt::ForegroundRole:
        if (t_.foreground(r, c).isValid())
            return t_.foreground(r, c);
        break;
    case Qt::TextAlignmentRole:
        // Alignment is set per column, the same for every row.
        return QVariant::fromValue(qtAlign(t_.alignment(c)));
    default:
        break;
    }
    return {};
}

QVariant SampleTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole)
        return orientation == Qt::Horizontal ? shown(t_.text(0, section + 1)) : t_.text(section + 1, 0);
    if (role == Qt::TextAlignmentRole && orientation == Qt::Vertical)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags SampleTableModel::flags(const QModelIndex &index) const
{
    // Cells can be selected but never edited in place; editing goes through editRequested.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

SampleTableView::SampleTableView(SampleTable &table, GridClipboard &clipboard, QWidget *parent)
    : QTableView(parent), clipboard(clipboard), t_(table), model_(new SampleTableModel(table, this)),
      corner_(new QLabel(this))
{
    corner_->setAlignment(Qt::AlignCenter);
    // The corner label lets mouse events pass through to the corner button under it.
    corner_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setWordWrap(true);
    horizontalHeader()->setDefaultAlignment(Qt::Alignment(int(Qt::AlignCenter) | int(Qt::TextWordWrap)));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { applyLayout(); });
    connect(model_, &QAbstractItemModel::dataChanged, this, &SampleTableView::widenForValues);
    // Only widths the operator drags are remembered. sizing_ is true during the view's own
    // setColumnWidth calls, so those are not recorded.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (!sizing_)
            userWidths_[section] = size;
    });
    applyLayout();
}

// For example, at 96 dpi 255 twips give 255 * 96 / 1440 = 17 pixels, and 1440 twips give 96.
int SampleTableView::twipsToPixels(int twips) const { return qRound(twips * logicalDpiX() / 1440.0); }

int SampleTableView::fittedWidth(int section) const
{
    // The largest of three widths: the designed twips, the dragged width (0 if never dragged), and
    // the content's size hint.
    return std::max({twipsToPixels(t_.columnWidth(section + 1)), userWidths_.value(section), sizeHintForColumn(section)});
}

// A value arrives (typed, measured, evaluated): its column grows when it does not fit; only the
// changed cells are measured.
void SampleTableView::widenForValues(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    // The rollback restores the previous value of sizing_ on return, so a call inside applyLayout
    // leaves it true.
    const QScopedValueRollback guard(sizing_, true);
    for (int c = topLeft.column(); c <= bottomRight.column(); ++c) {
        if (isColumnHidden(c))
            continue;
        for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
            // One extra pixel leaves room for the grid line. Columns only grow here, never shrink.
            const int needed = sizeHintForIndex(model_->index(r, c)).width() + (showGrid() ? 1 : 0);
            if (needed > columnWidth(c))
                setColumnWidth(c, needed);
        }
    }
}

void SampleTableView::applyLayout()
{
    const QScopedValueRollback guard(sizing_, true);
    // Starts at 1: table column c is view section c - 1, and column 0 is the vertical header.
    for (int c = 1; c < t_.columnCount(); ++c) {
        const int w = t_.columnWidth(c);
        setColumnHidden(c - 1, w == 0);
        if (w > 0)
            setColumnWidth(c - 1, fittedWidth(c - 1));
    }
    // Rows and headers high enough for the font: two lines in the header ("NMP", "KSN").
    const QFontMetrics fm = fontMetrics();
    // The default row height is the larger of the fixed twips and the font height plus 4. For
    // example, at 96 dpi with a 16-pixel font, that is max(17, 20) = 20.
    verticalHeader()->setDefaultSectionSize(std::max(twipsToPixels(SampleTable::kRowHeight), fm.height() + 4));
    // The vertical header is at least 300 twips wide and at least as wide as its labels need.
    verticalHeader()->setFixedWidth(
        std::max(twipsToPixels(std::max(300, t_.columnWidth(0))), verticalHeader()->sizeHint().width()));
    horizontalHeader()->setFixedHeight(std::max(twipsToPixels(t_.headerHeight()), 2 * fm.lineSpacing() + 8));
    corner_->setText(t_.text(0, 0).trimmed());
    // The label covers the top-left corner exactly and is raised above the corner button.
    corner_->setGeometry(frameWidth(), frameWidth(), verticalHeader()->width(), horizontalHeader()->height());
    corner_->raise();
    // A model reset clears Qt's selection, so it is restored from the table.
    showCurrentFromTable();
}

void SampleTableView::showCurrentFromTable()
{
    // Needs at least one data cell; while syncing_ is set, a change that this class triggers
    // itself is ignored.
    if (syncing_ || t_.rowCount() < 2 || t_.columnCount() < 2)
        return;
    syncing_ = true;
    const CellRange s = t_.selection();
    // Table coordinates become model coordinates, floored at 0 so that row or column 0 maps to the
    // first data cell.
    const QModelIndex tl = model_->index(std::max(0, s.firstRow - 1), std::max(0, s.firstCol - 1));
    const QModelIndex br = model_->index(std::max(0, s.lastRow - 1), std::max(0, s.lastCol - 1));
    const QModelIndex cur = model_->index(std::max(0, t_.currentRow() - 1), std::max(0, t_.currentColumn() - 1));
    // NoUpdate moves the current index without touching the selection, which is set on the next
    // lines.
    selectionModel()->setCurrentIndex(cur, QItemSelectionModel::NoUpdate);
    // When the table's selection lies outside the grid, Qt's selection is left as it was.
    if (tl.isValid() && br.isValid())
        selectionModel()->select(QItemSelection(tl, br), QItemSelectionModel::ClearAndSelect);
    syncing_ = false;
}

void SampleTableView::syncSelectionToTable()
{
    if (syncing_)
        return;
    const QModelIndex cur = currentIndex();
    if (!cur.isValid())
        return;
    const QModelIndexList sel = selectionModel()->selectedIndexes();
    // With nothing selected, the range is just the current cell.
    CellRange r{cur.row() + 1, cur.row() + 1, cur.column() + 1, cur.column() + 1};
    if (!sel.isEmpty()) {
        // Otherwise the range is the bounding box of all selected indices, converted to table
        // coordinates.
        r = {INT_MAX, 0, INT_MAX, 0};
        for (const QModelIndex &i : sel) {
            r.firstRow = std::min(r.firstRow, i.row() + 1);
            r.lastRow = std::max(r.lastRow, i.row() + 1);
            r.firstCol = std::min(r.firstCol, i.column() + 1);
            r.lastCol = std::max(r.lastCol, i.column() + 1);
        }
    }
    syncing_ = true;
    t_.setSelection(r);
    t_.setCurrent(cur.row() + 1, cur.column() + 1);
    syncing_ = false;
}

void SampleTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    syncSelectionToTable();
}

void SampleTableView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTableView::selectionChanged(selected, deselected);
    syncSelectionToTable();
}

void SampleTableView::keyPressEvent(QKeyEvent *e)
{
    // Exactly Ctrl with no other modifier, so Ctrl+Shift+C counts as Other.
    const bool ctrl = e->modifiers() == Qt::ControlModifier;
    GridKey key = GridKey::Other;
    if (ctrl && e->key() == Qt::Key_C)
        key = GridKey::Copy;
    else if (ctrl && e->key() == Qt::Key_V)
        key = GridKey::Paste;
    else if (ctrl && e->key() == Qt::Key_X)
        key = GridKey::Cut;
    else if (ctrl && e->key() == Qt::Key_Tab)
        key = GridKey::CtrlTab;
    else if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & Qt::ControlModifier))
        key = GridKey::Enter;
    else if (e->key() == Qt::Key_Delete)
        key = GridKey::Delete;
    // The system clipboard is wrapped as two callbacks, so GridClipboard never touches
    // QApplication.
    const ClipboardText system{[] { return QApplication::clipboard()->text(); },
                               [](const QString &text) {
                                   QApplication::clipboard()->clear();
                                   QApplication::clipboard()->setText(text);
                               }};
    // The chosen handler works on the table itself, not on the view.
    const KeyOutcome out = generalKeys ? clipboard.generalKey(t_, key, system) : clipboard.sharedKey(t_, key, system);
    switch (out) {
    case KeyOutcome::PassOn:
        // PassOn leaves the key to Qt's own navigation.
        QTableView::keyPressEvent(e);
        return;
    case KeyOutcome::Edit:
        emit editRequested(t_.currentRow(), t_.currentColumn());
        break;
    case KeyOutcome::Consumed:
        // A paste changed the table directly, so the view reads the selection back from it.
        if (key == GridKey::Paste)
            showCurrentFromTable();
        break;
    }
    // Accepting the event keeps the key from reaching the parent widget.
    e->accept();
}

void SampleTableView::mouseDoubleClickEvent(QMouseEvent *e)
{
    QTableView::mouseDoubleClickEvent(e);
    // The base class runs first; the request then carries table coordinates, shifted by one.
    const QModelIndex i = indexAt(e->position().toPoint());
    if (i.isValid())
        emit editRequested(i.row() + 1, i.column() + 1);
}

void SampleTableView::contextMenuEvent(QContextMenuEvent *e)
{
    // No menu is built here; the signal passes the screen position on.
    emit contextMenuRequested(e->globalPos());
}

} // namespace orva
