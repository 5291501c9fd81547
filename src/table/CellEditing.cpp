/*
 * Turns a double-click or Enter on a grid cell into an EditPlan, then writes the dialog's answer
 * back. planCellEdit checks the run state and the bounds, records the method id in the shared
 * state, picks the dialog kind from the column's InputRule and works out its default text.
 * applyCellAnswer takes that plan and the answer, writes the cell, applies the column's caps and
 * after-effects, and then calls the method's afterEdit hook. Each non-empty text answer is kept in
 * ctx.state.lastInputAnswer, which later defaults fall back on. Both calls expect the same method,
 * table, row and column.
 */
#include "CellEditing.h"
#include "AppContext.h"
#include "Numbers.h"
#include "TextCodec.h"

namespace orva {

namespace {

// "?" counts as empty, so an unknown value is offered a default just as an empty cell is.
bool isEmptyOrUnknown(const QString &s) { return s.isEmpty() || s == QLatin1String("?"); }

// Sample numbers may be longer than a single holds; typed values are singles and print as such.
QString numberText(double v) { return plainNumber(v, Precision::Double); }
QString singleText(float v) { return plainNumber(double(v), Precision::Single); }

// True only for a non-blank text that converts as a whole once NormalizeDecimal has run on it;
// *value is written only in that case.
bool readsAsNumber(const QString &text, double *value)
{
    bool ok = false;
    const double v = NormalizeDecimal(text.trimmed()).toDouble(&ok);
    if (ok && value)
        *value = v;
    return ok && !text.trimmed().isEmpty();
}

// Order of precedence: a fixed Trev efficiency from the config beats everything, even a filled
// cell; then the cell's own text unless it is empty or "?"; then the cell above, from row 2 on,
// where the rule allows it; then the rule's first-row default; and last, the previous answer.
QString defaultFor(const MethodDescription &d, const SampleTable &t, AppContext &ctx, int row, int column)
{
    const InputRule &rule = d.input(column);
    const QString cell = t.text(row, column);
    if (rule.fixedTrevEfficiency)
        return singleText(ctx.state.cfg.trevEfficiency);
    if (!isEmptyOrUnknown(cell))
        return cell;
    const QString above = row >= 2 ? t.text(row - 1, column) : QString();
    // Below row 1 the cell above is offered, an empty one too; only the present time of the
    // precipitation column stands in for an empty cell above.
    if (row >= 2 && rule.defaultFromAbove && !(above.isEmpty() && rule.firstRow == FirstRowDefault::Now)) {
        // An empty cell above is offered as empty. A Now rule never gets here, because the
        // condition above sends it to the present time.
        if (above.isEmpty())
            return above;
        if (rule.kind == InputKind::SampleNumber) {
            // With a format, the value above must be positive: "12" gives 13 in that format, while
            // 0 or less falls back to the last answer. Without a format, increasedSampleNumber
            // keeps any letters.
            if (!rule.aboveFormat.isEmpty()) {
                const double v = TextToNumber(above);
                if (v > 0)
                    return formatNumber(v + 1, rule.aboveFormat);
                return ctx.state.lastInputAnswer;
            }
            return increasedSampleNumber(above);
        }
        if (!rule.aboveFormat.isEmpty())
            return formatNumber(TextToNumber(above), rule.aboveFormat);
        return above;
    }
    // One and LastTime give a value only on row 1. Now gives the present time on every row that
    // reaches this point. Any other case ends in the last answer.
    switch (rule.firstRow) {
    case FirstRowDefault::One:
        if (row == 1)
            return QStringLiteral("1");
        break;
    case FirstRowDefault::LastTime:
        if (row == 1)
            return formatNumber(ctx.state.requestedTime, QStringLiteral("####0"));
        break;
    case FirstRowDefault::Now:
        return formatDateTime(ctx.clock->now(), QStringLiteral("dd.mm.yyyy hh:nn"));
    case FirstRowDefault::None:
        break;
    }
    return ctx.state.lastInputAnswer;
}

} // namespace

QString rowCaption(const MethodDescription &d, const SampleTable &t, int row)
{
    return QStringLiteral("Miska č.:") + (d.dialogCaptionFromColumn0 ? t.text(row, 0) : QString::number(row));
}

// The plan keeps action Nothing and no caption while measuring, and for the header row, column 0
// or any index outside the table.
EditPlan planCellEdit(const MethodDescription &d, const SampleTable &t, AppContext &ctx, int row, int column)
{
    EditPlan plan;
    if (ctx.state.runState == RunState::Measuring || row < 1 || row >= t.rowCount() || column < 1 || column >= t.columnCount())
        return plan;
    // Set before the dialog kind is chosen, so a plan that ends in Nothing, Beep or Repeat still
    // leaves the method id set.
    ctx.state.methodId = int16_t(d.methodId);
    const InputRule &rule = d.input(column);
    plan.caption = rowCaption(d, t, row);
    if (d.isSeparatorRow && d.isSeparatorRow(t, row)) {
        if (rule.kind == InputKind::Code)
            plan.action = EditAction::Beep;
        return plan;
    }
    // A column bound to one code does nothing on the rows of other codes.
    if (!rule.onlyForCode.isEmpty() && t.code(row) != rule.onlyForCode)
        return plan;
    switch (rule.kind) {
    case InputKind::None:
        return plan;
    case InputKind::Code:
        plan.action = EditAction::Code;
        plan.defaultText = defaultCodeChoice(d, t.text(row, column));
        return plan;
    case InputKind::Counts:
        plan.action = EditAction::Repeat;
        plan.caption = QStringLiteral("Výsledky měření :") + plan.caption;
        return plan;
    case InputKind::Description:
        // Rows with a standard code get the Standard dialog; other rows fall through to a plain
        // text box.
        if (d.standardCodes.contains(t.code(row))) {
            plan.action = EditAction::Standard;
            return plan;
        }
        break;
    case InputKind::SampleNumber:
    case InputKind::Text:
        break;
    }
    plan.action = EditAction::Text;
    plan.prompt = rule.prompt;
    plan.defaultText = defaultFor(d, t, ctx, row, column);
    // 0 means no limit; columns that inputLengthLimit doesn't list give 0 as well.
    plan.maxLength = d.limitInputLength ? inputLengthLimit(column) : 0;
    return plan;
}

void applyCellAnswer(const MethodDescription &d, SampleTable &t, AppContext &ctx, int row, int column,
                     const EditPlan &plan, const QString &answer)
{
    const InputRule &rule = d.input(column);
    // Nothing, Beep and Repeat write nothing and also skip afterEdit.
    switch (plan.action) {
    case EditAction::Nothing:
    case EditAction::Beep:
    case EditAction::Repeat:
        return;
    case EditAction::Code: {
        // The code cell takes the answer even when the dialog was closed.
        t.setText(row, column, answer);
        // Only the first three letters decide, in upper case: "vzo" and "VZOrek" both give VZO,
        // and a known code fills the description in column 3.
        const QString code = answer.left(3).toUpper();
        if (d.codeDescriptions.contains(code))
            t.setText(row, 3, d.codeDescriptions.value(code));
        if (d.afterCode)
            d.afterCode(t, ctx, row, code);
        break;
    }
    case EditAction::Standard:
        t.setText(row, column, answer);
        break;
    case EditAction::Text:
        // An empty answer is written only when alwaysWrite is set. Otherwise, unless the rule is
        // NumberForm, it returns before the caps and afterEdit; under NumberForm the existing text
        // is reformatted.
        if (!answer.isEmpty()) {
            t.setText(row, column, answer);
            ctx.state.lastInputAnswer = answer;
        } else if (rule.alwaysWrite) {
            t.setText(row, column, answer);
        } else if (rule.after != AfterEffect::NumberForm) {
            return;
        }
        // The cap compares at single precision: with maxValue 100, "250" becomes "100".
        if (rule.maxValue > 0 && TextToNumber(t.text(row, column)) > float(rule.maxValue))
            t.setText(row, column, QString::number(rule.maxValue));
        if (rule.after == AfterEffect::NumberForm)
            t.setText(row, column, singleText(TextToNumber(t.text(row, column))));
        // Column 20 gets column 8 divided by column 7 to four places: masses 2 and 3 give 1.5000.
        // A first mass of 0 or less gives 1.0000.
        if (rule.after == AfterEffect::MassRatio) {
            const float m1 = TextToNumber(t.text(row, 7));
            const float m2 = TextToNumber(t.text(row, 8));
            t.setText(row, 20, formatNumber(m1 > 0 ? double(m2 / m1) : 1.0, QStringLiteral("#0.0000")));
        }
        break;
    }
    if (d.afterEdit)
        d.afterEdit(t, row, column);
}

// A text that reads whole as a number is raised by one as a number. Only otherwise is its trailing
// digit run looked at.
QString increasedSampleNumber(const QString &above)
{
    double v = 0;
    if (readsAsNumber(above, &v))
        return numberText(v + 1);
    int start = above.size();
    // Only ASCII digits count, so the character arithmetic below stays within '0' to '9'.
    while (start > 0 && above.at(start - 1).isDigit() && above.at(start - 1).unicode() < 128)
        --start;
    // No trailing digits: the text is offered unchanged, e.g. "ABC".
    if (start == above.size())
        return above;
    // Digit by digit, so that a trailing number of any length carries (A99 gives A100).
    QString digits = above.mid(start);
    int i = int(digits.size()) - 1;
    for (; i >= 0 && digits[i] == u'9'; --i)
        digits[i] = u'0';
    if (i >= 0)
        digits[i] = QChar(digits[i].unicode() + 1);
    else
        digits.prepend(u'1');
    return above.left(start) + digits;
}

bool acceptedInputChar(QChar c) { return storableChar(c); }

int inputLengthLimit(int column)
{
    switch (column) {
    case 2: return 10;
    case 3: return 100;
    case 4: return 5;
    case 5: return 1;
    case 9: return 6;
    default: return 0;
    }
}

const std::vector<CodeOption> &codeOptions()
{
    static const std::vector<CodeOption> options{
        {"STA", QStringLiteral("STA -etalon ALFA, měření plata")},
        {"STB", QStringLiteral("STB -etalon BETA, měření plata")},
        {"VZO", QStringLiteral("VZO -vzorek")},
        {"VZP", QStringLiteral("VZP -vzorek s přídavkem")},
        {"POZ", QStringLiteral("POZ -pozadí")},
        {"KCL", QStringLiteral("KCL -standard")},
        {"URA", QStringLiteral("URA -standard")},
        {"PBB", QStringLiteral("PBB -standard")},
        {"UCA", QStringLiteral("UCA -standard")},
        {"UCB", QStringLiteral("UCB -standard")},
        {"SPE", QStringLiteral("SPE -standard ALFA/BETA, měření spektra")},
    };
    return options;
}

// The first three letters of the cell, in upper case, are matched against the dialog's options; a
// cell holding "pozadi" preselects POZ.
QString defaultCodeChoice(const MethodDescription &d, const QString &cellText)
{
    const QString code = cellText.left(3).toUpper();
    for (const auto &o : codeOptions())
        if (o.code == code)
            return code;
    return d.defaultCode;
}

} // namespace orva
