/*
 * Builds the list of method records once, on first use, in menu order. Each window description
 * receives its record's catalogue strings and evaluation, and each run description its method id
 * and plateau code. Lookups scan this static list, so the pointers they return remain valid for
 * the rest of the program.
 */
#include "MethodRegistry.h"
#include "MethodCodes.h"

namespace orva {

namespace {

// What a window shows of its method comes from the method's one record.
void completeWindow(MethodRecord &r)
{
    // A record without a window, such as method 4, keeps no description to complete.
    if (!r.window)
        return;
    MethodDescription &d = *r.window;
    d.methodId = r.catalogue.id;
    d.windowName = QString::fromUtf8(r.catalogue.window);
    d.caption = QString::fromUtf8(r.catalogue.caption);
    d.resultFolder = QString::fromUtf8(r.catalogue.folder);
    d.extension = QString::fromUtf8(r.catalogue.extension);
    // The window evaluates with the record's own function, which may be empty.
    d.evaluate = r.evaluate;
}

std::vector<MethodRecord> build()
{
    // The order here is the menu order; a new method is one more entry.
    std::vector<MethodRecord> all{alpha4Record(),   radiumRecord(),       alpha5Record(),
                                  alphaEkRecord(),  beta7612Record(),     trevRecord(),
                                  pb210Record(),    betaAlfaRecord(),     po210Record(),
                                  aerosolRecord(),  beta7613Record(),     generalAlphaRecord(),
                                  generalBetaRecord()};
    for (MethodRecord &r : all) {
        completeWindow(r);
        if (r.run) {
            r.run->methodId = r.catalogue.id;
            r.run->plateauCode = plateauCodeOf(r.catalogue.id);
        }
    }
    return all;
}

} // namespace

const std::vector<MethodRecord> &methodRecords()
{
    // The list is built the first time it is needed and never changes afterwards.
    static const std::vector<MethodRecord> all = build();
    return all;
}

const MethodRecord *methodRecord(int id)
{
    // A linear scan; if two records shared an id, the first would win.
    for (const MethodRecord &r : methodRecords())
        if (r.catalogue.id == id)
            return &r;
    return nullptr;
}

const std::vector<MethodDescription> &allMethodDescriptions()
{
    // These are copies, whereas methodDescription returns pointers into the records themselves.
    static const auto windows = [] {
        std::vector<MethodDescription> v;
        for (const MethodRecord &r : methodRecords())
            if (r.window)
                v.push_back(*r.window);
        return v;
    }();
    return windows;
}

const RunDescription *runDescriptionFor(int methodId)
{
    const MethodRecord *r = methodRecord(methodId);
    return r && r->run ? &*r->run : nullptr;
}

const MethodDescription *methodDescription(int id)
{
    const MethodRecord *r = methodRecord(id);
    return r && r->window ? &*r->window : nullptr;
}

} // namespace orva
