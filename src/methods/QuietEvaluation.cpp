/*
 * Runs a method's evaluation on a copy of a table inside a throwaway AppContext that holds a copy
 * of the configuration. KeptAnswers answers every dialog and records each text. The request's
 * listeners collect each sample basis and each standard efficiency into the returned record.
 */
#include "QuietEvaluation.h"
#include "AppContext.h"
#include "Evaluations.h"
#include "HeadlessSeams.h"

namespace orva {

namespace {

class KeptAnswers : public StderrDialogs {
public:
    explicit KeptAnswers(QStringList &kept) : kept_(kept) {}
    MsgResult message(const QString &text, const QString &, MsgIcon, MsgButtons buttons, int) override
    {
        keep(text);
        if (buttons != MsgButtons::YesNo)
            return MsgResult::Ok;
        // Yes/No questions get Yes so that efficiency checks go on. The configuration write-back
        // question gets No, so nothing is written to the configuration file.
        return isConfigWriteBackQuestion(text) ? MsgResult::No : MsgResult::Yes;
    }
    void notice(const QString &text, const QString &, MsgIcon) override { keep(text); }
    void timedNotice(const QString &text, int) override { keep(text); }

private:
    void keep(QString text)
    {
        // Carriage returns become "\n", so multi-line texts are kept with "\n" line breaks.
        text.replace(u'\r', u'\n');
        kept_ << text;
    }
    QStringList &kept_;
};

} // namespace

EvaluationRequest recordingRequest(EvaluationRecord &record)
{
    EvaluationRequest req;
    // The listeners capture the record by reference, so the request must not outlive it. A row
    // reported twice replaces its earlier entry.
    req.sampleBasis = [&record](const SampleBasis &b) { record.samples[b.row] = b; };
    req.standardEfficiency = [&record](const StandardEfficiency &e) { record.standards.push_back(e); };
    return req;
}

EvaluationRecord evaluateQuietly(const EvaluateFn &evaluate, const SampleTable &table, const AutomatConfig &cfg)
{
    EvaluationRecord record;
    record.evaluated = table;
    // The copied table would otherwise share these callbacks with the original.
    record.evaluated.cellChanged = nullptr;   // whoever shows the original must not hear of the copy
    record.evaluated.layoutChanged = nullptr;
    // If evaluate is empty, the record holds the unevaluated copy and no messages.
    if (!evaluate)
        return record;
    AppContext ctx;
    ctx.state.cfg = cfg;
    ctx.dialogs = std::make_unique<KeptAnswers>(record.messages);
    ctx.status = std::make_unique<LastTextStatus>();
    ctx.hooks = std::make_unique<NoRunHooks>();
    evaluate(record.evaluated, ctx, recordingRequest(record));
    return record;
}

} // namespace orva
