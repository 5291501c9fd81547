// orva-cz plan-times FILE --method N [--home DIR] [--target Y]: for every sample row of a result
// file, the least whole total counting time at which its ISO 11929 detection limit meets the
// target (the method's from ORVA-CZ.INI [targets], or Y for every row), loaded and evaluated as
// evaluate --iso11929 does.
#include "Cli.h"
#include "DetectionTargets.h"
#include "Files.h"
#include "HeadlessSeams.h"
#include "Iso11929Plan.h"
#include "MethodRegistry.h"
#include "ResultFiles.h"
#include <cstdio>

namespace {

// Every usage error in this file goes through here, so all of them return the same code as the
// "plan-times" usage text.
int usage() { return orva::cliUsage("plan-times"); }

int run(const QStringList &argsIn)
{
    QStringList args = argsIn;
    const QString home = orva::takeHomeOption(args);
    std::optional<double> target;
    // --target is taken out before parseFileCommand sees the arguments. A missing value, or a
    // parse result whose inner value is empty, is a usage error.
    if (const qsizetype i = args.indexOf(QStringLiteral("--target")); i >= 0) {
        const auto parsed = i + 1 < args.size() ? orva::parseTarget(args[i + 1]) : std::nullopt;
        if (!parsed || !*parsed)
            return usage();
        target = **parsed;
        args.remove(i, 2);
    }
    orva::FileCommandArgs parsed;
    // A non-empty out is refused, because this command prints its plan and writes no file.
    if (!orva::parseFileCommand(args, {}, parsed) || !parsed.out.isEmpty())
        return usage();
    const orva::MethodDescription *description = orva::methodDescription(parsed.method);
    // A method that is unknown or has no evaluate function cannot be planned, so it is treated as
    // a usage error.
    if (parsed.file.isEmpty() || !description || !description->evaluate)
        return usage();

    orva::AppContext ctx;
    // A folder context that cannot be prepared gives exit 2, which the exits list as an unreadable
    // AUTOMAT.CFG.
    if (!orva::prepareFolderContext(ctx, home, std::make_unique<orva::StderrDialogs>()))
        return 2;
    QByteArray bytes;
    QString error;
    // The read is capped at kMaxResultFileBytes. A larger or unreadable file is exit 1.
    if (!orva::readWholeFile(parsed.file, orva::kMaxResultFileBytes, bytes, &error)) {
        orva::printStderr(QStringLiteral("error: ") + error);
        return 1;
    }
    orva::SampleTable table;
    // The table starts with one row and the method's column count, so the reader fills it in that
    // method's column layout.
    table.resize(1, int(description->columns.size()));
    const orva::TableRead read = orva::readResultBytes(parsed.method, bytes, table);
    if (!read.ok()) {
        orva::printStderr(QStringLiteral("error: ") + parsed.file + QStringLiteral(": ") + read.error);
        return 1;
    }

    // Problems in the [targets] settings are only warnings, and planning goes on with whatever
    // targets were read.
    orva::DetectionTargets targets(parsed.method, ctx.settings);
    for (const QString &p : targets.problems())
        orva::printStderr(QStringLiteral("warning: ") + p);
    // --target replaces every target from the settings, including kinds the settings give no
    // target.
    if (target)
        targets.setAll(*target);
    const orva::TimePlanning planning = orva::planCountingTimes(*description, table, ctx.state.cfg, targets);
    for (const QString &w : planning.warnings)
        orva::printStderr(QStringLiteral("warning: ") + w);
    // With neither rows nor warnings, nothing would be printed at all. This hint then tells the
    // user why.
    if (planning.rows.empty() && planning.warnings.isEmpty())
        orva::printStderr(QStringLiteral("warning: no row is evaluated as a sample (is the background counted?)"));
    for (const orva::RowPlan &p : planning.rows) {
        // A row whose kind has no target gets no PLAN line, only this warning.
        if (!p.target) {
            orva::printStderr(QStringLiteral("warning: row %1: no target for its kind (--target or [targets])").arg(p.row));
            continue;
        }
        // beyondSearch only adds a warning. The PLAN line below is still printed from reachable.
        if (p.plan.beyondSearch)
            orva::printStderr(QStringLiteral("warning: row %1: the target lies above the limit of endless counting, but is not met below 2^53 s").arg(p.row));
        // The seconds are cast to long long so that they match %lld whatever type the plan holds
        // them in.
        if (p.plan.reachable)
            std::printf("PLAN row=%d t=%lld reachable=1\n", p.row, static_cast<long long>(p.plan.seconds));
        else
            std::printf("PLAN row=%d t=none reachable=0\n", p.row);
    }
    // stdout is flushed so that the PLAN lines come out before the process ends, even when stdout
    // is a pipe and buffered.
    std::fflush(stdout);
    return 0;
}

orva::CliRegistrar reg("plan-times", &run, orva::CliApp::Core, {
    .synopsis = "FILE --method N [--home DIR] [--target Y]",
    .summary = "the least counting time at which each sample row meets its target detection limit",
    .description =
        "Loads FILE as evaluate does, evaluates a copy as the \"ISO 11929\" view does and prints one line per "
        "sample row of a kind with a target: \"PLAN row=R t=SECONDS reachable=1\", SECONDS the least whole "
        "total counting time n*t at which the row's ISO 11929 detection limit is at most the target, or "
        "\"PLAN row=R t=none reachable=0\" when no counting time reaches it (the limit that the background "
        "and the method's uncertainty impose lies at or above the target). The targets are the method's "
        "in [targets] of ORVA-CZ.INI. A row without a target, without limits, or whose background holds no "
        "counts gets a warning on stderr instead.",
    .options = {
        {"--method N", "The method of the window FILE belongs to."},
        {"--target Y", "Y (above zero, in the unit of the results) is the target of every row."},
        {"--home DIR", "The program folder."},
    },
    .exits = {
        {"0", "planned"},
        {"1", "FILE cannot be read"},
        {"2", "a usage error (also a --target that is no number above zero, a method that evaluates nothing) or an unreadable AUTOMAT.CFG"},
    },
});

} // namespace
