#include "Evaluations.h"
#include "AppState.h"

namespace orva {

EvaluateFn evaluationFor(int methodId)
{
    switch (methodId) {
    case MethodAlpha4: return &evaluateAlpha4;
    case MethodRadium: return &evaluateRadium;
    case MethodAlpha5: return &evaluateAlpha5;
    case MethodBeta7612: return &evaluateBeta7612;
    case MethodTrev: return &evaluateTrev;
    case MethodPb210: return &evaluatePb210;
    case MethodBetaAlfa: return &evaluateBetaAlfa;
    case MethodPo210: return &evaluatePo210;
    case MethodAerosol: return &evaluateAerosol;
    case MethodBeta7613: return &evaluateBeta7613;
    default: return {};
    }
}

} // namespace orva
