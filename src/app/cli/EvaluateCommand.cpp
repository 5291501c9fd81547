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

class EvaluationAnswers : public orva::StderrDialogs {
public:
    explicit EvaluationAnswers(bool writeConfig) : writeConfig_(writeConfig) {}
    orva::MsgResult message(const QString &text, const QString &title, orva::MsgIcon icon, orva::MsgButtons buttons,
                            int) override
    {
        // Button 0 is Yes, button 1 No.
        const bool refuse = orva::isConfigWriteBackQuestion(text) && !writeConfig_;
        return orva::StderrDialogs::message(text, title, icon, buttons, refuse ? 1 : 0);
    }
    void timedNotice(const QString &text, int) override { orva::printStderr(QStringLiteral("[notice] ") + text); }

private:
    bool writeConfig_;
};

int usage()
{
    std::fprintf(stderr, "usage: orva-cz evaluate FILE --method N [--home DIR] [--out FILE] [--write-config] [--iso11929]\n");
    return 2;
}

std::string shortest(double v)
{
    return orva::shortestNumber(v).toStdString();
}

void printIsoLines(const orva::EvaluationRecord &record)
{
    for (const auto &[row, basis] : record.samples) {
        const auto l = orva::iso11929::characteristicLimits(orva::iso11929::inputsOf(basis));
        if (!l) {
            std::fprintf(stderr, "warning: row %d: no ISO 11929 limits without positive times and factor K\n", row);
            continue;
        }
        const std::string yhash = l->detectionLimit ? shortest(*l->detectionLimit) : std::string("none");
        std::printf("ISO11929 row=%d y=%s u=%s ystar=%s yhash=%s best=%s ubest=%s lower=%s upper=%s\n", row,
                    shortest(l->y).c_str(), shortest(l->u).c_str(), shortest(l->decisionThreshold).c_str(),
                    yhash.c_str(), shortest(l->best).c_str(), shortest(l->bestUncertainty).c_str(),
                    shortest(l->lower).c_str(), shortest(l->upper).c_str());
    }
    std::fflush(stdout);
}

int run(const QStringList &argsIn)
{
    QStringList args = argsIn;
    const QString home = orva::takeHomeOption(args);
    orva::FileCommandArgs parsed;
    if (!orva::parseFileCommand(args, {QStringLiteral("--write-config"), QStringLiteral("--iso11929")}, parsed))
        return usage();
    const QString &file = parsed.file, &out = parsed.out;
    const int method = parsed.method;
    const bool writeConfig = parsed.flags.contains(QStringLiteral("--write-config"));
    const bool iso = parsed.flags.contains(QStringLiteral("--iso11929"));
    const orva::MethodDescription *description = orva::methodDescription(method);
    if (file.isEmpty() || !description)
        return usage();

    orva::AppContext ctx;
    if (!orva::prepareFolderContext(ctx, home, std::make_unique<EvaluationAnswers>(writeConfig)))
        return 2;

    QByteArray bytes;
    QString error;
    if (!orva::readWholeFile(file, orva::kMaxResultFileBytes, bytes, &error)) {
        orva::printStderr(QStringLiteral("error: ") + error);
        return 1;
    }
    orva::SampleTable table;
    table.resize(1, int(description->columns.size()));
    bool recognised = true;
    const orva::TableRead read = orva::readResultBytes(method, bytes, table, &recognised);
    if (!read.ok()) {
        orva::printStderr(QStringLiteral("error: ") + file + QStringLiteral(": ") + read.error);
        return 1;
    }
    ctx.state.startPlanchet = int16_t(read.startPlanchet);

    bool abandoned = false;
    orva::EvaluationRecord record;
    if (description->evaluate)
        abandoned = !description->evaluate(table, ctx, iso ? orva::recordingRequest(record) : orva::EvaluationRequest{});

    const QByteArray result = orva::encodeResultText(table, method, read.startPlanchet, read.stamp);
    if (out.isEmpty()) {
        std::fwrite(result.constData(), 1, size_t(result.size()), stdout);
        std::fflush(stdout);
    } else {
        // The file it replaces, for the journal's account of what changed.
        std::optional<QByteArray> before;
        if (QByteArray old; QFileInfo::exists(out) && orva::readWholeFile(out, orva::kMaxResultFileBytes, old))
            before = std::move(old);
        const orva::journal::WriteOutcome written =
            orva::writeResultFile(ctx, method, out, before, result, orva::ResultWriteKind::Evaluate);
        if (!written.written) {
            orva::printStderr(QStringLiteral("error: ") + written.error);
            return 1;
        }
    }
    if (iso)
        printIsoLines(record);
    return abandoned ? 3 : 0;
}

orva::CliRegistrar reg("evaluate", &run);

} // namespace
