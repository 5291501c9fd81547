#pragma once
// "Měření VN": the service scan of the main or the secondary detector's high voltage; the points
// appear in the plateau window as they are counted.
#include "HvScan.h"
#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orva {

class AppContext;
class PlateauModel;

class HvScanDialog : public QDialog {
    Q_OBJECT
public:
    HvScanDialog(AppContext &ctx, PlateauModel &model, QWidget *parent = nullptr);

    // The boxes as the dialog reads them at "&START".
    HvScanSettings settings() const;
    void start();
    void stop();

    QRadioButton *mainOption() const { return main_; }
    QRadioButton *secondaryOption() const { return secondary_; }
    QLineEdit *box(const char *name) const;   // "mainMin", "mainMax", "mainStep", "guardMin", ... "time"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    QLineEdit *numberBox(const QString &name, const QString &tip, int initial, int maxDigits);
    void detectorChosen();

    AppContext &ctx_;
    PlateauModel &model_;
    QRadioButton *main_ = nullptr;
    QRadioButton *secondary_ = nullptr;
    bool running_ = false;
};

} // namespace orva
