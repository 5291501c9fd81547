#pragma once
// "Parametry pro jednotlivé metody": the constants of the methods in one frame per method.
#include "AppContext.h"
#include "MethodConstantsForm.h"
#include <QDialog>
#include <vector>

class QLineEdit;
class QPushButton;

namespace orva {

class MethodConstantsDialog : public QDialog {
    Q_OBJECT
public:
    explicit MethodConstantsDialog(AppContext &ctx, QWidget *parent = nullptr);
    // One box per entry of constantBoxes(), in that order (the hidden ones too).
    QLineEdit *box(int index) const { return boxes_.at(size_t(index)); }
    QPushButton *okButton() const { return ok_; }

private:
    void save();
    AppContext &ctx_;
    MethodConstantsForm form_;
    std::vector<QLineEdit *> boxes_;
    QPushButton *ok_;
};

} // namespace orva
