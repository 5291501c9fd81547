#pragma once
// Evaluations run for what they form rather than for the table they write: the counting basis of
// every sample row's limits and the efficiencies measured on standards.
#include "AutomatConfig.h"
#include "MethodDescription.h"
#include <QStringList>
#include <map>
#include <vector>

namespace orva {

struct EvaluationRecord {
    std::map<int, SampleBasis> samples;           // by row; a row written twice keeps the last
    std::vector<StandardEfficiency> standards;    // in the order they were measured
    QStringList messages;                         // boxes and notices of a quiet evaluation
    SampleTable evaluated;                        // the copy a quiet evaluation worked on
};

// A request whose listeners fill the record while the caller's evaluation runs.
EvaluationRequest recordingRequest(EvaluationRecord &record);

// Evaluates a copy of the table with a copy of the configuration and asks nobody: efficiency
// checks go on, a measured value never goes into AUTOMAT.CFG, messages are kept as text (lines
// joined by "\n"). Neither the table nor the configuration given changes.
EvaluationRecord evaluateQuietly(const EvaluateFn &evaluate, const SampleTable &table, const AutomatConfig &cfg);

} // namespace orva
