#pragma once
// "Nastavení diskriminace": the measurement and plateau windows of the four spectra methods.
#include "AppContext.h"
#include "ConfigForms.h"
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace orva {

class DiscriminationDialog : public QDialog {
    Q_OBJECT
public:
    explicit DiscriminationDialog(AppContext &ctx, QWidget *parent = nullptr);
    // block 0..3 as discriminationBlocks(); box 0 lower, 1 upper of "měření", 2 and 3 of "plato".
    QLineEdit *box(int block, int index) const { return boxes_[block][index]; }
    QPushButton *okButton() const { return ok_; }

private:
    void save();
    AppContext &ctx_;
    QLineEdit *boxes_[4][4] = {};
    QPushButton *ok_;
};

} // namespace orva
