/*
 * Shared helpers of the configuration dialogs. NumberBox is a line edit with an optional length
 * limit and character filter that selects its text on focus. The look functions grey or colour
 * controls and labels. buttonRow lines the buttons up under the dialog. showRefusal turns a
 * refused save into a warning and moves the focus back to the box to correct.
 */
#include "NumberBoxWidget.h"
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QValidator>

namespace orva {
namespace {

// Typed and pasted text alike: a character outside the accepted set is refused.
class CharValidator : public QValidator {
public:
    CharValidator(std::function<bool(QChar)> accepted, QObject *parent)
        : QValidator(parent), accepted_(std::move(accepted))
    {
    }
    // The whole text is checked on every edit, so a paste with one refused character is rejected
    // whole. Empty text is Acceptable.
    State validate(QString &input, int &) const override
    {
        for (QChar c : input)
            if (!accepted_(c))
                return Invalid;
        return Acceptable;
    }

private:
    std::function<bool(QChar)> accepted_;
};

} // namespace

NumberBox::NumberBox(int maxLength, std::function<bool(QChar)> accepted, QWidget *parent) : QLineEdit(parent)
{
    // Zero or a negative length leaves QLineEdit's own limit.
    if (maxLength > 0)
        setMaxLength(maxLength);
    if (accepted)
        setValidator(new CharValidator(std::move(accepted), this));
}

void NumberBox::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    // After the click that gave the focus has placed the cursor.
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

void setControlLook(QWidget *control, bool editable)
{
    control->setEnabled(editable);
    control->setStyleSheet(editable ? QString() : QStringLiteral("background-color: rgb(230,230,230);"));
}

void setLabelLook(QLabel *label, bool editable)
{
    label->setStyleSheet(editable ? QStringLiteral("color: rgb(0,0,192);") : QStringLiteral("color: rgb(128,128,128);"));
}

QHBoxLayout *buttonRow(QDialog *dialog, const QList<QPushButton *> &buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *b : buttons) {
        // Buttons may be created without a parent; this makes the dialog their owner.
        b->setParent(dialog);
        row->addWidget(b);
    }
    if (!buttons.isEmpty())
        buttons.first()->setDefault(true);
    return row;
}

bool digitKey(QChar c) { return c >= u'0' && c <= u'9'; }

bool showRefusal(AppContext &ctx, const FormSave &save, QWidget *box)
{
    // Success and WriteFailed both return false here, so callers close the dialog on them.
    if (save.outcome != FormSave::Refused)
        return false;
    ctx.dialogs->message(save.refusal, QStringLiteral("Chyba"), MsgIcon::Warning);
    if (box) {
        box->setFocus();
        // Only line edits get their text selected; other widgets just take the focus.
        if (auto *line = qobject_cast<QLineEdit *>(box))
            line->selectAll();
    }
    return true;
}

} // namespace orva
