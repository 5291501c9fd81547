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
#include "QuietEvaluation.h"
#include "ResultText.h"
#include <charconv>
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
    void timedNotice(const QString &text, int) override
    {
        QString t = text;
        t.replace(u'\r', u'\n');
        std::fprintf(stderr, "[notice] %s\n", t.toUtf8().constData());
    }

private:
    bool writeConfig_;
};

int usage()
{
    std::fprintf(stderr, "usage: orva-cz evaluate FILE --method N [--home DIR] [--out FILE] [--write-config] [--iso11929]\n");
    return 2;
}

// The shortest text that reads back as the same double, with a point.
std::string shortest(double v)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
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
    QString file, out;
    int method = 0;
    bool writeConfig = false;
    bool iso = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--method") && i + 1 < args.size())
            method = args[++i].toInt();
        else if (a == QLatin1String("--out") && i + 1 < args.size())
            out = args[++i];
        else if (a == QLatin1String("--write-config"))
            writeConfig = true;
        else if (a == QLatin1String("--iso11929"))
            iso = true;
        else if (!a.startsWith(QLatin1String("--")) && file.isEmpty())
            file = a;
        else
            return usage();
    }
    const orva::MethodDescription *description = orva::methodDescription(method);
    if (file.isEmpty() || !description)
        return usage();

    orva::AppContext ctx;
    ctx.home = orva::resolveHome(home);
    ctx.settings.load(ctx.path(QStringLiteral("ORVA-CZ.INI")));
    if (!ctx.settings.decimalSeparator().isEmpty())
        orva::setDecimalSeparator(ctx.settings.decimalSeparator().at(0));
    ctx.dialogs = std::make_unique<EvaluationAnswers>(writeConfig);
    ctx.status = std::make_unique<orva::LastTextStatus>();
    ctx.hooks = std::make_unique<orva::NoRunHooks>();

    const orva::ConfigResult cfg = orva::readConfig(ctx, orva::ConfigOptions{false});
    for (const QString &p : cfg.problems)
        std::fprintf(stderr, "warning: %s\n", qPrintable(p));
    if (!cfg.ok()) {
        std::fprintf(stderr, "error: %s\n", cfg.message.toUtf8().constData());
        return 2;
    }

    QByteArray bytes;
    QString error;
    if (!orva::readWholeFile(file, bytes, &error)) {
        std::fprintf(stderr, "error: %s\n", error.toUtf8().constData());
        return 1;
    }
    orva::SampleTable table;
    table.resize(1, int(description->columns.size()));
    bool recognised = true;
    const orva::TableRead read = orva::readResultBytes(method, bytes, table, &recognised);
    if (!read.ok()) {
        std::fprintf(stderr, "error: %s: %s\n", qPrintable(file), read.error.toUtf8().constData());
        return 1;
    }
    ctx.state.startPlanchet = int16_t(read.startPlanchet);

    bool abandoned = false;
    orva::EvaluationRecord record;
    if (description->evaluate)
        abandoned = !description->evaluate(table, ctx, iso ? orva::recordingRequest(record) : orva::EvaluationRequest{});

    const QByteArray result = orva::encodeResultText(table, read.startPlanchet, read.stamp);
    if (out.isEmpty()) {
        std::fwrite(result.constData(), 1, size_t(result.size()), stdout);
        std::fflush(stdout);
    } else if (!orva::writeFileAtomically(out, result, &error)) {
        std::fprintf(stderr, "error: %s\n", error.toUtf8().constData());
        return 1;
    }
    if (iso)
        printIsoLines(record);
    return abandoned ? 3 : 0;
}

orva::CliRegistrar reg("evaluate", &run);

} // namespace
