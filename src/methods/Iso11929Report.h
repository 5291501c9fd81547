#pragma once
// The "ISO 11929" view of a method window as a table: per sample row the method's own A, NVA,
// NDA and uncertainty beside the ISO 11929 limits built on the same counts. The view shows it;
// printing and export take it as it is.
#include "AutomatConfig.h"
#include "DetectionTargets.h"
#include "MethodDescription.h"
#include <QStringList>

namespace orva {

namespace isoreport {
// Columns of the report table.
enum Column {
    Planchet, Code, SampleNumber, MethodA, MethodNva, MethodNda, MethodU,
    Y, UY, DecisionThreshold, DetectionLimit, Best, UBest, Lower, Upper,
    Target, TargetMet, PlannedTime, ColumnCount
};
// The mark of the target column: met, or missed (no y#, or y# above the target).
inline const QString TargetMetText = QStringLiteral("ano");
inline const QString TargetMissedText = QStringLiteral("NE");
inline const QString UnreachableText = QStringLiteral("nedosažitelný");
inline const QString UncountedBackgroundText = QStringLiteral("pozadí neměřeno");
} // namespace isoreport

struct Iso11929Report {
    SampleTable table;        // header row 0, then one row per sample row the method evaluated
    QList<int> rows;          // the method table's row of each report row
    QString unit;             // of the activity, from the method's NVA header ("Bq/l")
    double kAlpha = 0, kBeta = 0;     // as the method assigns them (NVA, NDA)
    double relativeUncertainty = 0;   // u_rel(w): the method's s
    bool tableUpToDate = true;        // false: "Analýza dat" would change the table's cells
    QStringList messages;             // what the evaluation would have told the operator
    QList<int> missed;                // report rows whose detection limit misses its target
};

// Evaluates a copy of the table quietly with a copy of the configuration and builds the report.
// Numbers are written "0.000E+00" in the shown decimal form; "není" where y# does not exist.
// Rows of a kind with a target get it, the mark and the least total counting time that meets it
// (Iso11929Plan.h; "nedosažitelný" when none does, "pozadí neměřeno" while the background rows
// hold no counts); the other rows leave those cells empty.
Iso11929Report iso11929Report(const MethodDescription &method, const SampleTable &table, const AutomatConfig &cfg,
                              const DetectionTargets &targets);

} // namespace orva
