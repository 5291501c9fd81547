// orva-cz evaluate FILE --method N [--home DIR] [--out FILE] [--write-config] [--iso11929]:
// evaluates a result file by a method with the home folder's configuration and writes the
// evaluated table as a text result file. Questions get fixed answers: efficiency checks go on;
// radium's write-backs into AUTOMAT.CFG are refused unless --write-config. Every box and notice
// goes to stderr. --iso11929 adds one line of ISO 11929 limits per evaluated sample row.
#include "Cli.h"
#include "ConfigFile.h"
#include "Evaluations.h"
#include "Files.h"
#include "HeadlessSeams.h"
#include "Iso11929.h"
#include "MethodRegistry.h"
#include "Numbers.h"
#include "ResultFiles.h"
#include "ResultJournal.h"
#include "QuietEvaluation.h"
#include "ResultText.h"
#include <QFileInfo>
#include <cstdio>

namespace {

// Answers every question without waiting for a person. It passes Yes (0) as the default button to
// the stderr dialogs and returns their answer. The only exception is a question that
// isConfigWriteBackQuestion recognises while --write-config is off: that question gets No (1).
class EvaluationAnswers : public orva::StderrDialogs {
public:
    // The flag comes from --write-config and never changes after construction.
    explicit EvaluationAnswers(bool writeConfig) : writeConfig_(writeConfig) {}
    // The caller's default button is ignored, so the method's own default cannot override the
    // fixed rule.
    orva::MsgResult message(const QString &text, const QString &title, orva::MsgIcon icon, orva::MsgButtons buttons,
                            int) override
    {
        // Button 0 is Yes, button 1 No.
        const bool refuse = orva::isConfigWriteBackQuestion(text) && !writeConfig_;
        return orva::StderrDialogs::message(text, title, icon, buttons, refuse ? 1 : 0);
    }
    // Timed notices are printed once with a "[notice] " prefix, and their duration is ignored, so
    // the evaluation never pauses.
    void timedNotice(const QString &text, int) override { orva::printStderr(QStringLiteral("[notice] ") + text); }

private:
    // When true, radium's questions about writing a measured value into AUTOMAT.CFG are answered
    // Yes.
    bool writeConfig_;
};

int usage() { return orva::cliUsage("evaluate"); }

std::string shortest(double v)
{
    return orva::shortestText(v).toStdString();
}

// Prints one line per row that the evaluation recorded as a sample, using the basis the method
// used for that row. Rows without limits get a warning on stderr and no stdout line, so the number
// of ISO lines can be smaller than the number of sample rows.
void printIsoLines(const orva::EvaluationRecord &record)
{
    for (const auto &[row, basis] : record.samples) {
        // An empty result means the inputs cannot give limits; the warning gives the cause as
        // non-positive times or factor K.
        const auto l = orva::iso11929::characteristicLimits(orva::iso11929::inputsOf(basis));
        if (!l) {
            std::fprintf(stderr, "warning: row %d: no ISO 11929 limits without positive times and factor K\n", row);
            continue;
        }
        // A detection limit may not exist even when the other limits do; the line then shows
        // yhash=none instead of a number.
        const QString yhash = l->detectionLimit ? orva::shortestText(*l->detectionLimit) : QStringLiteral("none");
        std::printf("ISO11929 row=%d y=%s u=%s ystar=%s yhash=%s best=%s ubest=%s lower=%s upper=%s\n", row,
                    qPrintable(orva::shortestText(l->y)), qPrintable(orva::shortestText(l->u)), qPrintable(orva::shortestText(l->decisionThreshold)),
                    qPrintable(yhash), qPrintable(orva::shortestText(l->best)), qPrintable(orva::shortestText(l->bestUncertainty)),
                    qPrintable(orva::shortestText(l->lower)), qPrintable(orva::shortestText(l->upper)));
    }
    std::fflush(stdout);
}

// The steps run in a fixed order: options, folder context, input file, evaluation, the table to
// OUT or stdout, then the ISO lines. Exit 2 is for the folder, 1 for file errors, 3 for an
// abandoned evaluation.
int run(const QStringList &argsIn)
{
    QStringList args = argsIn;
    // --home is removed first so that parseFileCommand sees only FILE, --method, --out and the two
    // flags.
    const QString home = orva::takeHomeOption(args);
    orva::FileCommandArgs parsed;
    if (!orva::parseFileCommand(args, {QStringLiteral("--write-config"), QStringLiteral("--iso11929")}, parsed))
        return usage();
    const QString &file = parsed.file, &out = parsed.out;
    const int method = parsed.method;
    const bool writeConfig = parsed.flags.contains(QStringLiteral("--write-config"));
    const bool iso = parsed.flags.contains(QStringLiteral("--iso11929"));
    // An unknown method number gives a null description and ends as a usage error before the
    // folder is touched.
    const orva::MethodDescription *description = orva::methodDescription(method);
    if (file.isEmpty() || !description)
        return usage();

    orva::AppContext ctx;
    // Writing a result file or AUTOMAT.CFG: not beside another program at work on the folder.
    const orva::FolderAccess access = out.isEmpty() && !writeConfig ? orva::FolderAccess::Read : orva::FolderAccess::Write;
    // A failing folder context, such as an unreadable AUTOMAT.CFG or a folder another program
    // holds, ends with exit 2.
    if (!orva::prepareFolderContext(ctx, home, std::make_unique<EvaluationAnswers>(writeConfig), access))
        return 2;

    QByteArray bytes;
    QString error;
    if (!orva::readWholeFile(file, orva::kMaxResultFileBytes, bytes, &error)) {
        orva::printStderr(QStringLiteral("error: ") + error);
        return 1;
    }
    // The table starts with one row and the method's number of columns; readResultBytes fills it
    // from the bytes.
    orva::SampleTable table;
    table.resize(1, int(description->columns.size()));
    bool recognised = true;
    const orva::TableRead read = orva::readResultBytes(method, bytes, table, &recognised);
    if (!read.ok()) {
        orva::printStderr(QStringLiteral("error: ") + file + QStringLiteral(": ") + read.error);
        return 1;
    }
    // The evaluation reads the start planchet from the state, so it must be set before evaluate
    // runs.
    ctx.state.startPlanchet = int16_t(read.startPlanchet);

    bool abandoned = false;
    orva::EvaluationRecord record;
    // Methods without an evaluate function are copied unevaluated. A false return marks the
    // evaluation as abandoned, but the table is still written, and only the exit code shows the
    // abandonment.
    if (description->evaluate)
        abandoned = !description->evaluate(table, ctx, iso ? orva::recordingRequest(record) : orva::EvaluationRequest{});

    // The input's start planchet and stamp are written back unchanged.
    const QByteArray result = orva::encodeResultText(table, method, read.startPlanchet, read.stamp);
    if (out.isEmpty()) {
        std::fwrite(result.constData(), 1, size_t(result.size()), stdout);
        std::fflush(stdout);
    } else {
        // The file it replaces, for the journal's account of what changed.
        std::optional<QByteArray> before;
        // The old file is read only if it exists and can be read. Without it, before stays empty
        // and the write still proceeds.
        if (QByteArray old; QFileInfo::exists(out) && orva::readWholeFile(out, orva::kMaxResultFileBytes, old))
            before = std::move(old);
        const orva::journal::WriteOutcome written =
            orva::writeResultFile(ctx, method, out, before, result, orva::ResultWriteKind::Evaluate);
        if (!written.written) {
            orva::printStderr(QStringLiteral("error: ") + written.error);
            return 1;
        }
    }
    // The ISO lines come after the table on stdout; with --out they are the only stdout output.
    if (iso)
        printIsoLines(record);
    // Exit 3 is returned only after the output has been fully written.
    return abandoned ? 3 : 0;
}

orva::CliRegistrar reg("evaluate", &run, orva::CliApp::Core, {
    .synopsis = "FILE --method N [--home DIR] [--out OUT] [--write-config] [--iso11929]",
    .summary = "evaluate a result file by a method and write the evaluated table",
    .description =
        "Loads FILE as the window of method N would (a text result file, or the method's older binary file: "
        "ČSN 7611 §4 and §5, TREV, Po-210, .BET, .PBB, .ABM), evaluates it with the constants of the program "
        "folder's AUTOMAT.CFG exactly as \"Analýza dat\" does, and writes the evaluated table as a text result "
        "file, to OUT or to stdout. The stamp and start planchet of the input are kept. Methods: 1 ČSN 7611 §4, "
        "2 Ra-226, 3 ČSN 7611 §5, 5 ČSN 75 7612, 6 TREV, 7 Pb-210, 8 BETA-ALFA, 9 Po-210, 10 aerosols, "
        "12 ČSN 75 7613; 13 and 14 (general alpha and beta) are copied unevaluated.\n\n"
        "Numbers are written with the decimal separator of [display] decimalSeparator in the folder's "
        "ORVA-CZ.INI (the locale's when it is not set). Nothing is asked: every message, question and timed "
        "notice is printed on stderr as \"[title] text\" and answered by a fixed rule: the efficiency checks "
        "of the standards are answered Yes; radium's questions whether a measured background or efficiency "
        "goes into AUTOMAT.CFG are answered No unless --write-config is given.",
    .options = {
        {"--method N", "The method of the window FILE belongs to."},
        {"--out OUT", "The evaluated table goes to OUT (replaced whole) instead of stdout."},
        {"--write-config", "Radium's questions are answered Yes: AUTOMAT.CFG is rewritten with the measured value."},
        {"--iso11929", "Adds one line \"ISO11929 row=R y=V u=V ystar=V yhash=V best=V ubest=V lower=V upper=V\" per row evaluated as a sample: the characteristic limits of ISO 11929-1:2019 built on what the method took for the row (yhash is \"none\" where no detection limit exists). With --out these lines are all that goes to stdout."},
        {"--home DIR", "The program folder."},
    },
    .exits = {
        {"0", "evaluated (also when a method message ended the evaluation early: it is on stderr)"},
        {"1", "FILE cannot be read or OUT cannot be written"},
        {"2", "a usage error, an unknown method or an unreadable AUTOMAT.CFG"},
        {"3", "the evaluation was abandoned at an efficiency check"},
    },
});

} // namespace
