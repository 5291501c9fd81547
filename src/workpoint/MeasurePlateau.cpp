#include "MeasurePlateau.h"
#include "AppContext.h"
#include "DataBlock.h"
#include "HighVoltage.h"
#include "Link.h"
#include "Numbers.h"
#include "PlateauAnalysis.h"
#include "PlateauModel.h"
#include "PlateauRange.h"
#include "PlateauReset.h"
#include "Waits.h"

namespace orva {

namespace {

bool stopped(const AppContext &ctx) { return ctx.state.runState == RunState::Stopped; }

// The main window unlocked after a stopped scan.
void unlock(AppContext &ctx)
{
    ctx.services.applyMenuState(readyMenuMode(ctx.state.cfg.detector));
}

void status(AppContext &ctx, const QString &text)
{
    ctx.status->setStatusText(text);
}

// One counting of the secondary channel at guard voltage 'volts' for SecondaryTestTime seconds;
// false when a command left RunState 2.
bool countGuard(AppContext &ctx, int volts)
{
    AppState &s = ctx.state;
    setGuardHv(ctx, volts);
    if (stopped(ctx))
        return false;
    AutomatCommandValue(ctx, CommandCode::MeasureTime, s.cfg.secondaryTestTime);
    if (stopped(ctx))
        return false;
    s.measureTime = s.cfg.secondaryTestTime;
    BusyWait(ctx, 0.2);
    AutomatCommand(ctx, CommandCode::Start);
    if (stopped(ctx))
        return false;
    BusyWait(ctx, 0.25);
    ParseDataBlock(ctx, AutomatCommand(ctx, CommandCode::Transfer).answer);
    if (stopped(ctx))
        return false;
    BusyWait(ctx, 0.2);
    return !stopped(ctx);
}

} // namespace

float plateauRateLimit(int detector)
{
    if (detector == DetectorScintillation)
        return 20000.0f / 30.0f;
    if (detector == DetectorProportional)
        return 20000.0f / 15.0f;
    return 0;
}

void MeasurePlateau(AppContext &ctx, PlateauModel &model)
{
    AppState &s = ctx.state;
    model.hideMarker();
    ResetPlateauView(ctx, model);
    ctx.services.applyMenuState(MenuMode::Locked);
    letEventsRun(ctx);

    applyPlateauRange(s, RangeUse::Measure);
    ResetPlateauView(ctx, model);
    s.mainHvSet = 0;
    setMainHv(ctx, HvCommand::ByDetector, 0);
    if (stopped(ctx)) {
        unlock(ctx);
        return;
    }
    if (s.cfg.detector == DetectorProportional) {
        BusyWait(ctx, 2);
    } else if (s.cfg.detector == DetectorScintillation) {
        status(ctx, QStringLiteral("Čekejte prosím, ustaluje se VN na hlavním detektoru"));
        letEventsRun(ctx);
        BusyWait(ctx, s.cfg.hvSettleTime);
    }
    if (s.currentPlanchet < 1 || s.currentPlanchet > s.cfg.changerCapacity)
        s.currentPlanchet = 1;
    AutomatCommand(ctx, CommandCode::MovePlanchet, s.currentPlanchet, 0);
    if (stopped(ctx)) {
        unlock(ctx);
        return;
    }
    BusyWait(ctx, 0.5);
    if (s.measureTime < 1)
        s.measureTime = 10;
    s.plateauTime = s.measureTime;
    AutomatCommandValue(ctx, CommandCode::MeasureTime, s.measureTime);
    if (stopped(ctx)) {
        unlock(ctx);
        return;
    }
    BusyWait(ctx, 0.25);
    s.runState = RunState::Idle;
    model.clearPoints();
    s.plateauStep = roundedPlateauStep(s);
    if (s.plateauStep <= 0) {
        ctx.dialogs->notice(QStringLiteral("Krok napětí je příliš malý, zvolte jiné VN-MIN a VN-MAX."),
                            QStringLiteral("Pozor"), MsgIcon::Error);
        unlock(ctx);
        return;
    }

    const float limit = plateauRateLimit(s.cfg.detector);
    s.plateauRunning = true;
    int point = 1;
    for (int u = s.plateauMin; u <= s.plateauMax && point <= PlateauCapacity; u += s.plateauStep, ++point) {
        letEventsRun(ctx);
        model.setCurrent(point, ColMainHv);
        model.setText(point, ColNumber, leadingBlank(point));
        model.setText(point, ColMainHv, leadingBlank(u));
        s.mainHvSet = int16_t(u);
        setMainHv(ctx, HvCommand::ByDetector, u);
        if (stopped(ctx))
            break;
        if (s.cfg.detector == DetectorProportional) {
            BusyWait(ctx, 2);
        } else if (s.cfg.detector == DetectorScintillation && s.cfg.currentMethod != MethodRadium) {
            status(ctx, QStringLiteral("Čekejte prosím, VN se ustaluje na hlavním detektoru: "));
            letEventsRun(ctx);
            if (s.cfg.portNumber > 0)
                BusyWait(ctx, s.cfg.measureInterval);
        }
        AutomatCommand(ctx, CommandCode::Start);
        if (stopped(ctx))
            break;
        BusyWait(ctx, 0.25);
        ParseDataBlock(ctx, AutomatCommand(ctx, CommandCode::Transfer).answer);
        if (stopped(ctx))
            break;
        BusyWait(ctx, 0.5);
        if (stopped(ctx))
            break;
        const int32_t count = s.lastCounts.impAco;
        model.setText(point, ColMainCount, leadingBlank(int(count)));
        model.point(point).mainHv = float(u);
        model.point(point).mainCount = float(count);
        const float rate = float(count) / float(s.measureTime);
        if (limit > 0 && rate >= limit) {
            ctx.dialogs->notice(QStringLiteral("Měření plata je přerušeno, odezva je velmi vysoká."), QString(),
                                MsgIcon::Error);
            s.runState = RunState::Stopped;
            s.plateauRunning = false;
            return;
        }
        model.setLabel(point, leadingBlank(u));
        model.setValue(SeriesCounts, point, float(count));
        model.setValue(SeriesLine, point, std::nullopt);
        model.setValue(SeriesMarker, point, std::nullopt);
    }
    // A scan that ended, however it ended, no longer runs.
    s.plateauRunning = false;
    if (stopped(ctx))
        unlock(ctx);
}

void MeasureSecondaryWorkingPoint(AppContext &ctx, PlateauModel &model)
{
    AppState &s = ctx.state;
    const int16_t savedTime = s.measureTime;
    struct Restore {
        AppState &s;
        int16_t time;
        ~Restore() { s.measureTime = time; }
    } restore{s, savedTime};

    s.currentPlanchet = 0;
    AutomatCommand(ctx, CommandCode::MovePlanchet, 0, 0);
    if (stopped(ctx))
        return;
    BusyWait(ctx, 0.2);
    s.repeatIndex = 1;
    if (s.cfg.secondaryTestTime < 30)
        s.cfg.secondaryTestTime = 30;
    AutomatCommandValue(ctx, CommandCode::MeasureTime, s.cfg.secondaryTestTime);
    if (stopped(ctx))
        return;
    int point = 1;
    BusyWait(ctx, 0.2);
    s.runState = RunState::Idle;

    // A first counting at guard voltage 0, recorded nowhere.
    if (!countGuard(ctx, 0))
        return;

    const HvLimit &range = s.cfg.hvSecondary;
    s.secondaryHvStep = int16_t(roundHalfEven((double(range.max) - double(range.min)) / 100.0));
    if (s.secondaryHvStep < 1)
        return;
    const double threshold = guardCountThreshold(s.cfg);
    for (int v = range.min; v <= range.max; v += s.secondaryHvStep) {
        letEventsRun(ctx);
        model.setCurrent(point, ColGuardHv);
        model.setText(point, ColGuardHv, leadingBlank(v));
        if (point <= PlateauCapacity)
            model.point(point).guardHv = float(v);
        if (!countGuard(ctx, v))
            return;
        int32_t count = s.lastCounts.impVedl;
        if (!s.linkUp)
            count *= point;   // the demonstration numbers grow with the step
        model.setText(point, ColGuardCount, leadingBlank(int(count)));
        if (point <= PlateauCapacity)
            model.point(point).guardCount = float(count);
        letEventsRun(ctx);
        if (double(count) >= threshold) {
            status(ctx, QStringLiteral("Měření pracovního bodu vedlejšího kanálu je ukončeno ..."));
            letEventsRun(ctx);
            // The step before the one that reached the rate (the header row before the first).
            s.cfg.guardHv = int16_t(roundHalfEven(double(TextToNumber(model.text(point - 1, ColGuardHv)))));
            // The search left the guard one step too high: put it where the series is to count.
            setGuardHv(ctx, s.cfg.guardHv);
            return;
        }
        if (stopped(ctx))
            break;
        ++point;
    }
    setGuardHv(ctx, 0);
    if (!stopped(ctx)) {
        s.cfg.guardHv = 0;
        ctx.dialogs->closeSplash();
        ctx.dialogs->notice(QStringLiteral("Vedlejší kanál není nastaven ..."), QStringLiteral("Pozor..."), MsgIcon::Error);
        s.runState = RunState::Stopped;
    }
}

} // namespace orva
