#pragma once
// CodeChoiceDialog: the eleven sample codes as options, only the method's enabled.
#include "MethodDescription.h"
#include <QDialog>
#include <QList>

class QRadioButton;

namespace orva {

class CodeChoiceDialog : public QDialog {
    Q_OBJECT
public:
    CodeChoiceDialog(const QString &caption, const QStringList &offered, const QString &defaultCode,
                     QWidget *parent = nullptr);
    QString answer() const;   // the chosen code, or empty when closed
    QRadioButton *option(const QString &code) const;
    static QString ask(QWidget *parent, const QString &caption, const QStringList &offered, const QString &defaultCode);

private:
    QList<QRadioButton *> options_;
};

} // namespace orva
