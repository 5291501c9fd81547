/*
 * Builds one radio button per entry of codeOptions and stores each button's code as a dynamic
 * property, so that option() and answer() can map buttons back to codes. ask() runs the dialog
 * modally and returns answer(), which is empty unless the dialog was accepted.
 */
#include "CodeChoiceDialog.h"
#include "DialogButtonsWidget.h"
#include "CellEditing.h"
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orva {

CodeChoiceDialog::CodeChoiceDialog(const QString &caption, const QStringList &offered, const QString &defaultCode,
                                   QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    for (const CodeOption &o : codeOptions()) {
        auto *b = new QRadioButton(o.text, this);
        b->setProperty("code", o.code);
        // UCB is never offered; the rest as the method says.
        b->setEnabled(o.code != QLatin1String("UCB") && offered.contains(o.code));
        // When defaultCode matches no option, no button starts checked.
        b->setChecked(o.code == defaultCode);
        options_ << b;
        layout->addWidget(b);
    }
    QHBoxLayout *buttons = okCloseButtons(this);
    layout->addLayout(buttons);
}

QRadioButton *CodeChoiceDialog::option(const QString &code) const
{
    for (QRadioButton *b : options_)
        if (b->property("code").toString() == code)
            return b;
    return nullptr;
}

QString CodeChoiceDialog::answer() const
{
    if (result() != QDialog::Accepted)
        return {};
    for (QRadioButton *b : options_)
        if (b->isChecked())
            return b->property("code").toString();
    // Accepted with no button checked gives "STA".
    return QStringLiteral("STA");
}

QString CodeChoiceDialog::ask(QWidget *parent, const QString &caption, const QStringList &offered,
                              const QString &defaultCode)
{
    CodeChoiceDialog d(caption, offered, defaultCode, parent);
    d.exec();
    return d.answer();
}

} // namespace orva
