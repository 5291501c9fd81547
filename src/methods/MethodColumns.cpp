/*
 * Factories for the columns the method windows share. Each returns a ColumnDescription of header,
 * width, alignment and input rule; entry columns align left, while counts and results align right.
 * A column without an input rule keeps the empty {} it was built with.
 */
#include "MethodColumns.h"

namespace orva::columns {

const QString SampleNumberPrompt = QStringLiteral(
    "číslo vzorku\npoužitelné znaky : 0-9 | . | : | / | - | _ | ( | ) | a-z | A-Z |   |");
const QString VolumePrompt = QStringLiteral(
    "objem vzorku zpracovaného na preparát po odečtení objemu kyseliny přidané pro konzervaci [litry]");

ColumnDescription planchet(const QString &header, int width)
{
    return {header, width, CellAlign::Left, {}};
}

ColumnDescription code(int width)
{
    ColumnDescription c{QStringLiteral("Kód"), width, CellAlign::Left, {}};
    c.input.kind = InputKind::Code;
    return c;
}

ColumnDescription sampleNumber(int width, const QString &prompt)
{
    ColumnDescription c{QStringLiteral("Číslo vzorku"), width, CellAlign::Left, {}};
    c.input.kind = InputKind::SampleNumber;
    c.input.prompt = prompt;
    return c;
}

ColumnDescription description(int width, const QString &header)
{
    ColumnDescription c{header, width, CellAlign::Left, {}};
    c.input.kind = InputKind::Description;
    c.input.prompt = QStringLiteral("popis vzorku");
    return c;
}

ColumnDescription time(int width, FirstRowDefault firstRow, const QString &header)
{
    ColumnDescription c{header, width, CellAlign::Left, {}};
    c.input.kind = InputKind::Text;
    c.input.prompt = QStringLiteral("čas měření [s]");
    // Input is capped at 99999 s; firstRow chooses what the first row defaults to.
    c.input.maxValue = 99999;
    c.input.firstRow = firstRow;
    return c;
}

ColumnDescription cycles(int width, const QString &header)
{
    ColumnDescription c{header, width, CellAlign::Left, {}};
    c.input.kind = InputKind::Text;
    c.input.prompt = QStringLiteral("počet opakování měření");
    // At most 5 repetitions, matching the five cycle columns that appendCycles adds; the first row
    // defaults to One.
    c.input.maxValue = 5;
    c.input.firstRow = FirstRowDefault::One;
    return c;
}

ColumnDescription input(const QString &header, int width, const QString &prompt)
{
    ColumnDescription c{header, width, CellAlign::Left, {}};
    c.input.kind = InputKind::Text;
    c.input.prompt = prompt;
    return c;
}

ColumnDescription efficiency(int width)
{
    return input(EfficiencyHeader, width, QStringLiteral("účinnost detekce [1/(s.Bq)]"));
}

ColumnDescription counts(int width, const QString &header)
{
    ColumnDescription c{header, width, CellAlign::Right, {}};
    // Counts carry an input kind but no prompt.
    c.input.kind = InputKind::Counts;
    return c;
}

ColumnDescription result(const QString &header, int width)
{
    return {header, width, CellAlign::Right, {}};
}

ColumnDescription unused(const QString &header)
{
    // Width 0 keeps the column's place, so the column indices after it stay the same.
    return {header, 0, CellAlign::Right, {}};
}

void appendCycles(std::vector<ColumnDescription> &cols, int width, bool spaced)
{
    // Built as result columns without an input rule; for example i = 2 gives "N2 [imp]" when
    // spaced and "N2[imp]" when not.
    for (int i = 1; i <= 5; ++i)
        cols.push_back(result(QStringLiteral("N%1%2[imp]").arg(i).arg(spaced ? QStringLiteral(" ") : QString()), width));
}

QString filterFor(const QString &pattern)
{
    // The pattern fills both places: "*.dat" gives "Data (*.dat)|*.dat|Všechny soubory (*.*)|*.*".
    return QStringLiteral("Data (%1)|%1|Všechny soubory (*.*)|*.*").arg(pattern);
}

} // namespace orva::columns
