/*
 * Builds the UPS dialog: a check box for the power-failure watch and a minutes box of at most four
 * characters, filtered by upsKeyAccepted. There is only an Ok button; it saves both values and
 * closes unless the save is refused, in which case the focus goes to the minutes box.
 */
#include "UpsDialog.h"
#include "ConfigForms.h"
#include "NumberBoxWidget.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orva {

UpsDialog::UpsDialog(AppContext &ctx, QWidget *parent) : QDialog(parent), ctx_(ctx)
{
    setWindowTitle(QStringLiteral("UPS"));
    setModal(true);
    const UpsForm form = loadUpsForm(ctx_.state.cfg);
    watch_ = new QCheckBox(QStringLiteral("Režim UPS zapnutý"), this);
    watch_->setChecked(form.watch);
    minutes_ = new NumberBox(4, upsKeyAccepted, this);
    minutes_->setText(form.minutes);

    auto *grid = new QGridLayout;
    grid->addWidget(watch_, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Čas režimu UPS"), this), 1, 0);
    grid->addWidget(minutes_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("[min]"), this), 1, 2);

    ok_ = new QPushButton(QStringLiteral("&Ok"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttonRow(this, {ok_}));
    connect(ok_, &QPushButton::clicked, this, [this] {
        // The check box state goes in as is; the minutes text is judged by saveUpsForm.
        const FormSave saved = saveUpsForm(ctx_, {watch_->isChecked(), minutes_->text()});
        if (!showRefusal(ctx_, saved, minutes_))
            accept();
    });
}

} // namespace orva
