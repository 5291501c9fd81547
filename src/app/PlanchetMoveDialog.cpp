/*
 * Modal dialog that lists planchet numbers from 0 up to one less than planchetChoices(ctx) and, on
 * Ok, moves the selected planchet through movePlanchet. The dialog stays open after each move, so
 * several moves can be made in turn. Only "Zavřít" closes it, as a reject.
 */
#include "PlanchetMoveDialog.h"
#include "ServiceItems.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace orva {

PlanchetMoveDialog::PlanchetMoveDialog(AppContext &ctx, QWidget *parent) : QDialog(parent), ctx_(ctx)
{
    setWindowTitle(QStringLiteral("Posun misek"));
    setModal(true);
    list_ = new QListWidget(this);
    // If planchetChoices returns zero or less, the list stays empty and currentRow() is -1.
    for (int n = 0; n < planchetChoices(ctx_); ++n)
        list_->addItem(QString::number(n));
    list_->setCurrentRow(0);
    list_->setMaximumWidth(80);

    ok_ = new QPushButton(QStringLiteral("&Ok"), this);
    auto *close = new QPushButton(QStringLiteral("&Zavřít"), this);
    ok_->setDefault(true);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(close);
    buttons->addStretch();
    auto *column = new QVBoxLayout;
    column->addWidget(new QLabel(QStringLiteral("Miska č.:"), this));
    column->addWidget(list_);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(column);
    layout->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, [this] {
        // Guards the empty list, where no row is selected and nothing is moved.
        if (list_->currentRow() >= 0)
            movePlanchet(ctx_, list_->currentRow());
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace orva
