/*
 * Holds the table that drives both the constants dialog and its save. Each entry ties a float
 * field of AutomatConfig, reached through an accessor, to its frame, label, unit and display
 * format. Loading formats every field as text and keeps a copy of those texts as shown. Saving
 * checks only the boxes whose text changed and writes them into a copy of the configuration. Only
 * when every changed box passes is the copy committed, the uncertainty headings set and
 * AUTOMAT.CFG written.
 */
#include "MethodConstantsForm.h"
#include "ConfigFile.h"
#include "ConfigRules.h"
#include "Numbers.h"

namespace orva {

// Each FIELD is a captureless lambda returning a reference into the config. It converts to the
// function pointer in ConstantBox, so one entry serves both for reading and for writing.
#define FIELD(member) [](AutomatConfig &c) -> float & { return c.member; }

const std::vector<ConstantBox> &constantBoxes()
{
    // Built once on first use. An entry's position is the index shared by
    // MethodConstantsForm::texts and FormSave::box.
    static const std::vector<ConstantBox> boxes = {
        {"P4UraniumMass", " ČSN 7611 odstavec č.4 ", "m(U) =", "[g]", "#0.####", FIELD(p4UraniumMass), 0},
        {"P4UraniumActivity", " ČSN 7611 odstavec č.4 ", "a(U) =", "[Bq/g]", "#0.####", FIELD(p4UraniumActivity), 0},
        {"MethodUncertainty1", " ČSN 7611 odstavec č.4 ", "s =", "", "###0.000", FIELD(methodUncertainty[0]), 1},
        {"P4Factor", " ČSN 7611 odstavec č.4 ", "", "", "#0.######", FIELD(p4Factor), 0},
        {"P5Efficiency", " ČSN 7611 odstavec č.5 ", "Účin =", "[1/(s.Bq)]", "#0.####", FIELD(p5Efficiency), 0},
        {"P5UraniumMass", " ČSN 7611 odstavec č.5 ", "m(U)=", "[g]", "#0.####", FIELD(p5UraniumMass), 0},
        {"P5UraniumActivity", " ČSN 7611 odstavec č.5 ", "a(U)=", "[Bq/g]", "#0.####", FIELD(p5UraniumActivity), 0},
        {"MethodUncertainty2", " ČSN 7611 odstavec č.5 ", "s =", "", "###0.000", FIELD(methodUncertainty[1]), 2},
        {"P5Factor", " ČSN 7611 odstavec č.5 ", "", "", "#0.####", FIELD(p5Factor), 0},
        {"TrevEfficiency", " TREV ZORTA ", "Účin =", "[%]", "#0.####", FIELD(trevEfficiency), 0},
        {"TrevCounts", " TREV ZORTA ", "N =", "[Imp]", "#0", FIELD(trevCounts), 0},
        {"TrevTime", " TREV ZORTA ", "t =", "[s]", "#0", FIELD(trevTime), 0},
        {"MethodUncertainty4", " TREV ZORTA ", "s =", "", "###0.000", FIELD(methodUncertainty[3]), 4},
        {"BetaEfficiency", " ČSN 75 7612 ", "Účin =", "[1/(s.Bq)]", "#0.####", FIELD(betaEfficiency), 0},
        {"KclMass", " ČSN 75 7612 ", "m(z) =", "[g]", "###0.000", FIELD(kclMass), 0},
        {"KclActivity", " ČSN 75 7612 ", "KCl =", "[Bq/g]", "###0.##", FIELD(kclActivity), 0},
        {"MethodUncertainty3", " ČSN 75 7612 ", "s =", "", "###0.000", FIELD(methodUncertainty[2]), 3},
        {"Pb210Efficiency", " Pb-210", "Účin =", "[1/(s.Bq)]", "###0.##", FIELD(pb210Efficiency), 0},
        {"MethodUncertainty5", " Pb-210", "s =", "", "###0.000", FIELD(methodUncertainty[4]), 5},
        {"Po210TracerActivity", " Po-210", "A(z) =", "[Bq]", "###0.##", FIELD(po210TracerActivity), 0},
        {"MethodUncertainty6", " Po-210", "s =", "", "###0.000", FIELD(methodUncertainty[5]), 6},
        {"RadiumEfficiency", "Ra-226", "Účin =", "[1/(s.Bq)]", "#0.000", FIELD(radiumEfficiency), 0},
        {"RadiumBackgroundRate", "Ra-226", "Np =", "[ 1/s]", "#0.00", FIELD(radiumBackgroundRate), 0},
        {"RadiumBackgroundTime", "Ra-226", "tp =", "[s]", "#0", FIELD(radiumBackgroundTime), 0},
    };
    return boxes;
}

#undef FIELD

MethodConstantsForm loadMethodConstantsForm(const AutomatConfig &cfgIn)
{
    // A copy, because the field accessors take a non-const reference.
    AutomatConfig cfg = cfgIn;
    MethodConstantsForm f;
    for (const ConstantBox &b : constantBoxes())
        f.texts.push_back(shownNumber(double(b.field(cfg)), QLatin1String(b.format), Precision::Single));
    // Kept so the save can tell untouched boxes from edited ones.
    f.shown = f.texts;
    return f;
}

QString constantLabel(const ConstantBox &box)
{
    // Frame caption, then the label, or the field name for a hidden box, then the unit after a
    // space. P4Factor gives "ČSN 7611 odstavec č.4 P4Factor"; TrevTime gives "TREV ZORTA t = [s]".
    const QString label = QString::fromUtf8(box.label).trimmed();
    return QStringLiteral("%1 %2%3")
        .arg(QString::fromUtf8(box.frame).trimmed(), label.isEmpty() ? QString::fromLatin1(box.name) : label,
             *box.unit ? QStringLiteral(" ") + QString::fromUtf8(box.unit) : QString());
}

FormSave saveMethodConstantsForm(AppContext &ctx, const MethodConstantsForm &form)
{
    // Changes go into a copy. A refusal returns before the commit, so boxes accepted earlier in
    // the loop never reach ctx either.
    AutomatConfig candidate = ctx.state.cfg;
    FormSave out;
    const std::vector<ConstantBox> &boxes = constantBoxes();
    for (size_t i = 0; i < boxes.size() && i < form.texts.size(); ++i) {
        // The shown text was rounded by the format. Reparsing an untouched box would replace the
        // stored value with the rounded one.
        if (i < form.shown.size() && form.texts[i] == form.shown[i])
            continue;   // as shown: the stored value stays (the box rounds it)
        const std::optional<double> v =
            checkBox(QLatin1String(boxes[i].name), constantLabel(boxes[i]), form.texts[i], int(i), out);
        if (!v)
            return out;
        boxes[i].field(candidate) = float(*v);
    }
    ctx.state.cfg = candidate;
    for (const ConstantBox &b : boxes)
        // The TREV window keeps its heading here.
        if (b.uncertainty != 0 && b.uncertainty != 4)
            setUncertaintyHeading(ctx, b.uncertainty);
    // The new values are already in memory here. A failed write is reported as WriteFailed, not
    // Refused, so the dialogs' showRefusal still lets them close.
    if (!writeConfig(ctx).ok())
        out.outcome = FormSave::WriteFailed;
    return out;
}

} // namespace orva
