#pragma once
// TextInputDialog: a prompt, one line of text with the accepted characters only, "Ok" and "Zavřít".
#include <QDialog>
#include <functional>

class QLineEdit;
class QLabel;

namespace orva {

class TextInputDialog : public QDialog {
    Q_OBJECT
public:
    // refused: called when a keystroke or a paste is refused (a character code page 1250 cannot
    // store, a control character, or text past the length limit), to sound the tone.
    TextInputDialog(const QString &prompt, const QString &caption, const QString &defaultText, int maxLength,
                    QWidget *parent = nullptr, std::function<void()> refused = {});
    QString answer() const;            // empty when closed without an answer
    QLineEdit *edit() const { return edit_; }
    // Shows the dialog modally; the typed text, or empty.
    static QString ask(QWidget *parent, const QString &prompt, const QString &caption, const QString &defaultText,
                       int maxLength = 0, std::function<void()> refused = {});

protected:
    void showEvent(QShowEvent *e) override;

private:
    QLineEdit *edit_;
    QLabel *label_;
};

} // namespace orva
