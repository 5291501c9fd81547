#pragma once
// The results of a table for a laboratory information system, in ISO 11929 terms: one record per
// evaluated sample, as CSV (RFC 4180, UTF-8, CR LF, a header line) or as a JSON array of objects
// with the same members in the same order. The columns are a contract (README):
//   planchet, sample, code, description, method, unit, y, u_y, k, y_star, y_hash, y_best, u_best,
//   lower, upper, alpha, beta, gamma, detected, target, target_met, count_time_s
#include "AutomatConfig.h"
#include "DetectionTargets.h"
#include "Iso11929.h"
#include "WindowHooks.h"
#include <QByteArray>
#include <QStringList>
#include <vector>

namespace orva {

struct LimsRecord {
    QString planchet, sample, code, description;   // cells 0, 2, 1 and 3 of the row, trimmed
    int method = 0;                // the method number (orva-cz … --method N)
    QString unit;                  // of y and everything after it ("Bq/l")
    iso11929::Limits limits;       // as evaluate --iso11929 gives them
    double k = 1;                  // coverage factor of u_y: a standard uncertainty
    double alpha = 0, beta = 0, gamma = 0.05;   // probabilities of the errors and of the interval
    std::optional<double> target;  // none: the row's kind has no target
    double countTime = 0;          // n · t of the row, s
    bool detected() const { return limits.y > limits.decisionThreshold; }
    std::optional<bool> targetMet() const;
};

struct LimsExport {
    std::vector<LimsRecord> records;
    QStringList warnings;          // rows without limits (no positive times or factor K)
    QStringList messages;          // what the evaluation would have told the operator
};

// Evaluates a copy of the table quietly (as the ISO 11929 view does) and makes one record per
// sample row with limits, in row order.
LimsExport limsRecords(const MethodDescription &method, const SampleTable &table, const AutomatConfig &cfg,
                       const DetectionTargets &targets);

// α (β) of a quantile k_{1−α}: the nominal 0.01, 0.05 or 0.10 of the three quantiles the
// configuration offers (2.326, 1.645, 1.282), else Φ(−k).
double errorProbability(double quantile);

// Numbers in the shortest form that reads back as the same double, "." as the point; y_hash,
// target and target_met empty (CSV) or null (JSON) when they do not exist; detected and
// target_met 1 or 0.
QByteArray limsCsv(const std::vector<LimsRecord> &records);
QByteArray limsJson(const std::vector<LimsRecord> &records);

enum class LimsFormat { None, Csv, Json };
// By the file's suffix, in any case.
LimsFormat limsFormatOf(const QString &path);

// "Export pro LIMS (CSV, JSON)…" of a method window: the file is chosen in the method's result
// folder (offered: the result file's name with .csv; a name without .csv or .json gets .csv), an
// existing one is replaced only after a Yes, and the operator is told where the records went.
void exportLimsFromWindow(AppContext &ctx, const TableOutput &out);
void installLimsExport(AppContext &ctx, WindowHooks &hooks);

} // namespace orva
