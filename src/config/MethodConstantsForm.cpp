#include "MethodConstantsForm.h"
#include "ConfigFile.h"
#include "ConfigRules.h"
#include "Numbers.h"

namespace orva {

#define FIELD(member) [](AutomatConfig &c) -> float & { return c.member; }

const std::vector<ConstantBox> &constantBoxes()
{
    static const std::vector<ConstantBox> boxes = {
        {" ČSN 7611 odstavec č.4 ", "m(U) =", "[g]", "#0.####", FIELD(p4UraniumMass), 0},
        {" ČSN 7611 odstavec č.4 ", "a(U) =", "[Bq/g]", "#0.####", FIELD(p4UraniumActivity), 0},
        {" ČSN 7611 odstavec č.4 ", "s =", "", "###0.000", FIELD(methodUncertainty[0]), 1},
        {" ČSN 7611 odstavec č.4 ", "", "", "#0.######", FIELD(p4Factor), 0},
        {" ČSN 7611 odstavec č.5 ", "Ucin =", "[1/(s.Bq)]", "#0.####", FIELD(p5Efficiency), 0},
        {" ČSN 7611 odstavec č.5 ", "m(U)=", "[g]", "#0.####", FIELD(p5UraniumMass), 0},
        {" ČSN 7611 odstavec č.5 ", "a(U)=", "[Bq/g]", "#0.####", FIELD(p5UraniumActivity), 0},
        {" ČSN 7611 odstavec č.5 ", "s =", "", "###0.000", FIELD(methodUncertainty[1]), 2},
        {" ČSN 7611 odstavec č.5 ", "", "", "#0.####", FIELD(p5Factor), 0},
        {" TREV ZORTA ", "Ucin =", "[%]", "#0.####", FIELD(trevEfficiency), 0},
        {" TREV ZORTA ", "N =", "[Imp]", "#0", FIELD(trevCounts), 0},
        {" TREV ZORTA ", "t =", "[s]", "#0", FIELD(trevTime), 0},
        {" TREV ZORTA ", "s =", "", "###0.000", FIELD(methodUncertainty[3]), 4},
        {" ČSN 75 7612 ", "Ucin =", "[1/(s.Bq)]", "#0.####", FIELD(betaEfficiency), 0},
        {" ČSN 75 7612 ", "m(z) =", "[g]", "###0.000", FIELD(kclMass), 0},
        {" ČSN 75 7612 ", "KCl =", "[Bq/g]", "###0.##", FIELD(kclActivity), 0},
        {" ČSN 75 7612 ", "s =", "", "###0.000", FIELD(methodUncertainty[2]), 3},
        {" Pb-210", "Ucin =", "[1/(s.Bq)]", "###0.##", FIELD(pb210Efficiency), 0},
        {" Pb-210", "s =", "", "###0.000", FIELD(methodUncertainty[4]), 5},
        {" Po-210", "A(z) =", "[Bq]", "###0.##", FIELD(po210TracerActivity), 0},
        {" Po-210", "s =", "", "###0.000", FIELD(methodUncertainty[5]), 6},
        {"Ra-226", "Ucin =", "[1/(s.Bq)]", "#0.000", FIELD(radiumEfficiency), 0},
        {"Ra-226", "Np =", "[ 1/s]", "#0.00", FIELD(radiumBackgroundRate), 0},
        {"Ra-226", "tp =", "[s]", "#0", FIELD(radiumBackgroundTime), 0},
    };
    return boxes;
}

#undef FIELD

MethodConstantsForm loadMethodConstantsForm(const AutomatConfig &cfgIn)
{
    AutomatConfig cfg = cfgIn;
    MethodConstantsForm f;
    for (const ConstantBox &b : constantBoxes())
        f.texts.push_back(formatSingle(b.field(cfg), QLatin1String(b.format)));
    f.shown = f.texts;
    return f;
}

bool saveMethodConstantsForm(AppContext &ctx, const MethodConstantsForm &form)
{
    AutomatConfig &cfg = ctx.state.cfg;
    const std::vector<ConstantBox> &boxes = constantBoxes();
    for (size_t i = 0; i < boxes.size() && i < form.texts.size(); ++i) {
        float &field = boxes[i].field(cfg);
        field = takeDecimal(form.texts[i], i < form.shown.size() ? form.shown[i] : QString(), field);
        // The TREV window keeps its heading here.
        if (boxes[i].uncertainty != 0 && boxes[i].uncertainty != 4)
            setUncertaintyHeading(ctx, boxes[i].uncertainty);
    }
    return writeConfig(ctx).ok();
}

} // namespace orva
