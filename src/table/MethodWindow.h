#pragma once
// One method window for every method: toolbar, the grid of its SampleTable and a status bar,
// shaped by the method's description.
#include "MethodDescription.h"
#include "WindowHooks.h"
#include <QPointer>
#include <QWidget>
#include <memory>

class QAction;
class QLabel;
class QStatusBar;
class QToolBar;

namespace orva {

class AppContext;
class GridClipboard;
class SampleTableView;
class RepeatResultsDialog;

class MethodWindow : public QWidget {
    Q_OBJECT
public:
    // Toolbar buttons in their order (1 to 8).
    enum Button { Start, Stop, New, Save, Load, Print, Analyse, Export, ButtonCount };

    // 'clipboard' is the copied-block memory all method windows share.
    MethodWindow(const MethodDescription &d, AppContext &ctx, const WindowHooks &hooks, GridClipboard &clipboard,
                 QWidget *parent = nullptr);
    ~MethodWindow() override;

    const MethodDescription &description() const { return d_; }
    SampleTable &table() { return table_; }
    SampleTableView *grid() const { return view_; }
    QAction *button(Button b) const { return buttons_[b]; }
    QAction *isoAction() const { return iso_; }   // nullptr in a window that evaluates nothing
    QAction *limsAction() const { return lims_; } // likewise
    QAction *newMeasurementAction() const { return nov_; }
    QAction *repeatMeasurementAction() const { return opa_; }
    QString statusText() const;
    // The file the table was last started into, saved to or loaded from; empty before that.
    QString resultPath() const { return resultPath_; }
    void setInputs(std::unique_ptr<MethodInputs> inputs);

    // The toolbar commands.
    void newFile();
    void newMeasurement();
    void repeatMeasurement();
    void startMeasurement();
    void stopMeasurement();
    void saveFile();
    void loadFile();
    // "Načíst soubor" with the file already chosen.
    void loadPath(const QString &path);
    void printTable();
    void analyse();
    void exportTable();
    void exportLims();
    void showIso11929();
    // grid_DblClick: edit a cell (double-click and Enter).
    void editCell(int row, int column);
    // ShowExpectedEnd.
    void showExpectedEnd();
    // The series run: everything but "Stop měření" and the grid locked while it runs.
    void setRunLock(bool locked);
    // LockSeriesButtons: "Stop měření" and "Uložit soubor".
    void setSeriesButtonsLocked(bool locked);
    // True while this window's series runs.
    bool runLocked() const { return runLocked_; }
    void rebuildHeaders();   // after the uncertainty headings changed

public slots:
    // UpdateDetectorCaption: the second and fourth buttons.
    void setDetectorButtonsEnabled(bool on);
    // What the command engine and the series run ask of the current window (RunHooks).
    void markCurrentRow(int row);
    // A command holds the line: "Stop měření" pressed meanwhile waits for its end (RunHooks).
    void lockButtons(bool locked);
    // Every cell of the current row in one colour (RGB, red in the low byte).
    void colourCurrentRow(int rgb);

protected:
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void showContextMenu(const QPoint &pos);
    void openRepeatDialog(int row, const QString &caption);
    // WindowBackColor on the toolbar and the table's background.
    void applyBackColour();
    void applyLocks();
    // A command that would start a run or change a table while a series runs: refused with a tone.
    bool refusedDuringRun();
    TableOutput output() const;
    MethodDescription d_;
    AppContext &ctx_;
    const WindowHooks &hooks_;
    SampleTable table_;
    std::unique_ptr<MethodInputs> inputs_;
    QToolBar *toolbar_;
    SampleTableView *view_;
    QStatusBar *status_;
    QLabel *statusLabel_;
    QAction *buttons_[ButtonCount] = {};
    QAction *nov_ = nullptr;
    QAction *iso_ = nullptr;
    QAction *lims_ = nullptr;
    QAction *opa_ = nullptr;
    QPointer<RepeatResultsDialog> repeat_;
    QString resultPath_;
    bool runLocked_ = false;        // this window's series runs
    bool commandLocked_ = false;    // a command holds the line
    bool stopPending_ = false;      // "Stop měření" pressed while it did
    bool seriesButtonsLocked_ = false;   // LockSeriesButtons of another window's series
    bool detectorButtonsOff_ = false;    // no detector: nothing to stop or save
};

} // namespace orva
