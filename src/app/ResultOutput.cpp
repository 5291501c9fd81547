#include "ResultOutput.h"
#include "AppContext.h"
#include "ExportSheet.h"
#include "Files.h"
#include <QDesktopServices>
#include <QDir>
#include <QFont>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QUrl>

namespace orva {

namespace {

const QString kPrinted = QStringLiteral("Výsledky jsou vytištěny.");
const QString kNotPrinted = QStringLiteral("Výsledky nebyly vytištěny.");
const QString kExportFailed = QStringLiteral("nastala chyba p5i transportu dat do MS Excel.");

class BusyPointer {
public:
    explicit BusyPointer(AppContext &ctx) : ctx_(ctx) { ctx_.status->setBusyCursor(true); }
    ~BusyPointer() { ctx_.status->setBusyCursor(false); }

private:
    AppContext &ctx_;
};

} // namespace

ResultOutputSeams desktopOutputSeams(QWidget *parent)
{
    ResultOutputSeams s;
    s.choosePrinter = [parent](QPrinter &printer) {
        QPrintDialog dialog(&printer, parent);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        return dialog.exec() == QDialog::Accepted;
    };
    s.openDocument = [](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    return s;
}

void PrintResults(AppContext &ctx, const TableOutput &out, const ResultOutputSeams &seams)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(out.caption);
    if (!seams.choosePrinter(printer))
        return;
    PrintOutcome done;
    if (!printer.isValid()) {
        done.error = QStringLiteral("Není k dispozici žádná tiskárna.");
    } else {
        BusyPointer busy(ctx);
        const double points = out.fontPoints > 0 ? out.fontPoints : QFont().pointSizeF();
        done = printResultsTo(printer, out.caption, out.table, ctx.state.printMargins, points);
        if (done.printed && printer.printerState() == QPrinter::Error) {
            done.printed = false;
            done.error = QStringLiteral("Tiskárna ohlásila chybu.");
        }
    }
    if (done.printed)
        ctx.dialogs->message(kPrinted, QString(), MsgIcon::Information);
    else
        ctx.dialogs->message(kNotPrinted + u'\r' + done.error, QString(), MsgIcon::Error);
}

void ExportResults(AppContext &ctx, const TableOutput &out, const ResultOutputSeams &seams)
{
    const QString path = exportPathFor(ctx.home, out.method.resultFolder, out.resultPath, ctx.clock->now());
    QString why;
    bool written = false;
    {
        BusyPointer busy(ctx);
        written = writeSheet(path, out.table, &why);
    }
    if (written && !seams.openDocument(path))
        why = QStringLiteral("Sešit %1 nelze otevřít tabulkovým programem.").arg(QDir::toNativeSeparators(path));
    else if (written)
        return;
    ctx.dialogs->message(kExportFailed + u'\r' + why, QString(), MsgIcon::Error);
}

PrintOutcome printToPdf(const QString &path, const QString &caption, const SampleTable &table,
                        const PrintMargins &margins, double gridFontPoints)
{
    PrintOutcome out;
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        out.error = scratch.errorString();
        return out;
    }
    const QString drawn = scratch.filePath(QStringLiteral("printout.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(drawn);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setDocName(caption);
        out = printResultsTo(printer, caption, table, margins, gridFontPoints);
    }
    QByteArray bytes;
    if (out.printed && !(readWholeFile(drawn, kMaxScratchOutputBytes, bytes, &out.error) && writeFileAtomically(path, bytes, &out.error)))
        out.printed = false;
    return out;
}

void installResultOutput(AppContext &ctx, WindowHooks &hooks, const ResultOutputSeams &seams)
{
    hooks.print = [&ctx, seams](const TableOutput &out) { PrintResults(ctx, out, seams); };
    hooks.exportTable = [&ctx, seams](const TableOutput &out) { ExportResults(ctx, out, seams); };
}

} // namespace orva
