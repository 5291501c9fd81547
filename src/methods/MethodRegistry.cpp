#include "MethodRegistry.h"

namespace orva {

namespace {

// The evaluation units attach their operation here, one line per method.
void attachEvaluation(MethodDescription &d)
{
    (void)d;
}

std::vector<MethodDescription> build()
{
    std::vector<MethodDescription> all{alpha4Method(),  radiumMethod(),   alpha5Method(),
                                       beta7612Method(), trevMethod(),     pb210Method(),
                                       betaAlfaMethod(), po210Method(),    aerosolMethod(),
                                       beta7613Method(), generalAlphaMethod(), generalBetaMethod()};
    for (auto &d : all)
        attachEvaluation(d);
    return all;
}

} // namespace

const std::vector<MethodDescription> &allMethodDescriptions()
{
    static const std::vector<MethodDescription> all = build();
    return all;
}

const MethodDescription *methodDescription(int id)
{
    for (const auto &d : allMethodDescriptions())
        if (d.methodId == id)
            return &d;
    return nullptr;
}

} // namespace orva
