// orva-cz export FILE --method N --out OUT.xlsx|OUT.pdf|OUT.csv|OUT.json [--home DIR] [--iso11929]:
// loads a result file as the window of method N would and writes its table as a spreadsheet
// workbook or its printout as a PDF, for laboratories that file their results automatically. With
// --iso11929 the table of the window's "ISO 11929" view goes out instead. .csv and .json write the
// records for a laboratory information system (LimsExport.h). Boxes go to stderr.
#include "AppContext.h"
#include "Cli.h"
#include "ExportSheet.h"
#include "Files.h"
#include "HeadlessSeams.h"
#include "Iso11929Report.h"
#include "LimsExport.h"
#include "MethodRegistry.h"
#include "ResultFiles.h"
#include "ResultOutput.h"
#include "ResultText.h"
#include "SideFiles.h"
#include "TableCommands.h"
#include <QFileInfo>
#include <QFont>
#include <cstdio>

namespace {

// cliUsage gives the usage exit code for "export".
int usage() { return orva::cliUsage("export"); }

// Prints the error with an "error: " prefix and returns the caller's code: 1 for reading FILE or
// writing OUT, 2 for TISK.CFG.
int fail(int code, const QString &text)
{
    orva::printStderr(QStringLiteral("error: ") + text);
    return code;
}

int run(const QStringList &argsIn)
{
    QStringList args = argsIn;
    const QString home = orva::takeHomeOption(args);
    orva::FileCommandArgs parsed;
    if (!orva::parseFileCommand(args, {QStringLiteral("--iso11929")}, parsed))
        return usage();
    // --iso11929 is the only flag accepted, so any flag at all means the ISO view.
    const bool iso = !parsed.flags.isEmpty();
    const QString &file = parsed.file, &out = parsed.out;
    const int method = parsed.method;
    // The suffix is lowercased, so OUT.PDF and out.Xlsx are chosen like their lowercase forms.
    const QString suffix = QFileInfo(out).suffix().toLower();
    const bool pdf = suffix == QLatin1String("pdf");
    const orva::LimsFormat lims = orva::limsFormatOf(out);
    const orva::MethodDescription *description = orva::methodDescription(method);
    // An OUT that is not .pdf, .xlsx or a LIMS format is refused before the folder is prepared.
    if (file.isEmpty() || !description || (!pdf && suffix != QLatin1String("xlsx") && lims == orva::LimsFormat::None))
        return usage();

    orva::AppContext ctx;
    if (!orva::prepareFolderContext(ctx, home, std::make_unique<orva::StderrDialogs>()))
        return 2;
    // TISK.CFG is read for every format, but a failure stops only the PDF export.
    const orva::PrintMarginsResult margins = orva::ReadPrintMargins(ctx.home);
    if (pdf && !margins.ok())
        return fail(2, QStringLiteral("TISK.CFG: ") + margins.error);

    QByteArray bytes;
    QString error;
    if (!orva::readWholeFile(file, orva::kMaxResultFileBytes, bytes, &error))
        return fail(1, error);
    // The table as the window shows it after "Načíst soubor".
    orva::SampleTable table;
    // The table starts as the window would build it, then the file is loaded into it, and
    // afterLoad, if the method has one, runs last.
    orva::initialTable(*description, table, ctx);
    const orva::TableRead read = orva::readResultBytes(method, bytes, table);
    if (!read.ok())
        return fail(1, QFileInfo(file).fileName() + QStringLiteral(": ") + read.error);
    // The start planchet is set in the state before afterLoad and the exports, which read it from
    // there.
    ctx.state.startPlanchet = int16_t(read.startPlanchet);
    if (description->afterLoad)
        description->afterLoad(table, ctx);
    const orva::DetectionTargets targets(method, ctx.settings);
    // Problems with the detection targets are only warnings; the export continues.
    for (const QString &p : targets.problems())
        orva::printStderr(QStringLiteral("warning: ") + p);
    // The LIMS branch returns early, so --iso11929 does not change .csv or .json output.
    if (lims != orva::LimsFormat::None) {
        const orva::LimsExport records = orva::limsRecords(*description, table, ctx.state.cfg, targets);
        for (const QString &m : records.messages)
            orva::printStderr(QStringLiteral("[evaluation] ") + m);
        for (const QString &w : records.warnings)
            orva::printStderr(QStringLiteral("warning: ") + w);
        // .csv gives CSV; any other LIMS format gives JSON.
        const QByteArray bytes = lims == orva::LimsFormat::Csv ? orva::limsCsv(records.records)
                                                                : orva::limsJson(records.records);
        if (!orva::writeFileAtomically(out, bytes, &error))
            return fail(1, error);
        return 0;
    }
    // The view's rows: the method's results and the limits, as "Analýza dat" gives them.
    if (iso) {
        const orva::Iso11929Report report = orva::iso11929Report(*description, table, ctx.state.cfg, targets);
        for (const QString &m : report.messages)
            orva::printStderr(QStringLiteral("[evaluation] ") + m);
        table = report.table;
    }

    // At this point a non-PDF OUT can only be .xlsx, because other suffixes were refused and LIMS
    // already returned.
    if (!pdf) {
        if (!orva::writeSheet(out, table, &error))
            return fail(1, error);
        return 0;
    }
    const QString path = QFileInfo(file).absoluteFilePath();
    // The caption depends on whether the bytes are a text result file. When readerCaption gives
    // nothing, savedCaption provides the caption.
    QString caption = orva::readerCaption(method, orva::resultTextCount(bytes).has_value(), path, read.stamp);
    if (caption.isEmpty())
        caption = orva::savedCaption(*description, path, read.stamp);
    if (iso)
        caption += QStringLiteral(" – ISO 11929");
    // The point size is taken from the default QFont.
    const orva::PrintOutcome printed = orva::printToPdf(out, caption, table, margins.margins, QFont().pointSizeF());
    if (!printed.printed)
        return fail(1, printed.error);
    return 0;
}

// Drawing the printout needs fonts, not a display.
orva::CliRegistrar reg("export", &run, orva::CliApp::Gui, {
    .synopsis = "FILE --method N --out OUT.xlsx|OUT.pdf|OUT.csv|OUT.json [--home DIR] [--iso11929]",
    .summary = "write a result table as a workbook, its printout in PDF, or its LIMS records",
    .description =
        "Loads FILE as the window of method N would (a text result file or the method's older binary file, "
        "as evaluate does) and writes the table as an .xlsx workbook, as \"Do Excelu\" does, or its printout "
        "as a PDF (A4 landscape, margins from the folder's TISK.CFG, the caption the window shows after "
        "loading the file). OUT.csv and OUT.json write the LIMS records instead: one per sample row the method "
        "evaluates that has ISO 11929 limits (planchet, sample, code, description, method, unit, y, u_y, k, "
        "y_star, y_hash, y_best, u_best, lower, upper, alpha, beta, gamma, detected, target, target_met, "
        "count_time_s), numbers in the shortest form with \".\"; CSV as RFC 4180 in UTF-8 with CR LF, JSON "
        "an array of objects, one per line. The output is replaced whole. It needs no display.",
    .options = {
        {"--method N", "The method of the window FILE belongs to."},
        {"--out OUT.xlsx|OUT.pdf|OUT.csv|OUT.json", "The file written; its extension chooses the workbook, the PDF or the LIMS records."},
        {"--iso11929", "The rows of the window's \"ISO 11929\" view instead of the table: the method's results beside the characteristic limits of ISO 11929."},
        {"--home DIR", "The program folder."},
    },
    .exits = {
        {"0", "written"},
        {"1", "FILE cannot be read or OUT cannot be written"},
        {"2", "a usage error (also an OUT that is none of .xlsx, .pdf, .csv, .json), an unknown method, or an unreadable AUTOMAT.CFG or TISK.CFG"},
    },
});

} // namespace
