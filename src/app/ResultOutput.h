#pragma once
// The "tisk" and "Do Excelu" commands of the method windows: the printer is chosen in the
// platform's print dialog (a PDF file among its choices), the workbook is saved in the method's
// result folder and opened with the desktop's spreadsheet program when there is one.
#include "PrintGrid.h"
#include "WindowHooks.h"
#include <functional>


namespace orva {

class AppContext;

struct ResultOutputSeams {
    // Opens a file with the desktop's program for its type; false when there is none.
    std::function<bool(const QString &path)> openDocument;
};

// QDesktopServices, after asking the desktop whether any program takes the file's type.
ResultOutputSeams desktopOutputSeams();

// The print dialog (a PDF file proposed under the result file's name); "Výsledky jsou
// vytištěny." only when the printout was made; a missing printer or a printer error is shown as an
// error. A cancelled dialog prints and says nothing.
void PrintResults(AppContext &ctx, const TableOutput &out);
// The workbook in the result folder; an information box says where it is, and it is opened when
// the desktop has a program for it. A workbook that cannot be written is an error.
void ExportResults(AppContext &ctx, const TableOutput &out, const ResultOutputSeams &seams);

// The printout as a PDF file (A4 landscape), written whole or not at all.
PrintOutcome printToPdf(const QString &path, const QString &caption, const SampleTable &table,
                        const PrintMargins &margins, double gridFontPoints);

void installResultOutput(AppContext &ctx, WindowHooks &hooks, const ResultOutputSeams &seams);

} // namespace orva
