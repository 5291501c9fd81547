#pragma once
// What a double-click (or Enter) on a cell of a method window asks and what the answer becomes.
// The dialogs only collect text; these rules decide the defaults, limits and after-effects.
#include "MethodDescription.h"
#include <QStringList>

namespace orva {

class AppContext;

enum class EditAction { Nothing, Beep, Code, Standard, Text, Repeat };

struct EditPlan {
    EditAction action = EditAction::Nothing;
    QString caption;        // "Miska č.:3" (or the row's label)
    QString prompt;
    QString defaultText;    // for Code: the code preselected
    int maxLength = 0;      // text-box limit, 0 = none
};

// Steps 1 to 3 of a cell edit: nothing while measuring; MethodId set; the dialog and its default.
EditPlan planCellEdit(const MethodDescription &d, const SampleTable &t, AppContext &ctx, int row, int column);
// Writes the answer of the dialog the plan asked for, with the column's caps and after-effects.
void applyCellAnswer(const MethodDescription &d, SampleTable &t, AppContext &ctx, int row, int column,
                     const EditPlan &plan, const QString &answer);

// The default of an empty sample-number cell from the text above: a number gets + 1, a text
// ending in digits gets its trailing number + 1 (carrying: A9 → A10); other texts stay.
QString increasedSampleNumber(const QString &above);

// Characters the TextInputDialog accepts.
bool acceptedInputChar(QChar c);
// The text-box limit by grid column in the windows that limit it.
int inputLengthLimit(int column);

// The eleven codes of the code dialog, in order, with their texts.
struct CodeOption { QString code; QString text; };
const std::vector<CodeOption> &codeOptions();
// The option preselected for a cell: its code when it is one of the options, else the method's.
QString defaultCodeChoice(const MethodDescription &d, const QString &cellText);

// The dialog caption of a row: "Miska č.:" and the row number (or the row's label).
QString rowCaption(const MethodDescription &d, const SampleTable &t, int row);

} // namespace orva
