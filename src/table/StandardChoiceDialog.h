#pragma once
// StandardChoiceDialog: the six standard names; only the method's own standard can be chosen.
#include <QDialog>
#include <QList>

class QRadioButton;

namespace orva {

class StandardChoiceDialog : public QDialog {
    Q_OBJECT
public:
    // option: 1..6, the method's standard; 0 when it has none.
    StandardChoiceDialog(const QString &caption, const QStringList &names, int option, QWidget *parent = nullptr);
    QString answer() const;   // the chosen name, or empty when closed
    static QString ask(QWidget *parent, const QString &caption, const QStringList &names, int option);

private:
    QList<QRadioButton *> options_;
    QStringList names_;
};

} // namespace orva
