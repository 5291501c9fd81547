/*
 * Builds the modal dialog that edits two times in seconds: the pause between measurements and the
 * wait after the high voltage is set. Both boxes are filled from the form loaded from the
 * configuration in the context. Ok passes both texts to saveIntervalsForm. A refusal keeps the
 * dialog open with the focus on the box at fault; any other outcome closes it as accepted.
 */
#include "IntervalsDialog.h"
#include "ConfigForms.h"
#include "NumberBoxWidget.h"
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orva {

IntervalsDialog::IntervalsDialog(AppContext &ctx, QWidget *parent) : QDialog(parent), ctx_(ctx)
{
    setWindowTitle(QStringLiteral("Časové intervaly"));
    setModal(true);
    const IntervalsForm form = loadIntervalsForm(ctx_.state.cfg);
    // At most six characters. The empty filter lets every character through, so the save alone
    // judges the text.
    interval_ = new NumberBox(6, {}, this);
    settle_ = new NumberBox(6, {}, this);
    interval_->setText(form.measureInterval);
    settle_->setText(form.hvSettleTime);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Interval mezi měřeními"), this), 0, 0);
    grid->addWidget(interval_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("[s]"), this), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Čekání po stanovení VN"), this), 1, 0);
    grid->addWidget(settle_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("[s]"), this), 1, 2);

    ok_ = new QPushButton(QStringLiteral("&Ok"));
    auto *cancel = new QPushButton(QStringLiteral("&Storno"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttonRow(this, {ok_, cancel}));
    connect(ok_, &QPushButton::clicked, this, [this] {
        const FormSave saved = saveIntervalsForm(ctx_, {interval_->text(), settle_->text()});
        // Box index 0 is the interval; any other index sends the focus to the settle box.
        // showRefusal returns false unless the save was refused, so only then does the dialog
        // accept.
        if (!showRefusal(ctx_, saved, saved.box == 0 ? interval_ : settle_))
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace orva
