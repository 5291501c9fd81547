/*
 * Returns the registry record's evaluation, or an empty function.
 */
#include "Evaluations.h"
#include "MethodRegistry.h"

namespace orva {

EvaluateFn evaluationFor(int methodId)
{
    const MethodRecord *r = methodRecord(methodId);
    return r ? r->evaluate : EvaluateFn{};
}

} // namespace orva
