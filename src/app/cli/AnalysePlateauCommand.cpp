// orva-cz analyse-plateau FILE --method N [--home DIR]: loads a plateau file as the plateau
// window's "Načti" does (the method's voltage range from the folder's AUTOMAT.CFG) and analyses it
// without offering to store the results. Every box goes to stderr with its title.
#include "AppContext.h"
#include "Cli.h"
#include "HeadlessSeams.h"
#include "PlateauAnalysis.h"
#include "PlateauFile.h"
#include "PlateauModel.h"
#include "PlateauReset.h"
#include "Numbers.h"
#include <cstdio>

namespace {

// The value cliUsage() returns becomes the command's exit code.
int usage() { return orva::cliUsage("analyse-plateau"); }

// After takeHomeOption() has removed --home, accepts one bare FILE and --method N in either order.
// Anything else is a usage error: a second file, an unknown option, --method without a value, a
// non-numeric or negative N. For example, "a.plp --method 3" gives file a.plp and method 3.
int run(const QStringList &argsIn)
{
    QStringList args = argsIn;
    const QString home = orva::takeHomeOption(args);
    QString file;
    int method = -1;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        bool ok = true;
        if (a == QLatin1String("--method") && i + 1 < args.size())
            method = args[++i].toInt(&ok);
        else if (!a.startsWith(QLatin1String("--")) && file.isEmpty())
            file = a;
        else
            return usage();
        if (!ok)
            return usage();
    }
    if (file.isEmpty() || method < 0)
        return usage();

    orva::AppContext ctx;
    // A context that cannot be prepared, such as one with an unreadable AUTOMAT.CFG, exits with 2.
    if (!orva::prepareFolderContext(ctx, home, std::make_unique<orva::StderrDialogs>()))
        return 2;

    orva::AppState &s = ctx.state;
    // Set before the reset and the load, because the current method decides the load's warnings.
    s.cfg.currentMethod = int16_t(method);
    orva::PlateauModel model;
    orva::ResetPlateauView(ctx, model);
    if (!orva::LoadPlateau(ctx, model, file))
        return 1;
    // A positive plateau time replaces the measuring time for the analysis; zero or less keeps the
    // current one.
    if (s.plateauTime > 0)
        s.measureTime = s.plateauTime;
    // Cleared so a working point left from earlier cannot pass the check after the analysis.
    s.foundWorkingPoint = 0;
    const orva::PlateauAnalysis a = orva::AnalysePlateau(ctx, model, false);
    // Exit 3 covers both an analysis that found nothing and a working point that is not positive.
    if (!a.found || s.foundWorkingPoint <= 0)
        return 3;
    // Results print as Name=value lines on stdout, with single-precision values in shortestText()
    // form.
    std::printf("FoundWorkingPoint=%d\n", int(s.foundWorkingPoint));
    std::printf("WpCounts=%s\n", qPrintable(orva::shortestText(s.wpCounts)));
    std::printf("WpEfficiency=%s\n", qPrintable(orva::shortestText(s.wpEfficiency)));
    std::printf("WpIntercept=%s\n", qPrintable(orva::shortestText(s.wpIntercept)));
    std::printf("StandardCounts=%s\n", qPrintable(orva::shortestText(s.standardCounts)));
    std::printf("PlateauStart=%s\n", qPrintable(orva::shortestText(a.startHv)));
    std::printf("PlateauEnd=%s\n", qPrintable(orva::shortestText(a.endHv)));
    std::printf("RelativeSlope=%s\n", qPrintable(orva::shortestText(a.relativeSlope)));
    std::printf("GuardHv=%d\n", int(s.cfg.guardHv));
    std::printf("AnalysedAs=%d\n", a.method);
    std::printf("PlateauStep=%d\n", a.step);
    return 0;
}

// Registers the command with its help text during static initialisation, before main() runs.
orva::CliRegistrar reg("analyse-plateau", &run, orva::CliApp::Core, {
    .synopsis = "FILE --method N [--home DIR]",
    .summary = "analyse a plateau file and print the working point",
    .description =
        "Loads the plateau file FILE (.plp, .pla, .plb) as the plateau window's \"Načti\" does, with "
        "CurrentMethod N (the window that loads it: it decides the warnings of the load) and the voltage range of "
        "the folder's AUTOMAT.CFG (the chart's labels), analyses it without offering to store anything and prints "
        "FoundWorkingPoint, WpCounts, WpEfficiency, WpIntercept, StandardCounts, PlateauStart, PlateauEnd, "
        "RelativeSlope, GuardHv, AnalysedAs and PlateauStep as Name=value lines (voltages in V, single-precision "
        "numbers in their shortest form).\n\n"
        "Like every analysis of the program it analyses the plateau as its own method (the code stored in the "
        "file: AnalysedAs) with the spacing of its own points (PlateauStep), so that a plateau gives the same "
        "working point right after its scan, after \"Načti\" and here, whatever range is configured; a file of "
        "no method (code 0) is analysed as N.\n\n"
        "Message boxes go to stderr as \"[title] text\"; a question takes its default answer, and the question "
        "for the standard record of a file without one is cancelled.",
    .options = {
        {"--method N", "The method (CurrentMethod) whose window loads the plateau; a file of no method is analysed as N."},
        {"--home DIR", "The program folder."},
    },
    .exits = {
        {"0", "analysed"},
        {"1", "FILE cannot be read or is shorter than 2089 bytes"},
        {"2", "a usage error or an unreadable AUTOMAT.CFG"},
        {"3", "no working point (the reason is on stderr)"},
    },
});

} // namespace
