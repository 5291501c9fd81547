/*
 * The buttons are parented to the dialog. The returned layout has no parent until the caller adds
 * it to the dialog's own layout, which then owns it.
 */
#include "DialogButtonsWidget.h"
#include <QPushButton>

namespace orva {

QHBoxLayout *okCloseButtons(QDialog *dialog)
{
    auto *ok = new QPushButton(QStringLiteral("Ok"), dialog);
    auto *close = new QPushButton(QStringLiteral("Zavřít"), dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(close);
    return buttons;
}

} // namespace orva
