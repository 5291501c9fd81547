/*
 * Widget-free logic behind the repeat-results dialog: the per-method column layout, reading the
 * five cycle cells, the initial choice, the sum of the chosen cycles, writing the result back, and
 * the spectrum file name. Each function works only on the SampleTable and values it is passed, so
 * the dialog and any other caller get the same results from the same row.
 */
#include "RepeatSelection.h"
#include "MethodCodes.h"
#include "Numbers.h"
#include <cmath>

namespace orva {

std::optional<RepeatColumns> repeatColumns(int methodId, int currentColumn)
{
    switch (methodId) {
    case 1: return RepeatColumns{16, 11, 5, false};
    // Radium keeps every total in 8 (the run writes it there, the evaluation reads it there) and
    // the cycles in 5; columns 4 (time) and 6 (volume) are the operator's inputs and stay untouched.
    case 2: return RepeatColumns{15, 8, 5, true};
    case 3: case 5: case 7: case 9: return RepeatColumns{15, 10, 5, false};
    case 6: return RepeatColumns{13, 8, 5, false};
    case 8: case 10: return RepeatColumns{15, 10, 5, true};
    // For methods 13 and 14 the total goes into the column the dialog was opened on.
    case 13: case 14: return RepeatColumns{16, currentColumn, 5, true};
    default: return std::nullopt;
    }
}

std::array<QString, 5> repeatCycleTexts(const SampleTable &table, int row, const RepeatColumns &cols)
{
    std::array<QString, 5> out;
    for (int k = 0; k < 5; ++k)
        out[size_t(k)] = table.text(row, cols.firstCycle + k);
    return out;
}

std::array<bool, 5> initialRepeatChoice(const SampleTable &table, int row, const RepeatColumns &cols)
{
    // Example: "3" in the cycles column gives n = 3, so cycles 1 to 3 are checked; a value of 0 or
    // below checks none, and anything above 5 checks all five.
    const int64_t n = roundHalfEven(leadingNumber(table.text(row, cols.cycles)));
    std::array<bool, 5> out{};
    for (int k = 0; k < 5; ++k)
        out[size_t(k)] = k < n;
    return out;
}

RepeatTotal repeatTotal(const std::array<QString, 5> &cycleTexts, const std::array<bool, 5> &chosen)
{
    // Summed as doubles: whole counts stay exact, and a cell far out of range cannot overflow.
    double sum = 0;
    RepeatTotal out;
    for (size_t k = 0; k < 5; ++k)
        if (chosen[k]) {
            const double v = leadingNumber(cycleTexts[k]);
            if (std::isfinite(v))
                sum += std::nearbyint(v);
            ++out.chosen;
        }
    out.text = formatNumber(sum, QStringLiteral("######0"));
    return out;
}

bool applyRepeatSelection(SampleTable &table, int methodId, int row, int currentColumn, const std::array<bool, 5> &chosen)
{
    const std::optional<RepeatColumns> cols = repeatColumns(methodId, currentColumn);
    if (!cols)
        return false;
    const RepeatTotal t = repeatTotal(repeatCycleTexts(table, row, *cols), chosen);
    table.setText(row, cols->total, t.text);
    // Only the number of chosen cycles is stored, so a choice of cycles 1, 3 and 5 writes 3 and
    // reopens as cycles 1 to 3 checked.
    table.setText(row, cols->cycles, QString::number(t.chosen));
    return true;
}

int repeatPlanchetNumber(const SampleTable &table, int row, const RepeatColumns &cols)
{
    return cols.numberFromColumn0 ? int(roundHalfEven(leadingNumber(table.text(row, 0)))) : row;
}

QString repeatSpectrumPath(const QString &resultFilePath, int planchet, int methodId)
{
    QString ext = QStringLiteral(".SPK");
    if (methodId == MethodBetaAlfa || methodId == MethodAerosol)
        ext = planchet % 2 != 0 ? QStringLiteral(".SPB") : QStringLiteral(".SPA");
    return resultFilePath.left(std::max<qsizetype>(0, resultFilePath.size() - 4)) + u'_'
        + formatNumber(planchet, QStringLiteral("00")) + ext;
}

} // namespace orva
