#pragma once
// The grid of a method window: a QTableView over an adapter of the SampleTable. Row 0 of the
// table is the horizontal header, column 0 the vertical one; widths come from the twips.
#include "GridClipboard.h"
#include "SampleTable.h"
#include <QAbstractTableModel>
#include <QHash>
#include <QTableView>

class QLabel;

namespace orva {

class SampleTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SampleTableModel(SampleTable &table, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void reload();   // after the table changed its shape

private:
    SampleTable &t_;
    bool resetting_ = false;
};

class SampleTableView : public QTableView {
    Q_OBJECT
public:
    // 'clipboard' is the block memory shared by every method window's grid.
    SampleTableView(SampleTable &table, GridClipboard &clipboard, QWidget *parent = nullptr);
    // Twips at the screen's resolution (1440 twips to the logical inch).
    int twipsToPixels(int twips) const;
    SampleTableModel *tableModel() const { return model_; }
    // Widths, hidden columns and header heights from the table; the selection from the model.
    // A column is as wide as its designed twips, as the widest value in it, and as the operator
    // made it, whichever is most: no value is ever cut. The table's twips stay as designed
    // (printing lays out with them).
    void applyLayout();
    void showCurrentFromTable();
    bool generalKeys = false;       // the general windows' own key handler
    GridClipboard &clipboard;

signals:
    void editRequested(int row, int column);   // double-click or Enter
    void contextMenuRequested(const QPoint &globalPos);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    void syncSelectionToTable();
    int fittedWidth(int section) const;
    void widenForValues(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    SampleTable &t_;
    SampleTableModel *model_;
    QLabel *corner_;   // the header of column 0 ("č.") over the corner
    bool syncing_ = false;
    bool sizing_ = false;          // our own width changes, not the operator's
    QHash<int, int> userWidths_;   // section → the width the operator dragged it to
};

} // namespace orva
