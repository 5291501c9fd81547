#pragma once
// The grid of a method window: a QTableView over an adapter of the SampleTable. Row 0 of the
// table is the horizontal header, column 0 the vertical one; widths come from the twips.
#include "GridClipboard.h"
#include "SampleTable.h"
#include <QAbstractTableModel>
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
    SampleTableView(SampleTable &table, QWidget *parent = nullptr);
    static int pixels(int twips) { return (twips + 7) / 15; }   // 1440 twips = 96 px
    SampleTableModel *tableModel() const { return model_; }
    // Widths, hidden columns and header heights from the table; the selection from the model.
    void applyLayout();
    void showCurrentFromTable();
    bool generalKeys = false;       // the general windows' own key handler
    GridClipboard clipboard;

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
    SampleTable &t_;
    SampleTableModel *model_;
    QLabel *corner_;   // the header of column 0 ("č.") over the corner
    bool syncing_ = false;
};

} // namespace orva
