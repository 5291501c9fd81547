#pragma once
// Building blocks shared by every method evaluation: reading the counts of a row, the background
// sums, the activity with its decision threshold (NVA), detection limit (NDA) and uncertainty, the
// way results are written into the table, and the questions and notices to the operator.
// Each method unit states only what differs, mostly through its MethodTraits.
#include "AppContext.h"
#include "MethodDescription.h"
#include "MethodTraits.h"
#include "SampleTable.h"
#include <QString>
#include <QStringList>
#include <optional>

namespace orva::eval {

// Failure descriptions shown after "Chyba při vyhodnocení výsledků".
QString divisionByZeroText();
QString overflowText();

// Arithmetic that can fail the way the old runtime failed: a division by zero, a square root of
// a negative number, or a value that does not fit a single-precision number. The first failure
// is kept; every result after it is NaN and never reaches a cell.
class Calc {
public:
    double div(double a, double b);
    double sqrt(double a);
    double check(double v);        // records an overflow for a non-finite or too large value
    bool failed() const { return !failure_.isEmpty(); }
    QString failure() const { return failure_; }
    void reset() { failure_.clear(); }

private:
    QString failure_;
};

// The rows of a table that hold planchets: 1 to rowCount - 1 (one block of BETA-ALFA).
struct RowRange {
    int first = 1;
    int last = 0;
};
RowRange planchetRows(const SampleTable &table);

// A standard row puts the efficiency it measured into the efficiency column of every row of the
// range whose code keeps it (the others get an empty cell). Written out at once, every standard
// would rewrite the whole column, and a long table of standards would take time growing with the
// square of its rows. This keeps the latest value and writes each cell once, with the same
// result: a row the evaluation has not reached yet gets the value just before it is read
// (reach), every other row when the evaluation ends, however it ends (the destructor).
class EfficiencySweep {
public:
    EfficiencySweep(SampleTable &table, RowRange rows, int column, QStringList keepingCodes);
    ~EfficiencySweep();
    EfficiencySweep(const EfficiencySweep &) = delete;
    EfficiencySweep &operator=(const EfficiencySweep &) = delete;

    // The standard in 'row' measured the efficiency shown as 'text'.
    void fill(int row, const QString &text);
    // The evaluation is about to read 'row' (rows in ascending order).
    void reach(int row);

private:
    void write(int row);

    SampleTable &table_;
    const RowRange rows_;
    const int column_;
    const QStringList keeping_;
    std::optional<QString> text_;
    int filledAt_ = 0;     // the last standard row
    int reached_ = 0;      // the last row reached
};

// t, n and N of a row, as every method reads them.
struct RowCounts {
    QString code;
    int t = 1;          // whole seconds, halves to even; 0 becomes 1
    int n = 0;          // cycles, halves to even
    float N = 0;        // counts of the chosen cycles
    double T() const { return double(n) * double(t); }
};
RowCounts readCounts(const SampleTable &table, int row, int countColumn);

// Sums over the POZ rows of a range.
struct Background {
    float Nb = 0;
    double Tb = 0;
    bool any = false;
    void add(const RowCounts &c);
};

// Activity and its limits for one sample row.
struct LimitInputs {
    double N = 0, T = 0;        // counts and live time of the row
    double Nb = 0, Tb = 0;      // background
    // Calibration factors without ChemicalYield; the traits say where the yield enters.
    double KA = 0;              // of A
    double KL = 0;              // of NVA and NDA (as a rule KA)
    double KU = 0;              // of the counting term of U (as a rule KA)
};
struct Limits {
    double A = 0, NVA = 0, NDA = 0, U = 0;
};
struct Constants {
    double qV = 0, qD = 0, s = 0;
    double yield = 1;           // ChemicalYield
};
Constants constantsFor(const MethodTraits &tr, const AutomatConfig &cfg);
// Empty when any quantity cannot be formed (Tb = 0, K = 0, overflow).
std::optional<Limits> activityAndLimits(const LimitInputs &in, const Constants &c, const MethodTraits &tr);

// Columns a result goes to.
struct ResultColumns {
    int A, NVA, NDA, U;
};
// True when ReportPerStandard asks for limits ("set" is stored as 0).
bool reportsPerStandard(const AutomatConfig &cfg);
// Writes A, NVA, NDA and U by the method's rules. Leaves the cells as they are and returns false
// when a value is not a finite single-precision number.
bool writeLimits(SampleTable &table, int row, const ResultColumns &cols, const Limits &l,
                 const MethodTraits &tr, const AutomatConfig &cfg);

// Tells the request's listener what stands behind the limits written for a sample row.
void reportSampleBasis(const EvaluationRequest &req, int row, const LimitInputs &in, const Constants &c,
                       const MethodTraits &tr, const Limits &l);
// Tells the request's listener an efficiency measured on a standard row.
void reportStandardEfficiency(const EvaluationRequest &req, int row, const RowCounts &standard, double Nb,
                              double Tb, double activity, double efficiency);

// A single-precision number formatted into a cell; false (cell unchanged) when not finite.
bool writeNumber(SampleTable &table, int row, int column, double value, const char *pattern);
QString formatStored(double value, const char *pattern);   // the value as stored (single precision)

// The operator's side. A notice: it informs and waits for nobody (a series may run behind it).
void notify(AppContext &ctx, const QString &text, const QString &title, MsgIcon icon);
bool askYesNo(AppContext &ctx, const QString &text, const QString &title);
void ShowTimedNotice(AppContext &ctx, const QString &text, int seconds);
// "Chyba při vyhodnocení výsledků", a carriage return and the failure's description.
void showEvaluationError(AppContext &ctx, const QString &failure);

// Tells the operator the efficiency measured on a standard beside the configured one. Returns
// false when he answered No: the run is then abandoned (menus unlocked, pointer reset, run idle).
bool EfficiencyCheckMessage(AppContext &ctx, const MethodTraits &tr, const QString &measuredText,
                            double measured, const QString &configuredText, double configured);

// The message lines of a question joined the old way, with a carriage return alone.
QString joinLines(const QStringList &lines);

} // namespace orva::eval
