#pragma once
// TextInputDialog: a prompt, one line of text with the accepted characters only, "Ok" and "Zavřít".
#include <QDialog>

class QLineEdit;
class QLabel;

namespace orva {

class TextInputDialog : public QDialog {
    Q_OBJECT
public:
    TextInputDialog(const QString &prompt, const QString &caption, const QString &defaultText, int maxLength,
                    QWidget *parent = nullptr);
    QString answer() const;            // empty when closed without an answer
    QLineEdit *edit() const { return edit_; }
    // Shows the dialog modally; the typed text, or empty.
    static QString ask(QWidget *parent, const QString &prompt, const QString &caption, const QString &defaultText,
                       int maxLength = 0);

protected:
    void showEvent(QShowEvent *e) override;

private:
    QLineEdit *edit_;
    QLabel *label_;
};

} // namespace orva
