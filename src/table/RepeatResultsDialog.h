#pragma once
// RepeatResultsDialog ("Výsledky měření"): the five cycle counts of a planchet, which of them
// count, and their sum written back into the row on "Výběr". The dialog keeps to the row it was
// opened on: the counts it shows, the spectra it opens and the row it writes are that row's.
#include "RepeatSelection.h"
#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace orva {

class AppContext;

class RepeatResultsDialog : public QDialog {
    Q_OBJECT
public:
    RepeatResultsDialog(AppContext &ctx, SampleTable &table, int methodId, int row, const QString &caption,
                        QWidget *parent = nullptr);
    // Shows the spectra of a file; false when there is no spectrum view.
    std::function<bool(const QString &path)> showSpectra;
    // Closes the spectrum window, if one is open.
    std::function<void()> closeSpectra;
    // Fills the boxes from the row and selects the row's total column (also when the dialog
    // becomes active again).
    void refill();
    void choose();          // "Výběr"
    void openSpectra();     // "Spektra"
    void reject() override; // "Zavřít" and Escape: the spectrum window closes too
    QString sumText() const;
    QCheckBox *check(int k) const { return checks_[size_t(k)]; }

signals:
    // The table's current cell was set (the grid shows it).
    void cellSelected(int row, int column);

protected:
    void changeEvent(QEvent *e) override;

private:
    void recompute();
    void selectTotal();
    AppContext &ctx_;
    SampleTable &t_;
    int methodId_;
    int row_;
    int column_;   // the column double-clicked: the total of the general windows
    int planchet_ = 0;
    std::array<QLineEdit *, 5> counts_{};
    std::array<QCheckBox *, 5> checks_{};
    QLabel *sum_;
};

} // namespace orva
