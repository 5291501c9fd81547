/*
 * Declares the modal dialog for the two quantiles and the chemical yield. The accessors expose its
 * controls. form_ carries the choices made in the tables from choose to save.
 */
#pragma once
// "Konstanty pro výpočet A, NVA a NDA": the quantiles u(1-α), u(1-β) and the chemical yield.
#include "AppContext.h"
#include "ConfigForms.h"
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace orva {

class StatisticsDialog : public QDialog {
    Q_OBJECT
public:
    explicit StatisticsDialog(AppContext &ctx, QWidget *parent = nullptr);
    QTableWidget *alphaTable() const { return tables_[0]; }
    QTableWidget *betaTable() const { return tables_[1]; }
    QLabel *alphaLabel() const { return labels_[0]; }
    QLabel *betaLabel() const { return labels_[1]; }
    QLineEdit *yieldBox() const { return yield_; }
    QPushButton *saveButton() const { return save_; }

private:
    void choose(int table, int row);
    void save();
    AppContext &ctx_;
    StatisticsForm form_;
    // Index 0 is 1-α and index 1 is 1-β, for both tables_ and labels_.
    QTableWidget *tables_[2];
    QLabel *labels_[2];
    QLineEdit *yield_;
    QPushButton *save_;
};

} // namespace orva
