#pragma once
// "Časové intervaly": the pause between measurements and the wait after a voltage is set.
#include "AppContext.h"
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace orva {

class IntervalsDialog : public QDialog {
    Q_OBJECT
public:
    explicit IntervalsDialog(AppContext &ctx, QWidget *parent = nullptr);
    QLineEdit *intervalBox() const { return interval_; }
    QLineEdit *settleBox() const { return settle_; }
    QPushButton *okButton() const { return ok_; }

private:
    AppContext &ctx_;
    QLineEdit *interval_, *settle_;
    QPushButton *ok_;
};

} // namespace orva
