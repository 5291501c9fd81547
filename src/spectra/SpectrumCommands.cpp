/*
 * Carries out the spectrum window's commands on the shared AppState: taking in a transferred
 * spectrum, starting a one-planchet spectrum measurement, turning the integral of spectrum 1 into
 * a standard's efficiency, and the stop, close and wait paths. The functions coordinate through
 * s.runState and s.plateauRunning. MeasureStandardSpectrum sets plateauRunning and waits until
 * StandardWorkingPoint, StopSpectrum, CloseSpectrum or EndSpectrumWait clears it.
 * StandardWorkingPoint sets RunState Measuring only when that flag was set, so a series waiting
 * for its standard goes on. StopSpectrum and CloseSpectrum leave RunState Stopped, and
 * StartSpectrumMeasurement clears such a stop only when no standard is pending.
 */
#include "SpectrumCommands.h"
#include "AppContext.h"
#include "ConfigFile.h"
#include "DataBlock.h"
#include "HighVoltage.h"
#include "CountStep.h"
#include "Link.h"
#include "Numbers.h"
#include "Waits.h"

namespace orva {

namespace {

void status(AppContext &ctx, const QString &text) { ctx.status->setStatusText(text); }

bool stopped(const AppContext &ctx) { return ctx.state.runState == RunState::Stopped; }

} // namespace

SpectrumRecord TransferSpectrum(AppContext &ctx)
{
    AppState &s = ctx.state;
    // Emptied before the fetch, so whatever FetchCounts leaves in s.spectrum belongs to this
    // transfer alone.
    s.spectrum.fill(0);
    // A configured 4096 is rewritten to 1024 in the shared configuration itself, matching the 1024
    // channels a record holds, so every later reader of adcChannels sees 1024.
    if (s.cfg.adcChannels == 4096)
        s.cfg.adcChannels = 1024;
    freshCommandStart(s);
    const CountOutcome fetched = FetchCounts(ctx);
    // The state returns to Idle whatever the fetch gave, before its outcome is checked.
    s.runState = RunState::Idle;
    SpectrumRecord r = spectrumRecordFromState(s, fetched.counts);
    // spectrumRecordFromState copied the repeat spectra; they are emptied so that the record
    // carries only the transferred spectrum, put into spectrum 1 below.
    r.spectra = {};
    if (!fetched.counted()) {
        // The spectrum of an earlier transfer is not this one's: the window shows none.
        s.spectrum.fill(0);
        status(ctx, QStringLiteral("Přenos dat z automatu se nezdařil, spektrum nebylo načteno."));
        return r;
    }
    // At most SpectrumChannels channels are copied; a shorter s.spectrum leaves the remaining
    // channels at 0.
    for (int c = 0; c < SpectrumChannels && c < s.spectrum.size(); ++c)
        r.spectra[0][size_t(c)] = s.spectrum[c];
    return r;
}

SpectrumStart StartSpectrumMeasurement(AppContext &ctx, const SpectrumBoxes &boxes, const MeasureOnePlanchet &measure)
{
    AppState &s = ctx.state;
    // A new start outside a series' standard: an earlier stop is done with.
    if (stopped(ctx) && !s.plateauRunning)
        s.runState = RunState::Idle;
    // A proportional detector gets the warning and RunState Stopped, and the default
    // SpectrumStart, which means Refused with no counts.
    if (s.cfg.detector == DetectorProportional) {
        ctx.dialogs->notice(QStringLiteral("Pro tento detektor není tato metoda vhodná !"), QStringLiteral("Pozor"),
                            MsgIcon::Warning);
        s.runState = RunState::Stopped;
        return {};
    }
    // A voltage that was refused or not set: nothing is counted at a voltage the detector lacks.
    const auto notSet = [&](const CommandOutcome &out) -> std::optional<SpectrumStart> {
        // Done and Demo both count as set. OutOfRange maps to Refused and any other result to
        // Stopped, and each of these leaves RunState Stopped.
        if (out.result == CommandResult::Done || out.result == CommandResult::Demo)
            return std::nullopt;
        s.runState = RunState::Stopped;
        return SpectrumStart{out.result == CommandResult::OutOfRange ? StartOutcome::Refused : StartOutcome::Stopped, {}};
    };
    // Only the scintillation detector has its main voltage set and waits for it to settle; other
    // detectors go straight to the guard voltage.
    if (s.cfg.detector == DetectorScintillation) {
        if (const auto end = notSet(setMainHv(ctx, HvCommand::Op4, boxes.mainHv)))
            return *end;
        // The settle wait is skipped when the run was stopped meanwhile.
        if (!stopped(ctx)) {
            status(ctx, QStringLiteral("VN na hlavním detektoru U=") + formatNumber(boxes.mainHv, QStringLiteral("###0")) +
                            QStringLiteral(" [V] se ustaluje, čekejte prosím "));
            waitUntil(ctx, s.cfg.hvSettleTime, {});
        }
    }
    if (const auto end = notSet(setGuardHv(ctx, boxes.guardHv)))
        return *end;
    // A result path shorter than three characters counts as none, and SERVIS.SRV under ctx.path
    // replaces it, so the spectrum goes to SERVIS.SPK.
    if (s.resultFilePath.size() < 3)
        s.resultFilePath = ctx.path(QStringLiteral("SERVIS.SRV"));
    s.cfg.mainHv = int16_t(boxes.mainHv);
    s.cfg.guardHv = int16_t(boxes.guardHv);
    // MeasureTime is 16-bit, so the typed time is held in 0..32767: 40000 becomes 32767, while
    // requestedTime keeps 40000.
    s.measureTime = int16_t(qBound(0, boxes.measureTime, 32767));
    s.requestedTime = boxes.measureTime;
    // The file gets this counting only, not the spectra of an earlier row.
    for (auto &spectrum : s.repeatSpectra)
        spectrum.fill(0);
    // The last four characters (the dot and extension) are replaced by ".SPK": "A.SRV" gives
    // "A.SPK". qMax keeps a three-character path from giving a negative count.
    const QString path = s.resultFilePath.left(qMax<qsizetype>(0, s.resultFilePath.size() - 4)) + QStringLiteral(".SPK");
    const std::optional<CountSet> counts = measure(ctx, path);
    // A stop during the measurement discards counts even when measure returned them.
    if (!counts || stopped(ctx))
        return {StartOutcome::Stopped, {}};
    return {StartOutcome::Measured, *counts};
}

double standardEfficiency(double counts, float activityKbq, int measureTime)
{
    // A zero activity or a non-positive time would divide by zero or give a meaningless value, so
    // 1 is returned. Example: 50000 counts, 2.5 kBq and 100 s give 50000 / (2500 * 100) = 0.2.
    if (activityKbq == 0 || measureTime <= 0)
        return 1;
    return counts / (double(activityKbq) * 1000 * measureTime);
}

bool StandardWorkingPoint(AppContext &ctx, int64_t integralOfSpectrum1, const SpectrumBoxes &boxes, bool fileMode)
{
    AppState &s = ctx.state;
    // StandardCounts is set before any check, so it holds the integral even when no standard is
    // selected or the operator answers No.
    s.standardCounts = float(integralOfSpectrum1);
    const int record = s.selectedStandard;
    // selectedStandard is 1-based: record 1 is standards[0].
    if (record < 1 || record > int(s.cfg.standards.size())) {
        // Said in the status and in a box alike; a loaded spectrum says so too.
        const QString why = fileMode ? QStringLiteral("Není definovaný etalon, účinnost spektra ze souboru nelze stanovit.")
                                     : QStringLiteral("Není definovaný etalon, asi jste v servisním režimu.");
        status(ctx, why);
        ctx.dialogs->notice(why, QStringLiteral("ORVA"), MsgIcon::Warning);
        return false;
    }
    StandardRecord &standard = s.cfg.standards[size_t(record - 1)];
    const double efficiency = standardEfficiency(double(integralOfSpectrum1), standard.activity, boxes.measureTime);
    // A plainly wrong efficiency goes nowhere, not even into the measured one.
    if (!efficiencyStorable(ctx, efficiency))
        return false;
    // Set before the question, so the measured efficiency keeps this value even when the operator
    // answers No.
    s.cfg.measuredAlphaEfficiency = float(efficiency);
    const QString cr = QStringLiteral("\r");
    const QString question =
        QStringLiteral("Parametry spektra:") + cr + cr +
        QStringLiteral("Čas měření\t: ") + QString::number(boxes.measureTime) + QStringLiteral("  [s] ") + cr +
        QStringLiteral("VN \t\t: ") + QString::number(boxes.mainHv) + QStringLiteral("  [V] ") + cr +
        QStringLiteral("Účinnost\t\t: ") + formatNumber(efficiency, QStringLiteral("#0.0000")) +
        QStringLiteral("  [1/(Bq.s)]") + cr + cr + QStringLiteral("Chcete vypočítané parametry zapsat do CFG ?");
    // Any answer but Yes, closing the box included, returns with the standard record and
    // AUTOMAT.CFG untouched.
    if (ctx.dialogs->message(question, QString(), MsgIcon::Information, MsgButtons::YesNo, 1) != MsgResult::Yes)
        return false;
    standard.efficiency = float(efficiency);
    // A spectrum efficiency zeroes the record's plateau length and relative slope.
    standard.plateauLength = 0;
    standard.relativeSlope = 0;
    standard.mainHv = int16_t(boxes.mainHv);
    standard.secondaryHv = int16_t(boxes.guardHv);
    writeConfig(ctx);
    // The series waiting for this standard goes on; outside a series nothing is running.
    if (s.plateauRunning)
        s.runState = RunState::Measuring;
    // Clearing plateauRunning releases the wait in MeasureStandardSpectrum.
    s.plateauRunning = false;
    s.spectrumMode = int16_t(0);
    return true;
}

void StopSpectrum(AppContext &ctx)
{
    // Unlike CloseSpectrum, the stop is sent whatever the run state.
    StopMeasurement(ctx);
    ctx.state.plateauRunning = false;
    ctx.state.runState = RunState::Stopped;
}

void CloseSpectrum(AppContext &ctx)
{
    if (ctx.state.runState == RunState::Measuring)
        StopMeasurement(ctx);
    ctx.state.plateauRunning = false;
    ctx.state.runState = RunState::Stopped;
    ctx.state.spectrumMode = 0;
}

// Only releases the standard's wait; RunState is left as it is.
void EndSpectrumWait(AppContext &ctx) { ctx.state.plateauRunning = false; }

bool MeasureStandardSpectrum(AppContext &ctx)
{
    AppState &s = ctx.state;
    s.spectrum.fill(0);
    // Set before the window opens, so the wait below sees a pending standard; reset at once when
    // no window could be opened.
    s.plateauRunning = true;
    if (!ctx.services.openSpectrumStandard()) {
        s.plateauRunning = false;
        return false;
    }
    // The window's STOP and "Zavřít" and a method window's stop end it too (RunState 2).
    waitUntil(ctx, NoLimit, [&s] { return !s.plateauRunning; });
    s.plateauRunning = false;
    // GuardHv is zeroed however the standard ended, whether stored, stopped or closed.
    s.cfg.guardHv = 0;
    ctx.services.closeSpectrumWindow();
    return true;
}

} // namespace orva
