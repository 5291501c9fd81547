/*
 * A dialog over one table row: five read-only boxes show the row's cycle counts, a check box
 * beside each decides whether that cycle counts, and a label shows the running sum. The column
 * layout and the arithmetic come from the RepeatSelection functions; the dialog only moves values
 * between the table and its widgets. refill reloads from the table whenever the window becomes
 * active, so edits made in the table meanwhile appear. Výběr writes the choice back and accepts;
 * Zavřít and Spektra first close any spectrum window through the callbacks the caller sets.
 */
#include "RepeatResultsDialog.h"
#include "AppContext.h"
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orva {

// The current column is captured once here, so later moves in the table do not change which total
// column the dialog uses.
RepeatResultsDialog::RepeatResultsDialog(AppContext &ctx, SampleTable &table, int methodId, int row,
                                         const QString &caption, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), ctx_(ctx), t_(table), methodId_(methodId), row_(row),
      column_(table.currentColumn()), sum_(new QLabel(QStringLiteral("0"), this))
{
    setWindowTitle(caption);
    // The dialog deletes itself when closed, so no pointer to it may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *grid = new QGridLayout;
    for (int k = 0; k < 5; ++k) {
        counts_[size_t(k)] = new QLineEdit(QStringLiteral("0"), this);
        counts_[size_t(k)]->setReadOnly(true);
        checks_[size_t(k)] = new QCheckBox(this);
        // Each toggle recomputes the sum from the boxes' current texts.
        connect(checks_[size_t(k)], &QCheckBox::toggled, this, [this] { recompute(); });
        grid->addWidget(counts_[size_t(k)], k, 0);
        grid->addWidget(checks_[size_t(k)], k, 1);
    }
    grid->addWidget(sum_, 5, 0);
    auto *pick = new QPushButton(QStringLiteral("&Výběr"), this);
    auto *spectra = new QPushButton(QStringLiteral("&Spektra"), this);
    auto *close = new QPushButton(QStringLiteral("&Zavřít"), this);
    pick->setDefault(true);
    connect(pick, &QPushButton::clicked, this, &RepeatResultsDialog::choose);
    connect(spectra, &QPushButton::clicked, this, &RepeatResultsDialog::openSpectra);
    connect(close, &QPushButton::clicked, this, &RepeatResultsDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(pick);
    buttons->addWidget(spectra);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    refill();
}

void RepeatResultsDialog::refill()
{
    const auto cols = repeatColumns(methodId_, column_);
    // For a method without these columns the boxes keep their zeros and no cell is selected.
    if (!cols)
        return;
    const auto texts = repeatCycleTexts(t_, row_, *cols);
    const auto chosen = initialRepeatChoice(t_, row_, *cols);
    for (size_t k = 0; k < 5; ++k) {
        counts_[k]->setText(texts[k]);
        // Signals are blocked while the initial choice is set, so the sum is recomputed once below
        // instead of on every toggle.
        const QSignalBlocker block(checks_[k]);
        checks_[k]->setChecked(chosen[k]);
    }
    planchet_ = repeatPlanchetNumber(t_, row_, *cols);
    recompute();
    selectTotal();
}

void RepeatResultsDialog::selectTotal()
{
    if (const auto cols = repeatColumns(methodId_, column_)) {
        t_.setCurrent(row_, cols->total);
        emit cellSelected(row_, cols->total);
    }
}

void RepeatResultsDialog::recompute()
{
    std::array<QString, 5> texts;
    std::array<bool, 5> chosen{};
    for (size_t k = 0; k < 5; ++k) {
        texts[k] = counts_[k]->text();
        chosen[k] = checks_[k]->isChecked();
    }
    sum_->setText(repeatTotal(texts, chosen).text);
}

QString RepeatResultsDialog::sumText() const { return sum_->text(); }

void RepeatResultsDialog::choose()
{
    std::array<bool, 5> chosen{};
    for (size_t k = 0; k < 5; ++k)
        chosen[k] = checks_[k]->isChecked();
    // The row the dialog shows, even when the operator has moved in the table meanwhile.
    applyRepeatSelection(t_, methodId_, row_, column_, chosen);
    // After the new total is written, the total cell is selected again and the grid told through
    // cellSelected.
    selectTotal();
    accept();
}

void RepeatResultsDialog::reject()
{
    // The callback is optional; without it there is simply no spectrum window to close.
    if (closeSpectra)
        closeSpectra();
    QDialog::reject();
}

void RepeatResultsDialog::openSpectra()
{
    if (closeSpectra)
        closeSpectra();
    const QString path = repeatSpectrumPath(ctx_.state.resultFilePath, planchet_, methodId_);
    // The dialog closes only when the file exists, a viewer callback is set and it reports
    // success; otherwise the warning is shown and the dialog stays open.
    if (QFileInfo::exists(path) && showSpectra && showSpectra(path)) {
        accept();
        return;
    }
    ctx_.dialogs->message(QStringLiteral("Soubor spektra nenalezen !"), QString(), MsgIcon::Warning);
}

void RepeatResultsDialog::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    // Losing focus also raises ActivationChange, but isActiveWindow is then false, so only gaining
    // focus refills.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        refill();
}

} // namespace orva
