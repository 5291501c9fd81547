#include "MeasurePlanchet.h"
#include "AppContext.h"
#include "ByteRecord.h"
#include "Files.h"
#include "Link.h"
#include "DataBlock.h"
#include "Numbers.h"
#include "SampleTable.h"
#include "Waits.h"

namespace orva {

namespace {

bool stopped(const AppContext &ctx) { return ctx.state.runState == RunStopped; }

void status(AppContext &ctx, const QString &text) { ctx.status->setStatusText(text); }

// Method numbers whose windows carry the mechanics "Er" mark (not the plateau codes).
bool isMethodNumber(int m)
{
    switch (m) {
    case 1: case 2: case 3: case 5: case 6: case 7: case 8: case 9: case 10: case 13: case 14: return true;
    default: return false;
    }
}

void sendWord(AppContext &ctx, int code, int value)
{
    const auto [hi, lo] = SplitWord(value);
    AutomatCommand(ctx, code, hi, lo);
}

// One counting of MeasureTime seconds; false when the measurement is abandoned.
bool countOnce(AppContext &ctx)
{
    AppState &s = ctx.state;
    s.runState = RunIdle;
    sendWord(ctx, 3, s.measureTime);
    if (stopped(ctx)) {
        ctx.services.applyMenuState(MenuMode::Ready);
        return false;
    }
    BusyWait(ctx, 0.25);
    if (s.cfg.detector != DetectorNone) {
        s.runState = RunIdle;
        AutomatCommand(ctx, 5);
        ctx.tone->play(500, 100);
    }
    if (stopped(ctx)) {
        ctx.services.applyMenuState(MenuMode::Ready);
        return false;
    }
    BusyWait(ctx, 0.25);
    AutomatCommand(ctx, 7);
    // A transfer abandoned by a stop or a failure brings nothing to decode.
    if (stopped(ctx)) {
        ctx.services.applyMenuState(MenuMode::Ready);
        return false;
    }
    // A block that cannot be decoded leaves the previous counts in place: never this row's.
    if (!ParseDataBlock(ctx)) {
        s.runState = RunStopped;
        ctx.services.applyMenuState(MenuMode::Ready);
        return false;
    }
    return true;
}

void addSpectrum(std::array<int32_t, 1024> &column, const QVector<int32_t> &spectrum, bool replace)
{
    for (int c = 0; c < 1024; ++c) {
        const int32_t v = c < spectrum.size() ? spectrum[c] : 0;
        column[c] = replace ? v : int32_t(uint32_t(column[c]) + uint32_t(v));
    }
}

CountSet plus(const CountSet &a, const CountSet &b)
{
    CountSet r;
    r.impAco = a.impAco + b.impAco;
    r.impVedl = a.impVedl + b.impVedl;
    r.impHlav = a.impHlav + b.impHlav;
    r.time = a.time + b.time;
    return r;
}

} // namespace

void setMainHv(AppContext &ctx, HvCommand command, int volts)
{
    int code = 0;
    switch (command) {
    case HvCommand::None: return;
    case HvCommand::Op1: code = 1; break;
    case HvCommand::Op4: code = 4; break;
    case HvCommand::ByDetector:
        code = ctx.state.cfg.detector == DetectorScintillation ? 4
             : ctx.state.cfg.detector == DetectorProportional ? 1 : 0;
        break;
    }
    if (code == 0)
        return;
    ctx.state.mainHvSet = int16_t(volts);
    sendWord(ctx, code, volts);
}

void setGuardHv(AppContext &ctx, int volts)
{
    ctx.state.guardHvSet = int16_t(volts);
    sendWord(ctx, 2, volts);
}

QString spectrumFilePath(const QString &resultFilePath, int row, const QString &extension)
{
    return resultFilePath.left(qMax<qsizetype>(0, resultFilePath.size() - 4)) + "_" +
           formatNumber(row, "00") + extension;
}

void writeSpectrumRecord(const AppContext &ctx, QByteArray &bytes)
{
    const AppState &s = ctx.state;
    ByteWriter w(bytes);
    w.i16(0, s.measureTime);
    for (int k = 0; k < 5; ++k)
        for (int c = 0; c < 1024; ++c)
            w.i32(2 + (k * 1024 + c) * 4, s.repeatSpectra[k][c]);
    w.i32(20482, s.lastCounts.impAco);
    w.i32(20486, s.lastCounts.impVedl);
    w.i32(20490, s.lastCounts.impHlav);
    w.i16(20494, s.cfg.mainHv);
    w.i16(20496, s.cfg.guardHv);
}

void MeasurePlanchet(AppContext &ctx, int repeatIndex, const QString &spectrumPath,
                     const SampleTable *table)
{
    AppState &s = ctx.state;
    if (s.currentPlanchet < 1)
        s.currentPlanchet = 1;
    s.lastCounts = CountSet{};
    if (repeatIndex == 1)
        AutomatCommand(ctx, 9, s.currentPlanchet, 0);
    BusyWait(ctx, 0.25);
    if (stopped(ctx)) {
        if (s.cfg.detector != DetectorNone)
            ctx.services.applyMenuState(MenuMode::Ready);
        return;
    }
    // A planchet the mechanics failed on is not counted.
    if (table && isMethodNumber(s.cfg.currentMethod) && table->code(table->currentRow()).trimmed() == "ER")
        return;

    if (repeatIndex == 1) {
        const QString waitText = QStringLiteral("Čekejte prosím, ustalují se podmínky pro měření ...");
        status(ctx, waitText);
        const Stopwatch watch(*ctx.clock);
        const WaitEnd end = waitUntil(ctx, NoLimit, [&] {
            const double elapsed = watch.elapsed();
            ctx.status->showIfChanged(waitText + " " + leadingBlank(int64_t(elapsed)) + "/" +
                                     leadingBlank(int64_t(s.cfg.measureInterval)) + " [s]");
            return elapsed >= s.cfg.measureInterval;
        });
        if (end == WaitEnd::Stopped)
            return;
    }

    // Repeats beyond the fifth have no spectrum place; they count into the last one.
    auto &column = s.repeatSpectra[qBound(1, repeatIndex, 5) - 1];
    if (s.requestedTime <= MaxCountingPart) {
        s.measureTime = int16_t(s.requestedTime);
        if (!countOnce(ctx))
            return;
        addSpectrum(column, ctx.state.spectrum, true);
    } else {
        s.timeChunkCount = int16_t(qMax<int32_t>(1, s.requestedTime / MaxCountingPart));
        const int remainder = int(s.requestedTime % MaxCountingPart);
        CountSet sums;
        s.lastCounts = CountSet{};
        column.fill(0);
        for (s.timeChunkIndex = 1; s.timeChunkIndex <= s.timeChunkCount; ++s.timeChunkIndex) {
            s.measureTime = MaxCountingPart;
            if (!countOnce(ctx))
                return;
            addSpectrum(column, ctx.state.spectrum, false);
            sums = plus(sums, s.lastCounts);
        }
        s.measureTime = int16_t(remainder);
        if (remainder < 1) {
            s.lastCounts = sums;
        } else {
            if (!countOnce(ctx))
                return;
            addSpectrum(column, ctx.state.spectrum, false);
            s.lastCounts = plus(s.lastCounts, sums);
        }
    }

    if (s.cfg.saveSpectra != 0 && !spectrumPath.isEmpty()) {
        // A file that cannot be written leaves the counts in memory; the run goes on.
        patchFile(spectrumPath, [&](QByteArray &bytes) { writeSpectrumRecord(ctx, bytes); });
    }
}

void ChamberCommand(AppContext &ctx, int mode)
{
    AppState &s = ctx.state;
    if (mode == 1) {
        AutomatCommand(ctx, 23);
        return;
    }
    if (mode != 2)
        return;
    AutomatCommand(ctx, 24);
    const QString text = QStringLiteral("Automat čeká na napuštění komory t=");
    status(ctx, text + formatNumber(s.cfg.fillingTime, "#####0") + " s");
    int16_t remembered = s.runState;
    s.runState = RunIdle;
    const Stopwatch watch(*ctx.clock);
    const WaitEnd end = waitUntil(ctx, s.cfg.fillingTime, [&] {
        ctx.status->showIfChanged(text + formatNumber(std::abs(s.cfg.fillingTime - watch.elapsed()), "#####0") + " s");
        return false;
    });
    if (end == WaitEnd::Stopped)
        remembered = RunStopped;
    s.runState = remembered;
    status(ctx, QStringLiteral("komora napuštěna"));
    letEventsRun(ctx);
}

} // namespace orva
