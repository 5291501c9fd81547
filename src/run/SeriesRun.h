#pragma once
// The series run of a method window: every row from the start planchet on is counted, written and
// saved; at the end the planchet goes back, the window is unlocked and the table evaluated.
#include "Link.h"
#include "MethodDescription.h"
#include "PlateauModel.h"
#include "RunDescription.h"
#include <functional>

namespace orva {

class AppContext;
class SampleTable;

// The window the run works on.
struct RunTarget {
    SampleTable *table = nullptr;
    // SaveTable of the window (BETA-ALFA: its own result file); must write atomically.
    std::function<bool()> saveTable;
    // The window's evaluation: fromRun = true after a standard-sample row (dr_vyh = 1), false at
    // the end of a completed series (dr_vyh = 0).
    EvaluateFn evaluate;
    // The plateau window's model, where standard rows and plateau files show their plateau; a run
    // without one keeps the plateau to itself.
    PlateauModel *plateau = nullptr;
};

class SeriesRun {
public:
    SeriesRun(AppContext &ctx, const RunDescription &d, RunTarget target);
    void run();

    // What happened, for the caller and the tests.
    bool completed() const { return completed_; }
    int lastRow() const { return lastRow_; }

private:
    void runCommon();
    void runBetaAlfa();
    bool prepare();                    // steps before the row loop; false: leave at once
    int firstPlanchet();
    void lock();
    bool setBlockVoltages();           // BETA-ALFA: the voltages of a block; false: the series ends
    void measureRow(int row, const QString &code, const QString &spectrumExtension);
    void markRow(int row, const CommandOutcome &command);
    void interrupted(int row, int repeat);
    void spectrumNotWritten(const QString &why);
    void standardRow(int row, const QString &code);
    void serviceRow(int row);
    void endOfRow();
    void endSteps(bool evaluate);
    void runError(const QString &description);
    void save();
    void select(int row);
    // The note column of the run's row: the operator's description stays, and every note of the
    // run follows it and is logged.
    void startRowNote(int row);
    void addRowNote(const QString &note);
    bool isEr(int row) const;
    void status(const QString &text);

    AppContext &ctx_;
    const RunDescription &d_;
    RunTarget t_;
    SampleTable &table_;
    PlateauModel ownPlateau_;
    PlateauModel &plateau_;
    bool completed_ = false;
    bool ended_ = false;
    bool prepared_ = false;
    bool spectrumFailureShown_ = false;
    int lastRow_ = 0;
    int noteRow_ = 0;      // the row whose note column the run looks after
    QString noteCell_;     // what the run last put there
};

} // namespace orva
