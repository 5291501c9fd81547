#include "RepeatSelection.h"
#include "Numbers.h"

namespace orva {

std::array<QString, 5> repeatCycleTexts(const SampleTable &table, int row, int firstCycleColumn)
{
    std::array<QString, 5> out;
    for (int k = 0; k < 5; ++k)
        out[size_t(k)] = table.text(row, firstCycleColumn + k);
    return out;
}

std::array<bool, 5> initialRepeatChoice(const QString &cyclesText)
{
    const int64_t n = roundHalfEven(leadingNumber(cyclesText));
    std::array<bool, 5> out{};
    for (int k = 0; k < 5; ++k)
        out[size_t(k)] = k < n;
    return out;
}

RepeatTotal repeatTotal(const std::array<QString, 5> &cycleTexts, const std::array<bool, 5> &chosen)
{
    int64_t sum = 0;
    RepeatTotal out;
    for (size_t k = 0; k < 5; ++k)
        if (chosen[k]) {
            sum += roundHalfEven(leadingNumber(cycleTexts[k]));
            ++out.chosen;
        }
    out.text = formatNumber(double(sum), QStringLiteral("######0"));
    return out;
}

RepeatTotal applyRepeatSelection(SampleTable &table, int row, int firstCycleColumn, int totalColumn, int cyclesColumn,
                                 const std::array<bool, 5> &chosen)
{
    const RepeatTotal t = repeatTotal(repeatCycleTexts(table, row, firstCycleColumn), chosen);
    table.setText(row, totalColumn, t.text);
    table.setText(row, cyclesColumn, QString::number(t.chosen));
    return t;
}

int repeatPlanchetNumber(const SampleTable &table, int row, bool fromColumn0)
{
    return fromColumn0 ? int(roundHalfEven(leadingNumber(table.text(row, 0)))) : row;
}

QString repeatSpectrumPath(const QString &resultFilePath, int planchet, bool pairedSpectra)
{
    QString ext = QStringLiteral(".SPK");
    if (pairedSpectra)
        ext = planchet % 2 != 0 ? QStringLiteral(".SPB") : QStringLiteral(".SPA");
    return resultFilePath.left(std::max<qsizetype>(0, resultFilePath.size() - 4)) + u'_'
        + formatNumber(planchet, QStringLiteral("00")) + ext;
}

} // namespace orva
