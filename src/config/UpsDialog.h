#pragma once
// "UPS": the power-failure watch and the minutes on battery before the program ends.
#include "AppContext.h"
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace orva {

class UpsDialog : public QDialog {
    Q_OBJECT
public:
    explicit UpsDialog(AppContext &ctx, QWidget *parent = nullptr);
    QCheckBox *watchBox() const { return watch_; }
    QLineEdit *minutesBox() const { return minutes_; }
    QPushButton *okButton() const { return ok_; }

private:
    AppContext &ctx_;
    QCheckBox *watch_;
    QLineEdit *minutes_;
    QPushButton *ok_;
};

} // namespace orva
