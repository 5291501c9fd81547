/*
 * Shows six fixed standards as radio buttons, each beside a number and a text label. Only the
 * option the caller names is enabled and checked. When the dialog is accepted, it returns the name
 * of the checked option. ask builds the dialog, runs it modally and reads the answer in one call.
 */
#include "StandardChoiceDialog.h"
#include "DialogButtonsWidget.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orva {

StandardChoiceDialog::StandardChoiceDialog(const QString &caption, const QStringList &names, int option, QWidget *parent)
    : QDialog(parent), names_(names)
{
    static const char *const mass[6] = {"241", "241", "90", "241", "241", "90"};
    static const QString texts[6] = {
        QStringLiteral("Am     ALFA č.5"), QStringLiteral("Am-ZnS   ALFA č.4, Po-210"), QStringLiteral("Sr       BETA, Pb-210"),
        QStringLiteral("Am     TREV"), QStringLiteral("Am   ALFA  všeobecná"), QStringLiteral("Sr     BETA  všeobecná")};
    setWindowTitle(caption);
    // Pads the names to six so that names_[i] exists for each row; names beyond the sixth are
    // never shown.
    while (names_.size() < 6)
        names_ << QString();
    auto *grid = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        auto *b = new QRadioButton(names_[i], this);
        // option counts from 1; any option outside 1 to 6 leaves every button disabled and
        // unchecked.
        b->setEnabled(i + 1 == option);
        b->setChecked(i + 1 == option);
        options_ << b;
        grid->addWidget(b, i, 0);
        grid->addWidget(new QLabel(QString::fromLatin1(mass[i]), this), i, 1);
        grid->addWidget(new QLabel(texts[i], this), i, 2);
    }
    QHBoxLayout *buttons = okCloseButtons(this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

QString StandardChoiceDialog::answer() const
{
    // Closing or cancelling the dialog gives an empty string.
    if (result() != QDialog::Accepted)
        return {};
    for (int i = 0; i < options_.size(); ++i)
        if (options_[i]->isChecked())
            return names_[i];
    // When no button is checked (option out of range), the first name is returned, which may be
    // empty.
    return names_.value(0);
}

QString StandardChoiceDialog::ask(QWidget *parent, const QString &caption, const QStringList &names, int option)
{
    StandardChoiceDialog d(caption, names, option, parent);
    d.exec();
    return d.answer();
}

} // namespace orva
