#pragma once
// "Nastavení komunikace": port number and line settings, stored in AUTOMAT.CFG.
#include "AppContext.h"
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace orva {

class PortDialog : public QDialog {
    Q_OBJECT
public:
    explicit PortDialog(AppContext &ctx, QWidget *parent = nullptr);

    QComboBox *portList() const { return port_; }
    QComboBox *speedList() const { return speed_; }
    QComboBox *dataBitList() const { return dataBits_; }
    QComboBox *parityList() const { return parity_; }
    QComboBox *stopBitList() const { return stopBits_; }
    QPushButton *okButton() const { return ok_; }
    // The device the chosen "Com N" is on this computer.
    QLabel *deviceLabel() const { return device_; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyServiceGate();
    void showDevice();
    void accept() override;

    AppContext &ctx_;
    QComboBox *port_, *speed_, *dataBits_, *parity_, *stopBits_;
    QPushButton *ok_, *close_;
    QLabel *device_;
};

} // namespace orva
