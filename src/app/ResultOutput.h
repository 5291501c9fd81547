#pragma once
// The "tisk" and "Do Excelu" commands of the method windows: the printer is chosen in the
// platform's print dialog (a PDF file among its choices), the workbook is saved in the method's
// result folder and opened with the desktop's spreadsheet program.
#include "PrintGrid.h"
#include "WindowHooks.h"
#include <functional>

class QPrinter;
class QWidget;

namespace orva {

class AppContext;

struct ResultOutputSeams {
    // The print dialog; false when the operator cancels it.
    std::function<bool(QPrinter &)> choosePrinter;
    // Opens a file with the desktop's program for its type; false when that is not possible.
    std::function<bool(const QString &path)> openDocument;
};

// QPrintDialog over the parent, QDesktopServices.
ResultOutputSeams desktopOutputSeams(QWidget *parent);

// "Výsledky jsou vytištěny." only when the printout was made; a missing printer or a printer
// error is shown as an error. A cancelled dialog prints and says nothing.
void PrintResults(AppContext &ctx, const TableOutput &out, const ResultOutputSeams &seams);
// Any failure shows "nastala chyba p5i transportu dat do MS Excel." and the program goes on.
void ExportResults(AppContext &ctx, const TableOutput &out, const ResultOutputSeams &seams);

// The printout as a PDF file (A4 landscape), written whole or not at all.
PrintOutcome printToPdf(const QString &path, const QString &caption, const SampleTable &table,
                        const PrintMargins &margins, double gridFontPoints);

void installResultOutput(AppContext &ctx, WindowHooks &hooks, const ResultOutputSeams &seams);

} // namespace orva
