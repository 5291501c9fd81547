#pragma once
// "Hranice VN": the high-voltage limits of the plateau measurement, per detector and method.
#include "AppContext.h"
#include "ConfigForms.h"
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace orva {

class HvLimitsDialog : public QDialog {
    Q_OBJECT
public:
    explicit HvLimitsDialog(AppContext &ctx, QWidget *parent = nullptr);
    // column 0..4 as hvLimitColumns(); index 0 MIN, 1 MAX.
    QLineEdit *box(int column, int index) const { return boxes_[column][index]; }
    QPushButton *okButton() const { return ok_; }

private:
    void save();
    AppContext &ctx_;
    QLineEdit *boxes_[5][2] = {};
    QPushButton *ok_;
};

} // namespace orva
