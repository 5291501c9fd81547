// orva-cz journal-verify [--home DIR]: checks the chain of ORVA-CZ.JOURNAL in the program folder.
// "Journal=ok lines=N" and exit 0, or "broken line=N" (the first line whose own hash or link to the
// line before fails) and exit 1. A torn end (an append a power cut stopped) is reported on stderr
// and is not a break; a journal that cannot be read is exit 1, a usage error 2.
#include "Cli.h"
#include "HeadlessSeams.h"
#include "Journal.h"
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

int run(const QStringList &argsIn)
{
    QStringList args = argsIn;
    const QString home = orva::resolveHome(orva::takeHomeOption(args));
    if (!args.isEmpty()) {
        return orva::cliUsage("journal-verify");
    }
    const orva::journal::Verification v = orva::journal::verify(home);
    if (!v.readable) {
        orva::printStderr(QStringLiteral("error: ") + v.error);
        return 1;
    }
    if (v.lines == 0 && !v.tornEnd && !QFileInfo::exists(QDir(home).filePath(QString::fromLatin1(orva::journal::FileName))))
        orva::printStderr(QStringLiteral("warning: %1 has no %2").arg(QDir::toNativeSeparators(home), QString::fromLatin1(orva::journal::FileName)));
    if (v.tornEnd)
        orva::printStderr(QStringLiteral("warning: line %1 is torn (an append that never completed, e.g. a power cut); "
                                         "the next append removes it").arg(v.lines + 1));
    if (v.brokenLine) {
        std::printf("broken line=%d\n", v.brokenLine);
        return 1;
    }
    std::printf("Journal=ok lines=%d\n", v.lines);
    return 0;
}

orva::CliRegistrar reg("journal-verify", &run, orva::CliApp::Core, {
    .synopsis = "[--home DIR]",
    .summary = "check the hash chain of the folder's journal of changes",
    .description =
        "Checks ORVA-CZ.JOURNAL of the program folder line by line: each line's own hash and its link to the "
        "line before. Prints \"Journal=ok lines=N\", or \"broken line=N\" for the first line that fails. A "
        "torn last line (an append a power cut stopped) is reported on stderr and is not a break; a missing "
        "journal is lines=0 with a warning. The chain finds any change before the end; a journal rewritten "
        "from the changed line on, or cut short, needs a copy of its last hash kept elsewhere.",
    .options = {
        {"--home DIR", "The program folder."},
    },
    .exits = {
        {"0", "the chain is whole"},
        {"1", "a broken line, or the journal cannot be read"},
        {"2", "a usage error"},
    },
});

} // namespace
