#pragma once
// RepeatResultsDialog ("Výsledky měření"): the five cycle counts of a planchet, which of them
// count, and their sum written back into the row on "Výběr".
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
    // Closes the spectrum window ("Zavřít" and Escape, not a close from elsewhere).
    std::function<void()> closeSpectra;
    // Fills the boxes from the row (also when the dialog becomes active again).
    void refill();
    void choose();          // "Výběr"
    void openSpectra();     // "Spektra"
    void closeAll();        // "Zavřít"
    QString sumText() const;
    QCheckBox *check(int k) const { return checks_[size_t(k)]; }

protected:
    void changeEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void recompute();
    AppContext &ctx_;
    SampleTable &t_;
    int methodId_;
    int row_;
    int planchet_ = 0;
    std::array<QLineEdit *, 5> counts_{};
    std::array<QCheckBox *, 5> checks_{};
    QLabel *sum_;
};

} // namespace orva
