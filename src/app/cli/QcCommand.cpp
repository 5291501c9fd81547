// orva-cz qc [--home DIR] [--method N] [--from DATE] [--to DATE] [--ref-from DATE] [--ref-to DATE]
// [--out FILE.csv|FILE.pdf]: the quality-control report of the result files under the program
// folder, as the "Kontrola kvality" window shows it. Without --out a summary goes to stdout.
// Result files are only read.
#include "AppContext.h"
#include "Cli.h"
#include "Files.h"
#include "HeadlessSeams.h"
#include "MethodRegistry.h"
#include "QcPdf.h"
#include "QcReport.h"
#include <QFileInfo>
#include <cstdio>

namespace {

int usage() { return orva::cliUsage("qc"); }

// "yyyy-MM-dd" is tried before "d.M.yyyy", and the second also accepts a day or month of one
// digit. Text that fits neither format returns nullopt, which the caller turns into a usage error.
std::optional<QDate> date(const QString &text)
{
    for (const char *f : {"yyyy-MM-dd", "d.M.yyyy"}) {
        const QDate d = QDate::fromString(text, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

int run(const QStringList &argsIn)
{
    QStringList args = argsIn;
    const QString home = orva::takeHomeOption(args);
    orva::qa::HistoryOptions options;
    QDate refFrom, refTo;
    QString out;
    // Every option is a name followed by a value, and ++i takes the value. An argument left last
    // with no value after it is therefore a usage error.
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (i + 1 >= args.size())
            return usage();
        const QString v = args[++i];
        if (a == QLatin1String("--method")) {
            bool ok = false;
            options.method = v.toInt(&ok);
            // A method number that parses but names no known method is refused here as a usage
            // error.
            if (!ok || !orva::methodDescription(options.method))
                return usage();
        } else if (a == QLatin1String("--out")) {
            out = v;
        } else {
            const auto d = date(v);
            if (!d)
                return usage();
            if (a == QLatin1String("--from"))
                options.from = *d;
            else if (a == QLatin1String("--to"))
                options.to = *d;
            else if (a == QLatin1String("--ref-from"))
                refFrom = *d;
            else if (a == QLatin1String("--ref-to"))
                refTo = *d;
            else
                return usage();
        }
    }
    // The suffix is lowercased, so FILE.PDF is accepted. Without --out the suffix is empty and the
    // check is skipped.
    const QString suffix = QFileInfo(out).suffix().toLower();
    if (!out.isEmpty() && suffix != QLatin1String("csv") && suffix != QLatin1String("pdf"))
        return usage();

    orva::AppContext ctx;
    if (!orva::prepareFolderContext(ctx, home, std::make_unique<orva::StderrDialogs>()))
        return 2;
    // The report reads files under the home that the context resolved, not under the raw --home
    // text.
    options.home = ctx.home;
    // Without a reference period of its own the report's period is the reference.
    if (!refFrom.isValid() && !refTo.isValid()) {
        // The report period is used only when neither reference date is given. If one is given,
        // the other stays invalid, and that invalid date is passed on as it is.
        refFrom = options.from;
        refTo = options.to;
    }
    // The history is read with the folder's configuration, and the report is then built from it
    // over the report period and the reference period.
    const orva::qa::Report report =
        orva::qa::buildReport(orva::qa::readHistory(options, ctx.state.cfg), options, refFrom, refTo);
    // Unreadable files are listed on stderr but do not change the exit code. The report is built
    // from the rest.
    for (const orva::qa::Problem &p : report.problems)
        orva::printStderr(QStringLiteral("unreadable: ") + p.file + QStringLiteral(": ") + p.reason);

    QString error;
    if (out.isEmpty()) {
        // Without --out the command exits 0 even when some files were unreadable.
        std::fputs(orva::qa::reportSummary(report).toUtf8().constData(), stdout);
        return 0;
    }
    // A .pdf name goes to the PDF writer. Anything else that got past the suffix check is .csv and
    // is written atomically.
    const bool written = suffix == QLatin1String("pdf") ? orva::qa::writeReportPdf(out, report, &error)
                                                        : orva::writeFileAtomically(out, orva::qa::reportCsv(report), &error);
    if (!written) {
        orva::printStderr(QStringLiteral("error: ") + error);
        return 1;
    }
    return 0;
}

// The PDF draws the same charts as the window.
orva::CliRegistrar reg("qc", &run, orva::CliApp::Widgets, {
    .synopsis = "[--home DIR] [--method N] [--from DATE] [--to DATE] [--ref-from DATE] [--ref-to DATE] "
                "[--out FILE.csv|FILE.pdf]",
    .summary = "the quality-control report of the laboratory's result files",
    .description =
        "Builds the report of the \"Kontrola kvality\" window: every result file of every method folder is read "
        "(never written), its time is the stamp it was saved with; background rates of the POZ rows and the "
        "efficiencies of the standard rows are charted per method and detector against the mean of the "
        "reference period with warning (2 sigma) and action (3 sigma) limits and the usual run rules, and every "
        "row measured in two or more cycles gets the Poisson dispersion test. A file that cannot be read is "
        "listed with the reason (stderr and the report) and the rest goes on. DATE is yyyy-mm-dd or "
        "dd.mm.yyyy. It needs no display.",
    .options = {
        {"--method N", "Only the files of method N."},
        {"--from DATE", "Only files saved on DATE or later."},
        {"--to DATE", "Only files saved on DATE or earlier."},
        {"--ref-from DATE", "The first day of the reference period (default: the report's period)."},
        {"--ref-to DATE", "The last day of the reference period."},
        {"--out FILE.csv|FILE.pdf", "Writes the report: .csv one line per chart point, tested row and unusable file (UTF-8, commas, \".\" decimals); .pdf a summary page and one page per chart. Without it a summary goes to stdout."},
        {"--home DIR", "The program folder."},
    },
    .exits = {
        {"0", "the report was made"},
        {"1", "the output cannot be written"},
        {"2", "a usage error or an unreadable AUTOMAT.CFG"},
    },
});

} // namespace
