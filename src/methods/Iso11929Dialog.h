#pragma once
// "ISO 11929": the characteristic limits of every sample row of a method window beside the
// method's own results, opened from the window and kept open beside it. It works on a copy of
// the table; printing and export take the same rows.
#include "Iso11929Report.h"
#include "WindowHooks.h"
#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace orva {

class Iso11929Dialog : public QDialog {
    Q_OBJECT
public:
    // 'window' is the table as the window shows it; print and exportTable are the window's hooks.
    Iso11929Dialog(const TableOutput &window, const AutomatConfig &cfg, std::function<void(const TableOutput &)> print,
                   std::function<void(const TableOutput &)> exportTable, QWidget *parent = nullptr);

    const Iso11929Report &report() const { return report_; }
    QTableWidget *grid() const { return grid_; }
    QPushButton *printButton() const { return print_; }
    QPushButton *exportButton() const { return export_; }
    QString notes() const;

private:
    TableOutput output() const;
    const MethodDescription &method_;
    QString caption_, resultPath_;
    double fontPoints_;
    Iso11929Report report_;
    std::function<void(const TableOutput &)> printFn_, exportFn_;
    QLabel *notes_;
    QTableWidget *grid_;
    QPushButton *print_, *export_;
};

// The installer of the window hook: opens the view over the window.
void installIso11929View(AppContext &ctx, WindowHooks &hooks);

} // namespace orva
