#include "TextInputDialog.h"
#include "DialogButtonsWidget.h"
#include "CellEditing.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QValidator>
#include <QVBoxLayout>

namespace orva {

namespace {

// Typed and pasted text alike: a character outside the accepted set is refused.
class InputCharsValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        for (QChar c : input)
            if (!acceptedInputChar(c))
                return Invalid;
        return Acceptable;
    }
};

} // namespace

TextInputDialog::TextInputDialog(const QString &prompt, const QString &caption, const QString &defaultText,
                                 int maxLength, QWidget *parent)
    : QDialog(parent), edit_(new QLineEdit(this)), label_(new QLabel(prompt, this))
{
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Vstup") : caption);
    label_->setWordWrap(true);
    edit_->setValidator(new InputCharsValidator(edit_));
    if (maxLength > 0)
        edit_->setMaxLength(maxLength);
    edit_->setText(defaultText);
    QHBoxLayout *buttons = okCloseButtons(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(edit_);
    layout->addLayout(buttons);
    setMinimumWidth(380);
}

void TextInputDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Centred across, at a third of the free height.
    if (QScreen *s = screen()) {
        const QRect a = s->availableGeometry();
        move(a.left() + (a.width() - width()) / 2, a.top() + (a.height() - height()) / 3);
    }
    edit_->setFocus();
    edit_->selectAll();
}

QString TextInputDialog::answer() const
{
    return result() == QDialog::Accepted ? edit_->text() : QString();
}

QString TextInputDialog::ask(QWidget *parent, const QString &prompt, const QString &caption,
                             const QString &defaultText, int maxLength)
{
    TextInputDialog d(prompt, caption, defaultText, maxLength, parent);
    d.exec();
    return d.answer();
}

} // namespace orva
