#pragma once
// "Posun misek": moves the chosen planchet to the measuring position (0 puts it back on the
// conveyor); stays open for further moves.
#include "AppContext.h"
#include <QDialog>

class QListWidget;
class QPushButton;

namespace orva {

class PlanchetMoveDialog : public QDialog {
    Q_OBJECT
public:
    explicit PlanchetMoveDialog(AppContext &ctx, QWidget *parent = nullptr);
    QListWidget *list() const { return list_; }
    QPushButton *okButton() const { return ok_; }

private:
    AppContext &ctx_;
    QListWidget *list_;
    QPushButton *ok_;
};

} // namespace orva
