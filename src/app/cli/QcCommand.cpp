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

int usage()
{
    std::fprintf(stderr, "usage: orva-cz qc [--home DIR] [--method N] [--from DATE] [--to DATE] [--ref-from DATE] "
                         "[--ref-to DATE] [--out FILE.csv|FILE.pdf]\n"
                         "       DATE as yyyy-mm-dd or dd.mm.yyyy\n");
    return 2;
}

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
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (i + 1 >= args.size())
            return usage();
        const QString v = args[++i];
        if (a == QLatin1String("--method")) {
            bool ok = false;
            options.method = v.toInt(&ok);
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
    const QString suffix = QFileInfo(out).suffix().toLower();
    if (!out.isEmpty() && suffix != QLatin1String("csv") && suffix != QLatin1String("pdf"))
        return usage();

    orva::AppContext ctx;
    if (!orva::prepareFolderContext(ctx, home, std::make_unique<orva::StderrDialogs>()))
        return 2;
    options.home = ctx.home;
    // Without a reference period of its own the report's period is the reference.
    if (!refFrom.isValid() && !refTo.isValid()) {
        refFrom = options.from;
        refTo = options.to;
    }
    const orva::qa::Report report =
        orva::qa::buildReport(orva::qa::readHistory(options, ctx.state.cfg), options, refFrom, refTo);
    for (const orva::qa::Problem &p : report.problems)
        orva::printStderr(QStringLiteral("unreadable: ") + p.file + QStringLiteral(": ") + p.reason);

    QString error;
    if (out.isEmpty()) {
        std::fputs(orva::qa::reportSummary(report).toUtf8().constData(), stdout);
        return 0;
    }
    const bool written = suffix == QLatin1String("pdf") ? orva::qa::writeReportPdf(out, report, &error)
                                                        : orva::writeFileAtomically(out, orva::qa::reportCsv(report), &error);
    if (!written) {
        orva::printStderr(QStringLiteral("error: ") + error);
        return 1;
    }
    return 0;
}

// The PDF draws the same charts as the window.
orva::CliRegistrar reg("qc", &run, orva::CliApp::Widgets);

} // namespace
