#include "SeriesRun.h"
#include "AppContext.h"
#include "HighVoltage.h"
#include "CellEditing.h"
#include "HvSettle.h"
#include "Link.h"
#include "DataBlock.h"
#include "MeasurePlanchet.h"
#include "Numbers.h"
#include "PlateauStandard.h"
#include "RowNote.h"
#include "SampleTable.h"
#include "StartWorkingPoint.h"
#include "Waits.h"
#include <cmath>
#include <stdexcept>

namespace orva {

namespace {

// Colours 10 and 14 of the 16-colour palette: the header cells of the two BETA-ALFA blocks.
const QColor AlphaBlockColour(0x00, 0xFF, 0x00);
const QColor BetaBlockColour(0xFF, 0xFF, 0x00);

// A run error (a bad cell, an impossible value) ends or skips the row per window.
struct RunError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace

SeriesRun::SeriesRun(AppContext &ctx, const RunDescription &d, RunTarget target)
    : ctx_(ctx), d_(d), t_(std::move(target)), table_(*t_.table), plateau_(t_.plateau ? *t_.plateau : ownPlateau_)
{
}

void SeriesRun::status(const QString &text)
{
    ctx_.status->setStatusText(text);
}

void SeriesRun::save()
{
    // Measuring on without a file to keep the counts in would lose the series: a save that
    // fails (its failure has been shown) ends the run in order.
    if (t_.saveTable && !t_.saveTable() && !ended_)
        ctx_.state.runState = RunState::Stopped;
}

void SeriesRun::select(int row)
{
    table_.setCurrent(row, 1);
    ctx_.hooks->markCurrentRow(row);
    noteRow_ = row;
    noteCell_ = table_.text(row, d_.noteColumn);
}

void SeriesRun::startRowNote(int row)
{
    // Measured again: the notes of an earlier series go, the description stays.
    noteRow_ = row;
    noteCell_ = rowDescription(table_.text(row, d_.noteColumn));
    table_.setText(row, d_.noteColumn, noteCell_);
}

void SeriesRun::addRowNote(const QString &note)
{
    noteCell_ = withRowNote(noteCell_, note, inputLengthLimit(d_.noteColumn));
    table_.setText(noteRow_, d_.noteColumn, noteCell_);
    appendCommLog(ctx_, LogDirection::ToAutomat,
                  QStringLiteral("Poznámka k misce č.") + QString::number(noteRow_) + QStringLiteral(": ") + note);
}

bool SeriesRun::isEr(int row) const
{
    return table_.code(row).trimmed() == "ER";
}

void SeriesRun::run()
{
    completed_ = false;
    ended_ = false;
    spectrumFailureShown_ = false;
    try {
        if (d_.variant == RunVariant::BetaAlfa)
            runBetaAlfa();
        else
            runCommon();
    } catch (const std::exception &e) {
        runError(QString::fromUtf8(e.what()));
        if (!ended_ && prepared_)
            endSteps(false);
    }
}

void SeriesRun::runError(const QString &description)
{
    if (d_.errorBox)
        ctx_.dialogs->notice(description, QStringLiteral("Chyba..."), MsgIcon::Error);
    if (!d_.continueOnError)
        ctx_.state.runState = RunState::Stopped;
}

int SeriesRun::firstPlanchet()
{
    AppState &s = ctx_.state;
    switch (d_.firstRow) {
    case FirstRowRule::Question:
    case FirstRowRule::QuestionClose: {
        if (s.startPlanchet <= 1)
            break;
        const QString prompt =
            QStringLiteral("Pokud stlačíte Ok, bude zahájeno měření od uvedené misky, ") +
            (d_.firstRow == FirstRowRule::Question ? QStringLiteral("Zrušit znamená start od první misky")
                                                   : QStringLiteral("Zavřít znamená start od první misky"));
        const auto answer = ctx_.dialogs->inputBox(prompt, QStringLiteral("První měřená miska"),
                                                   formatNumber(s.startPlanchet, "###"));
        if (!answer || answer->isEmpty()) {
            s.startPlanchet = 1;
            break;
        }
        const int64_t v = roundHalfEven(double(TextToNumber(*answer)));
        s.startPlanchet = (v <= 1 || v > s.cfg.planchetCount) ? int16_t(1) : int16_t(v);
        break;
    }
    case FirstRowRule::RestartNotice:
        if (s.startPlanchet > 1) {
            const QString head = d_.variant == RunVariant::BetaAlfa ? QStringLiteral("Měření bylo přerušeno na misce č.:")
                                                                    : QStringLiteral("Měření bylo přerušeno na misce č.:");
            ctx_.dialogs->notice(head + leadingBlank(int(s.startPlanchet)) + "\r\n" +
                                     QStringLiteral("Bude opět odstartováno od 1. misky."),
                                 QString(), MsgIcon::Information);
        }
        s.startPlanchet = 1;
        break;
    case FirstRowRule::AlwaysOne:
        s.startPlanchet = 1;
        break;
    }
    if (s.startPlanchet < 1)
        s.startPlanchet = 1;
    return s.startPlanchet;
}

void SeriesRun::lock()
{
    ctx_.services.lockSeriesButtons(SeriesLock::Lock);
    ctx_.hooks->lockSeries(true);
    ctx_.services.applyMenuState(MenuMode::Locked);
}

bool SeriesRun::prepare()
{
    AppState &s = ctx_.state;
    s.cfg.currentMethod = int16_t(d_.methodId);
    if (d_.variant != RunVariant::BetaAlfa)
        SelectStandardEntry(ctx_.state);
    firstPlanchet();
    lock();
    if (!s.runEntered) {
        if (d_.initOnEntry)
            AutomatCommand(ctx_, CommandCode::InitMechanics);
        s.runEntered = true;
    } else if (d_.reentryLog) {
        appendCommLog(ctx_, LogDirection::ToAutomat, QStringLiteral("Opakovani inic ") + printedNumber(int(s.repeatIndex)) +
                  printedNumber(int(s.runState)) + printedNumber(int(s.startPlanchet)));
    }
    if (s.runState == RunState::Stopped) {
        ctx_.services.applyMenuState(s.cfg.detector != DetectorNone ? MenuMode::Ready : MenuMode::NoDetector);
        ctx_.hooks->lockSeries(false);
        // The other windows were locked above; leaving them locked would strand their buttons.
        ctx_.services.lockSeriesButtons(SeriesLock::Unlock);
        return false;
    }
    prepared_ = true;
    return true;
}

void SeriesRun::runCommon()
{
    AppState &s = ctx_.state;
    prepared_ = false;
    if (!prepare())
        return;
    const bool aerosol = d_.variant == RunVariant::Aerosol;
    const QString extension = aerosol ? QStringLiteral(".SPA") : QStringLiteral(".SPK");
    int row = s.startPlanchet;
    if (row > 1) {
        if (RunHvDialogue(ctx_, d_, table_, false, plateau_) == WorkingPointEnd::Ended) {
            lastRow_ = 0;
            endSteps(false);
            return;
        }
    }
    bool passed = false;
    while (s.runState != RunState::Stopped) {
        letEventsRun(ctx_);
        select(row);
        lastRow_ = row;
        if (d_.planchetEveryRow)
            s.currentPlanchet = int16_t(row);
        const QString code = table_.code(row).trimmed();
        if (row == 1 && !d_.isStandard(code) && RunHvDialogue(ctx_, d_, table_, true, plateau_) == WorkingPointEnd::Ended)
            break;   // refused: nothing is measured
        try {
            if (d_.measuresStandards() && d_.isStandard(code))
                standardRow(row, code);
            else if (d_.measures(code))
                measureRow(row, code, extension);
            else if (code == "SER" && d_.ser != SerRule::Skip)
                serviceRow(row);
        } catch (const RunError &e) {
            runError(QString::fromUtf8(e.what()));
        }
        endOfRow();

        ++row;
        // A stop (or a failure) on the last row ends the series as stopped, not as completed.
        if (s.runState == RunState::Stopped)
            break;
        const int count = s.cfg.planchetCount;
        const int capacity = s.cfg.changerCapacity;
        if (aerosol) {
            if (row > count)
                break;
            continue;
        }
        if (row > count && capacity >= count) {
            passed = true;
            break;
        }
        if (capacity < count && row == capacity + 1) {
            const MsgResult next = ctx_.dialogs->message(
                QStringLiteral("Byla změřena poslední miska série,") + "\r" +
                    QStringLiteral("zadejte další sérii a stiskněte 'Ano'"),
                QStringLiteral("Upozornění"), MsgIcon::Warning, MsgButtons::YesNo);
            if (next != MsgResult::Yes)
                break;
        }
        if (row > count) {
            passed = true;
            break;
        }
    }
    if (aerosol)
        passed = row >= s.cfg.planchetCount && s.runState != RunState::Stopped;
    endSteps(passed);
}

void SeriesRun::runBetaAlfa()
{
    AppState &s = ctx_.state;
    prepared_ = false;
    if (!prepare())
        return;
    const StandardRecord &alpha = s.cfg.standards[0];
    const StandardRecord &beta = s.cfg.standards[2];
    const QString question =
        QStringLiteral("Napětí pro měření BETA : ") + formatNumber(beta.mainHv, "###0") + " [V]" + "\r" +
        QStringLiteral("Napětí pro vedlejší detektor : ") + QString::number(beta.secondaryHv) + " [V]" + "\r" +
        QStringLiteral("Napětí pro měření ALFA : ") + QString::number(alpha.mainHv) + " [V]" + "\r" +
        QStringLiteral("Chcete pokračovat v měření ?");
    if (ctx_.dialogs->message(question, QString(), MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes) {
        endSteps(false);
        return;
    }
    const int n = s.cfg.planchetCount;
    int row = 1;
    while (s.runState != RunState::Stopped) {
        letEventsRun(ctx_);
        select(row);
        lastRow_ = row;
        const bool alphaBlock = row <= n;
        table_.setBackground(row, 0, alphaBlock ? AlphaBlockColour : BetaBlockColour);
        const StandardRecord &entry = alphaBlock ? alpha : beta;
        s.cfg.proportionalHv = entry.mainHv;
        s.cfg.scintillationHv = entry.mainHv;
        s.cfg.guardHv = entry.secondaryHv;
        if (s.cfg.detector == DetectorScintillation)
            s.cfg.mainHv = s.cfg.scintillationHv;
        else if (s.cfg.detector == DetectorProportional)
            s.cfg.mainHv = s.cfg.proportionalHv;
        if ((row == 1 || row == n + 2) && !setBlockVoltages()) {
            table_.setBackground(row, 0, QColor());
            break;
        }
        const QString code = table_.code(row).trimmed();
        try {
            if (d_.measures(code))
                measureRow(row, code, alphaBlock ? QStringLiteral(".SPA") : QStringLiteral(".SPB"));
        } catch (const RunError &e) {
            runError(QString::fromUtf8(e.what()));
        }
        table_.setBackground(row, 0, QColor());
        endOfRow();
        if (s.runState == RunState::Stopped)
            break;
        ++row;
        if (row == n + 1)
            ++row;
        if (row > 2 * n + 1)
            break;
    }
    endSteps(row > n && s.runState != RunState::Stopped);
}

bool SeriesRun::setBlockVoltages()
{
    AppState &s = ctx_.state;
    const auto sent = [](const CommandOutcome &o) {
        return o.result == CommandResult::Done || o.result == CommandResult::Demo;
    };
    // A block measured at a voltage that was not set would be worth nothing: the series ends.
    if (!sent(setMainHv(ctx_, HvCommand::ByDetector, s.cfg.mainHv)) || !sent(setGuardHv(ctx_, s.cfg.guardHv))) {
        s.runState = RunState::Stopped;
        return false;
    }
    if (s.cfg.detector == DetectorProportional && s.runState != RunState::Stopped)
        return HvSettleWait(ctx_) == SettleEnd::Settled;
    return s.runState != RunState::Stopped;
}

void SeriesRun::measureRow(int row, const QString &code, const QString &spectrumExtension)
{
    AppState &s = ctx_.state;
    s.currentSampleCode = table_.text(row, 1);
    s.currentPlanchet = d_.planchetFromHeader ? int16_t(leadingNumber(table_.text(row, 0))) : int16_t(row);
    const float time = table_.readNumberCell(row, 4);
    const int64_t seconds = d_.time32 ? roundHalfEven(double(time)) : roundHalfEven(std::trunc(double(time)));
    // Only the windows that keep a 32-bit time take more than a 16-bit count of seconds.
    if (seconds > (d_.time32 ? int64_t(INT32_MAX) : int64_t(32767)))
        throw RunError("Přetečení");
    // A time of zero or less would send set-time 0: a bad cell like any other.
    if (seconds < 1)
        throw RunError(QStringLiteral("Chybný čas měření na misce č.:%1").arg(row).toStdString());
    s.measureTime = int16_t(qBound(int64_t(0), seconds, int64_t(32767)));
    s.requestedTime = int32_t(qMax<int64_t>(0, seconds));
    int repeats = int(table_.readNumberCell(row, 5));
    if (repeats < 1) {
        repeats = 1;
        if (d_.startDateColumn)
            table_.setText(row, 5, QStringLiteral("1"));
    }
    // Five count columns and five spectrum places: more repeats have nowhere to go, and the cell
    // says how many were measured (the evaluation multiplies the time by it).
    if (repeats > 5) {
        repeats = 5;
        table_.setText(row, 5, formatNumber(repeats, d_.repeatFormat));
    }
    s.repeatCount = int16_t(repeats);
    s.countTotal = 0;
    for (auto &spectrum : s.repeatSpectra)
        spectrum.fill(0);
    if (d_.startDateColumn)
        table_.setText(row, 10, formatDateTime(ctx_.clock->now(), "dd.mm.yyyy hh:nn"));
    const QString spectrumPath = spectrumFilePath(s.resultFilePath, row, spectrumExtension);
    startRowNote(row);

    for (int k = 1; k <= repeats; ++k) {
        s.repeatIndex = int16_t(k);
        const PlanchetOutcome out = MeasurePlanchet(ctx_, k, spectrumPath, true);
        markRow(row, out.command);
        if (!out.spectrumNotWritten.isEmpty())
            spectrumNotWritten(out.spectrumNotWritten);
        // A planchet the mechanics failed on was not counted: its row gets no counts.
        if (out.end == PlanchetEnd::NotCounted)
            return;
        if (!out.counted()) {
            interrupted(row, k);
            return;
        }
        if (out.end == PlanchetEnd::EndedFromPc && d_.pcEndNote) {
            addRowNote(QStringLiteral("POZOR, měření přerušeno z PC t[s]=") + formatNumber(s.measureTime, "###0"));
            s.runState = RunState::Idle;
        }
        const int column = d_.countColumnBase + k;
        if (d_.clearCountColumn)
            table_.setText(row, column, QString());
        table_.setText(row, column, formatNumber(out.counts.impAco, "####0"));
        s.countTotal += float(out.counts.impAco);
    }
    table_.setText(row, d_.totalColumn, formatSingle(s.countTotal, d_.totalFormat));
    if (d_.perRowEvalCodes.contains(code) && t_.evaluate) {
        // An evaluation abandoned by the operator ends the series in order.
        if (!t_.evaluate(table_, ctx_, EvaluationRequest::afterRow(row)))
            s.runState = RunState::Stopped;
    }
}

void SeriesRun::markRow(int row, const CommandOutcome &command)
{
    // Every method marks a planchet the mechanics failed on, so that none counts an empty
    // position as its sample; the texts follow the operator's description as notes.
    if (command.mechanicsFault) {
        table_.setText(row, 1, QStringLiteral("Er"));
        addRowNote(mechanicsFaultText(*command.mechanicsFault));
    } else if (!command.failureText.isEmpty() && d_.notesCommandFailure) {
        addRowNote(command.failureText);
    }
}

void SeriesRun::spectrumNotWritten(const QString &why)
{
    // Said once a series (the status text and the log say it of every file); the counts are in
    // the table, so the series goes on.
    if (spectrumFailureShown_)
        return;
    spectrumFailureShown_ = true;
    ctx_.dialogs->notice(why + QStringLiteral("\rNaměřené hodnoty jsou v tabulce, měření pokračuje; "
                                              "další nezapsané soubory spekter uvádí protokol komunikace (.KOM)."),
                         QStringLiteral("Spektrum nebylo uloženo"), MsgIcon::Warning);
}

void SeriesRun::interrupted(int row, int repeat)
{
    AppState &s = ctx_.state;
    s.repeatCount = int16_t(qMax(repeat - 1, 1));
    table_.setText(row, 5, formatNumber(s.repeatCount, d_.repeatFormat));
    if (!isEr(row))
        addRowNote(QStringLiteral("POZOR, měření přerušeno t[s]=") + formatNumber(s.measureTime, "###0"));
    // The interrupted repeat was not counted: its cell stays empty, and so does the total when no
    // repeat was completed (a 0 there would read as a measured result).
    table_.setText(row, d_.countColumnBase + repeat, QString());
    save();
    select(row);
    table_.setText(row, d_.totalColumn, repeat > 1 ? formatSingle(s.countTotal, d_.totalFormat) : QString());
    // A standard row that was not measured to its end gives no efficiency: the stored ones stay.
}

void SeriesRun::standardRow(int row, const QString &code)
{
    AppState &s = ctx_.state;
    s.cfg.currentMethod = int16_t(d_.plateauCode);
    if (code == "SPE") {
        const bool measured = RunSpectrumStandardRow(ctx_, d_, table_, row);
        s.cfg.currentMethod = int16_t(d_.methodId);
        if (!measured) {
            status(QStringLiteral("Standard na misce č.:") + formatNumber(row, "#0") +
                   QStringLiteral(" nelze změřit (") + code + QStringLiteral("), měření končí"));
            s.runState = RunState::Stopped;
        }
        return;
    }
    MeasurePlateauStandard(ctx_, d_, table_, row, plateau_);
    s.cfg.currentMethod = int16_t(d_.methodId);
}

void SeriesRun::serviceRow(int row)
{
    status(QStringLiteral("Servisní měření misky č.:") + formatNumber(row, "#0"));
    if (d_.ser == SerRule::StatusAndMessage)
        ctx_.dialogs->notice(QStringLiteral("Funkce 'Servisní měření' není aktivována."), QStringLiteral("Oznámení"),
                             MsgIcon::Warning);
}

void SeriesRun::endOfRow()
{
    ctx_.state.startPlanchet = ctx_.state.currentPlanchet;
    save();
}

void SeriesRun::endSteps(bool evaluate)
{
    AppState &s = ctx_.state;
    ended_ = true;
    if (!d_.keepRunState)
        s.runState = RunState::Idle;
    status(QString());
    // Kept before the return command, which leaves CurrentPlanchet at 0.
    if (d_.variant == RunVariant::Aerosol) {
        s.startPlanchet = s.currentPlanchet;
        save();
    }
    if (lastRow_ < 1 || !isEr(lastRow_)) {
        const CommandOutcome back = AutomatCommand(ctx_, CommandCode::MovePlanchet, 0, 0);
        // A fault on the way back marks the row: the file must say so too.
        if (lastRow_ >= 1 && (back.mechanicsFault || !back.failureText.isEmpty())) {
            markRow(lastRow_, back);
            save();
        }
    }
    ctx_.hooks->lockSeries(false);
    ctx_.services.lockSeriesButtons(SeriesLock::Unlock);
    ctx_.services.applyMenuState(MenuMode::Ready);
    if (d_.showEnded)
        status(QStringLiteral("Měření ukončeno"));
    completed_ = evaluate;
    if (evaluate && d_.finalEvaluation && t_.evaluate) {
        if (d_.saveBeforeFinal)
            save();
        t_.evaluate(table_, ctx_, EvaluationRequest{});
        // The evaluation wrote the results into the table: they belong in the result file too.
        save();
        status(QStringLiteral("Výsledky jsou vyhodnoceny"));
    }
    ctx_.status->setBusyCursor(false);
    if (d_.minimizePlateauAtEnd)
        ctx_.services.minimizePlateauWindow();
}

} // namespace orva
