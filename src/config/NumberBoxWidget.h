#pragma once
// The pieces the configuration dialogs share: a number box that selects its whole text when it
// gets the focus and takes only its accepted characters, the greys and blues of the controls,
// and the close button row.
#include "AppContext.h"
#include "ConfigRules.h"
#include <QLineEdit>
#include <functional>

class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace orva {

class NumberBox : public QLineEdit {
    Q_OBJECT
public:
    // accepted: nullptr takes every character.
    explicit NumberBox(int maxLength, std::function<bool(QChar)> accepted = {}, QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *e) override;
};

// Grey while locked, white while editable.
void setControlLook(QWidget *control, bool editable);
// Labels: grey (128,128,128) while locked, blue while editable.
void setLabelLook(QLabel *label, bool editable);

// A right-aligned row of buttons with the given captions; the first is the default one.
QHBoxLayout *buttonRow(QDialog *dialog, const QList<QPushButton *> &buttons);

bool digitKey(QChar c);

// A refused confirmation: the message naming the field and what it takes, and the focus on the
// box to correct. False when nothing was refused.
bool showRefusal(AppContext &ctx, const FormSave &save, QWidget *box);

} // namespace orva
