#pragma once
// "SERVISNÍ PŘÍKAZY PRO MECHANIKU ORVA": switches the automaton's service mode and sends single
// mechanics commands; also evacuates and fills the measuring chamber.
#include "ServiceItems.h"
#include <QDialog>

class QPushButton;
class QRadioButton;

namespace orva {

class ServiceWindow : public QDialog {
    Q_OBJECT
public:
    explicit ServiceWindow(AppContext &ctx, QWidget *parent = nullptr);

    QRadioButton *option(int i) const { return options_[i]; }
    QPushButton *onButton() const { return on_; }
    QPushButton *offButton() const { return off_; }
    QPushButton *okButton() const { return ok_; }
    QPushButton *closeButton() const { return close_; }
    QPushButton *evacuateButton() const { return evacuate_; }
    QPushButton *fillButton() const { return fill_; }

    void reject() override;   // Esc and "&Zavřít": not while the service mode is on

private:
    void refresh();
    ServiceMode mode_;
    QRadioButton *options_[11] = {};
    QPushButton *on_, *off_, *ok_, *close_, *evacuate_, *fill_;
};

} // namespace orva
