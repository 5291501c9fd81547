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
#include <algorithm>

namespace orva {

namespace {

// Typed and pasted text alike: a character outside the accepted set is refused, and so is text
// beyond the length limit; either is said with the tone at once, never dropped later. The limit
// is for typing: an offered default that is longer stays whole, and the room it takes shrinks
// back to the limit as the operator shortens it.
class InputCharsValidator : public QValidator {
public:
    InputCharsValidator(int maxLength, int offeredLength, std::function<void()> refused, QObject *parent)
        : QValidator(parent), limit_(maxLength), room_(std::max(maxLength, offeredLength)), refused_(std::move(refused))
    {
    }
    State validate(QString &input, int &) const override
    {
        for (QChar c : input)
            if (!acceptedInputChar(c))
                return refuse();
        if (limit_ > 0) {
            if (input.size() > room_)
                return refuse();
            room_ = std::max(limit_, int(input.size()));
        }
        return Acceptable;
    }

private:
    State refuse() const
    {
        if (refused_)
            refused_();
        return Invalid;
    }

    int limit_;          // 0: unlimited
    mutable int room_;   // the longest text accepted now
    std::function<void()> refused_;
};

} // namespace

TextInputDialog::TextInputDialog(const QString &prompt, const QString &caption, const QString &defaultText,
                                 int maxLength, QWidget *parent, std::function<void()> refused)
    : QDialog(parent), edit_(new QLineEdit(this)), label_(new QLabel(prompt, this))
{
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Vstup") : caption);
    label_->setWordWrap(true);
    edit_->setValidator(new InputCharsValidator(maxLength, int(defaultText.size()), std::move(refused), edit_));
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
                             const QString &defaultText, int maxLength, std::function<void()> refused)
{
    TextInputDialog d(prompt, caption, defaultText, maxLength, parent, std::move(refused));
    d.exec();
    return d.answer();
}

} // namespace orva
