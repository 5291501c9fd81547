#pragma once
// Building blocks of the method descriptions: the columns every window shares and the usual
// input rules, so that each method unit lists only what is its own.
#include "MethodDescription.h"

namespace orva::columns {

extern const QString SampleNumberPrompt;   // "číslo vzorku" and the usable characters
extern const QString VolumePrompt;         // the processed-volume prompt of the water methods

ColumnDescription planchet(const QString &header = QStringLiteral("č."), int width = 300);
ColumnDescription code(int width = 500);
ColumnDescription sampleNumber(int width, const QString &prompt = SampleNumberPrompt);
ColumnDescription description(int width, const QString &header = QStringLiteral("Popis vzorku:"));
ColumnDescription time(int width, FirstRowDefault firstRow = FirstRowDefault::None,
                       const QString &header = QStringLiteral("t [s]"));
ColumnDescription cycles(int width, const QString &header = QStringLiteral("N [o]"));
ColumnDescription input(const QString &header, int width, const QString &prompt);
// The efficiency typed per row, "účinnost detekce [1/(s.Bq)]".
ColumnDescription efficiency(int width = 1100);
ColumnDescription counts(int width = 900, const QString &header = QStringLiteral("N [imp]"));
ColumnDescription result(const QString &header, int width);
ColumnDescription unused(const QString &header = {});

// Five cycle columns "N1[imp]" .. "N5[imp]" (with a blank before "[imp]" when spaced).
void appendCycles(std::vector<ColumnDescription> &cols, int width, bool spaced);

// The file-dialog filter "Data (*.ext)|*.ext|Všechny soubory (*.*)|*.*".
QString filterFor(const QString &pattern);

} // namespace orva::columns
