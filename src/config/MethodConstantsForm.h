#pragma once
// "Parametry pro jednotlivé metody": the boxes of the method constants, their formats and the save.
#include "AppContext.h"
#include "ConfigRules.h"
#include <QString>
#include <vector>

namespace orva {

struct ConstantBox {
    const char *name;       // the field's name as show-config prints it
    const char *frame;      // frame caption
    const char *label;      // "" for the hidden boxes
    const char *unit;       // shown after the box, may be ""
    const char *format;     // how the stored value is shown
    float &(*field)(AutomatConfig &);
    int uncertainty;        // n of MethodUncertainty n, 0 for the other boxes
};

// Every box in frame order; the frames follow each other as listed.
const std::vector<ConstantBox> &constantBoxes();
inline constexpr int ConstantBoxLength = 8;

struct MethodConstantsForm {
    std::vector<QString> texts;   // one per box of constantBoxes()
    std::vector<QString> shown;   // what they showed when the dialog opened
};

MethodConstantsForm loadMethodConstantsForm(const AutomatConfig &cfg);
// "&Ok": every box read into its field (a box left as shown keeps the stored value), the
// result-column heading of each uncertainty set (not the TREV one), AUTOMAT.CFG written. A
// changed box that is no number, or a negative one, stores nothing; box = its index.
FormSave saveMethodConstantsForm(AppContext &ctx, const MethodConstantsForm &form);
QString constantLabel(const ConstantBox &box);

} // namespace orva
