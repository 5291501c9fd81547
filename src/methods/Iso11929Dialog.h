#pragma once
// "ISO 11929": the characteristic limits of every sample row of a method window beside the
// method's own results, opened from the window and kept open beside it. It works on a copy of
// the table; printing and export take the same rows. Each sample row is held to the target
// detection limit of its kind (editable here, kept in ORVA-CZ.INI [targets]), with the least
// counting time that meets it; "Nastavit časy" writes those times into the window's table.
#include "DetectionTargets.h"
#include "Iso11929Report.h"
#include "WindowHooks.h"
#include <QDialog>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace orva {

class Iso11929Dialog : public QDialog {
    Q_OBJECT
public:
    // 'window' is the table as the window shows it; print and exportTable are the window's hooks.
    // liveTable gives the window's own table for "Nastavit časy" (nullptr once the window is gone;
    // an empty function leaves the button off).
    Iso11929Dialog(const TableOutput &window, AppContext &ctx, std::function<void(const TableOutput &)> print,
                   std::function<void(const TableOutput &)> exportTable, std::function<SampleTable *()> liveTable = {},
                   QWidget *parent = nullptr);

    const Iso11929Report &report() const { return report_; }
    QTableWidget *grid() const { return grid_; }
    QPushButton *printButton() const { return print_; }
    QPushButton *exportButton() const { return export_; }
    QPushButton *setTimesButton() const { return setTimes_; }
    // One field per target kind, in the order of DetectionTargets::kinds().
    const std::vector<QLineEdit *> &targetFields() const { return targetFields_; }
    QString notes() const;

    // The target of kind i as typed in its field: kept in ORVA-CZ.INI and shown at once. A text
    // that is no target is refused with a message and the field shows the target in force.
    void applyTarget(int kind);
    // Offers the planned times for the window's table, lists what would change and what cannot
    // (unreachable, beyond the longest time a row may hold), and writes them after a Yes.
    void setPlannedTimes();

private:
    TableOutput output() const;
    void rebuild();
    void fillGrid();
    QString targetShown(const std::optional<double> &v) const;
    const MethodDescription &method_;
    AppContext &ctx_;
    QString caption_, resultPath_;
    double fontPoints_;
    SampleTable table_;           // the copy the view was opened on (or last refreshed from)
    DetectionTargets targets_;
    Iso11929Report report_;
    std::function<void(const TableOutput &)> printFn_, exportFn_;
    std::function<SampleTable *()> liveTable_;
    QLabel *notes_;
    QTableWidget *grid_;
    std::vector<QLineEdit *> targetFields_;
    QPushButton *print_, *export_, *setTimes_;
};

// The installer of the window hook: opens the view over the window.
void installIso11929View(AppContext &ctx, WindowHooks &hooks);

} // namespace orva
