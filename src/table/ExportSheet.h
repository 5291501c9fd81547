#pragma once
// "Do Excelu": the table of a method window as a spreadsheet workbook (.xlsx) of one sheet.
// Table row r is sheet row r + 1; the shown columns follow one another from the first sheet
// column; result texts become numbers so that the laboratory can calculate with them.
#include "SampleTable.h"
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace orva {

inline constexpr int kSampleNumberColumn = 2;

struct SheetCell {
    int row = 0, column = 0;          // sheet row and column, from 0
    std::optional<double> number;     // sent as a number, else as the text
    QString text;
};

// The number a cell of a planchet row goes as: any text that is a number as a whole, with or
// without a decimal separator ("," or ".") or an exponent, so that counts, times and results can
// be summed in the sheet. Texts stay texts: descriptions, codes, a "<" limit, a number with a
// leading zero ("0815"), and a sample number that is not a plain whole number.
std::optional<double> sheetNumber(int column, const QString &text);

// The non-empty cells of the sheet; the header row always goes as text, hidden columns are left out.
std::vector<SheetCell> sheetCells(const SampleTable &table);

// Writes the workbook to path, replacing an old file whole. False with the reason in error.
bool writeSheet(const QString &path, const SampleTable &table, QString *error = nullptr);

// Where the window's export goes: its result folder, named after the result file the table
// belongs to (a table without one gets the program's "ddmmhhnn" name). An earlier export is never
// replaced: the operator may have worked on it; the next free "NAME_2", "NAME_3"... is taken.
QString exportPathFor(const QString &home, const QString &resultFolder, const QString &resultPath,
                      const QDateTime &now);

} // namespace orva
