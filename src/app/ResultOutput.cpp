/*
 * Prints and exports a method window's result table. PrintResults sets up a high-resolution
 * landscape printer, proposes a PDF path, lets the dialogs choose the printer, draws the table
 * with printResultsTo and reports the outcome in a message box. ExportResults writes the workbook
 * and then tries to open it through the seam. BusyPointer shows the busy cursor only while drawing
 * or writing. printToPdf draws into a scratch folder and then copies the bytes to the target
 * atomically. installResultOutput binds both commands into the window hooks and captures the
 * context by reference, so the context must outlive the hooks.
 */
#include "ResultOutput.h"
#include "AppContext.h"
#include "ExportSheet.h"
#include "Files.h"
#include <QDesktopServices>
#include <QDir>
#include <QFont>
#include <QMimeDatabase>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

namespace orva {

namespace {

const QString kPrinted = QStringLiteral("Výsledky jsou vytištěny.");
const QString kNotPrinted = QStringLiteral("Výsledky nebyly vytištěny.");
const QString kExportFailed = QStringLiteral("Sešit se nepodařilo uložit.");
const QString kExported = QStringLiteral("Tabulka je uložena v sešitu");
const QString kNoSpreadsheetProgram =
    QStringLiteral("Sešit otevřete tabulkovým programem: tento počítač nemá žádný program pro soubory .xlsx.");

// Whether the desktop has a program for the file's type. On Linux the desktop's opener starts
// even for a type nothing handles and fails later where nobody sees it, so the association is
// asked for first.
bool desktopHasProgramFor(const QString &path)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The type is judged by the file's extension only; the content is not read.
    const QString type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
    QProcess query;
    // A missing xdg-mime, a wait longer than 5 seconds, a crash or a nonzero exit code all count
    // as "no program".
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return false;
    // Empty output means that no default application is associated with the type.
    return !query.readAllStandardOutput().trimmed().isEmpty();
#else
    (void)path;
    // On other platforms the answer is left to QDesktopServices::openUrl.
    return true;
#endif
}

// The cursor is switched back when the object goes out of scope, including on an early return or
// an exception from the wrapped work.
class BusyPointer {
public:
    explicit BusyPointer(AppContext &ctx) : ctx_(ctx) { ctx_.status->setBusyCursor(true); }
    ~BusyPointer() { ctx_.status->setBusyCursor(false); }

private:
    AppContext &ctx_;
};

} // namespace

ResultOutputSeams desktopOutputSeams()
{
    ResultOutputSeams s;
    s.openDocument = [](const QString &path) {
        // Because of short-circuiting, openUrl is never tried when the desktop has no program for
        // the type.
        return desktopHasProgramFor(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return s;
}

void PrintResults(AppContext &ctx, const TableOutput &out)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    // With no name stored, the printer keeps the one Qt picks by default.
    if (!ctx.state.printerName.isEmpty())   // chosen in "Nastavení tiskárny"
        printer.setPrinterName(ctx.state.printerName);
    // The proposed PDF path depends on the home folder, the method's result folder, the result
    // path and the clock's current time.
    const QString pdf = printoutPathFor(ctx.home, out.method.resultFolder, out.resultPath, ctx.clock->now());
    // A cancelled dialog returns here, and no message is shown.
    if (!ctx.dialogs->choosePrinter(printer, QString(), pdf))
        return;
    // The document name is set only after the dialog, so the caption cannot shape the PDF name the
    // dialog proposes.
    printer.setDocName(out.caption);
    PrintOutcome done;
    if (!printer.isValid()) {
        done.error = QStringLiteral("Není k dispozici žádná tiskárna.");
    } else {
        BusyPointer busy(ctx);
        // A font size of zero or less falls back to the default font's point size.
        const double points = out.fontPoints > 0 ? out.fontPoints : QFont().pointSizeF();
        done = printResultsTo(printer, out.caption, out.table, ctx.state.printMargins, points);
        // A printout reported as drawn still counts as failed if the printer has gone into its
        // error state.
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
        // The busy cursor covers only the writing, not the message boxes that follow.
        BusyPointer busy(ctx);
        written = writeSheet(path, out.table, &why);
    }
    if (!written) {
        ctx.dialogs->message(kExportFailed + u'\r' + why, QString(), MsgIcon::Error);
        return;
    }
    QString text = kExported + u'\r' + QDir::toNativeSeparators(path);
    // A workbook that cannot be opened is still saved; the text only gains a hint about the
    // missing program.
    if (!seams.openDocument(path))
        text += u'\r' + kNoSpreadsheetProgram;
    ctx.dialogs->message(text, QString(), MsgIcon::Information);
}

PrintOutcome printToPdf(const QString &path, const QString &caption, const SampleTable &table,
                        const PrintMargins &margins, double gridFontPoints)
{
    PrintOutcome out;
    // The scratch folder and its contents are removed when scratch goes out of scope on return.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        out.error = scratch.errorString();
        return out;
    }
    const QString drawn = scratch.filePath(QStringLiteral("printout.pdf"));
    {
        // The printer lives in its own scope, so it is destroyed and its output finished before
        // the file is read back.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(drawn);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setDocName(caption);
        out = printResultsTo(printer, caption, table, margins, gridFontPoints);
    }
    QByteArray bytes;
    // Reading is capped at kMaxScratchOutputBytes. The target is written only from a complete
    // read, and any failure in reading or writing fills out.error and clears printed.
    if (out.printed && !(readWholeFile(drawn, kMaxScratchOutputBytes, bytes, &out.error) && writeFileAtomically(path, bytes, &out.error)))
        out.printed = false;
    return out;
}

void installResultOutput(AppContext &ctx, WindowHooks &hooks, const ResultOutputSeams &seams)
{
    hooks.print = [&ctx](const TableOutput &out) { PrintResults(ctx, out); };
    // seams is copied into the lambda, while ctx is held by reference.
    hooks.exportTable = [&ctx, seams](const TableOutput &out) { ExportResults(ctx, out, seams); };
}

} // namespace orva
