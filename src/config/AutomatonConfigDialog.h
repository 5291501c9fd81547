#pragma once
// "Konfigurace automatu": detector, ADC channels, planchets, secondary-channel test, report and
// spectra switches, the service password and the table of standards. Locked until "&Změnit";
// the detector, planchet and ADC controls open only with the service password.
#include "AppContext.h"
#include "AutomatonForm.h"
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace orva {

class NumberBox;

class AutomatonConfigDialog : public QDialog {
    Q_OBJECT
public:
    explicit AutomatonConfigDialog(AppContext &ctx, QWidget *parent = nullptr);

    bool editing() const { return editing_; }
    QPushButton *okButton() const { return ok_; }
    QPushButton *editButton() const { return edit_; }   // "&Změnit" / "&Uložit"
    QCheckBox *detectorBox(int detector) const;         // 0, 1, 2
    QRadioButton *adc256() const { return adc256_; }
    QRadioButton *adc1024() const { return adc1024_; }
    QComboBox *capacityList() const { return capacity_; }
    QLineEdit *rateBox() const;
    QComboBox *testTimeList() const { return testTime_; }
    QCheckBox *reportBox() const { return report_; }
    QCheckBox *spectraBox() const { return spectra_; }
    QLineEdit *passwordBox() const { return password_; }
    QTableWidget *table() const { return table_; }

signals:
    // "&Ok" closed the dialog: the service menu follows the password now.
    void closedWithOk();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void buildTable();
    void showForm();
    void readForm();
    void setEditing(bool on);
    void editOrSave();
    void copyCells();
    void pasteCells();
    void clearCells();

    AppContext &ctx_;
    AutomatonForm form_;
    bool editing_ = false;
    bool cellEditorOpen_ = false;
    QCheckBox *detector_[3] = {};
    QRadioButton *adc256_, *adc1024_;
    QComboBox *capacity_, *testTime_;
    NumberBox *rate_;
    QCheckBox *report_, *spectra_;
    QLineEdit *password_;
    QTableWidget *table_;
    QList<QLabel *> labels_, protectedLabels_;
    QPushButton *ok_, *edit_;
};

} // namespace orva
