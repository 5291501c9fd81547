#include "ConfigForms.h"
#include "ConfigFile.h"
#include "ConfigRules.h"
#include "Numbers.h"

namespace orva {

// --- statistics constants ---

StatisticsForm loadStatisticsForm(const AutomatConfig &cfg)
{
    StatisticsForm f;
    f.alpha = cfg.quantileAlpha;
    f.beta = cfg.quantileBeta;
    f.alphaRow = cfgrule::rowOfQuantile(f.alpha);
    f.betaRow = cfgrule::rowOfQuantile(f.beta);
    f.chemicalYield = plainNumber(cfg.chemicalYield);
    f.shownYield = f.chemicalYield;
    return f;
}

void chooseQuantileRow(float &value, int &row, int chosenRow)
{
    if (chosenRow < 0 || chosenRow > 2)
        return;
    row = chosenRow;
    value = cfgrule::quantileOfRow(chosenRow);
}

QString quantileText(float value) { return formatSingle(value, QStringLiteral("0.000")); }

SaveOutcome saveStatisticsForm(AppContext &ctx, const StatisticsForm &f)
{
    AutomatConfig &cfg = ctx.state.cfg;
    const float yield = takeDecimal(f.chemicalYield, f.shownYield, cfg.chemicalYield);
    // A yield of 0 would divide every result by zero until the next start.
    if (!(yield > 0))
        return SaveOutcome::Refused;
    cfg.quantileAlpha = f.alpha;
    cfg.quantileBeta = f.beta;
    cfg.chemicalYield = yield;
    return writeConfig(ctx).ok() ? SaveOutcome::Saved : SaveOutcome::WriteFailed;
}

// --- discrimination ---

const std::array<DiscriminationBlock, 4> &discriminationBlocks()
{
    static const std::array<DiscriminationBlock, 4> blocks = {{
        {"α", "7611 (4)", WinAlpha4, WinAlpha4Plateau},
        {"α", "TREV", WinTrev, WinTrevPlateau},
        {"α", "7611 (5)", WinAlpha5, WinAlpha5Plateau},
        {"β", "7612", WinBeta, WinBetaPlateau},
    }};
    return blocks;
}

DiscriminationForm loadDiscriminationForm(const AutomatConfig &cfg)
{
    DiscriminationForm f;
    for (size_t b = 0; b < 4; ++b) {
        const DiscriminationBlock &d = discriminationBlocks()[b];
        f.texts[b] = {QString::number(cfg.windows[d.measurement].lower), QString::number(cfg.windows[d.measurement].upper),
                      QString::number(cfg.windows[d.plateau].lower), QString::number(cfg.windows[d.plateau].upper)};
    }
    return f;
}

void saveDiscriminationForm(AppContext &ctx, const DiscriminationForm &f)
{
    AutomatConfig &cfg = ctx.state.cfg;
    for (size_t b = 0; b < 4; ++b) {
        const DiscriminationBlock &d = discriminationBlocks()[b];
        cfg.windows[d.measurement] = {readWholeBox(f.texts[b][0]), readWholeBox(f.texts[b][1])};
        cfg.windows[d.plateau] = {readWholeBox(f.texts[b][2]), readWholeBox(f.texts[b][3])};
    }
}

// --- high-voltage limits ---

const std::array<HvLimitColumn, 5> &hvLimitColumns()
{
    static const std::array<HvLimitColumn, 5> columns = {{
        {"SCINTILAČNÍ DETEKTOR", "Alfa 4", &AutomatConfig::hvAlpha4},
        {"SCINTILAČNÍ DETEKTOR", "TREV", &AutomatConfig::hvTrev},
        {"PROPORCIONÁLN) DETEKTOR", "Alfa 5", &AutomatConfig::hvAlpha5},
        {"PROPORCIONÁLN) DETEKTOR", "Beta", &AutomatConfig::hvBeta},
        {"VEDLEJŠÍ", "", &AutomatConfig::hvSecondary},
    }};
    return columns;
}

HvLimitsForm loadHvLimitsForm(const AutomatConfig &cfg)
{
    HvLimitsForm f;
    for (size_t i = 0; i < 5; ++i) {
        const HvLimit &l = cfg.*(hvLimitColumns()[i].limit);
        f.texts[i] = {QString::number(l.min), QString::number(l.max)};
    }
    return f;
}

bool saveHvLimitsForm(AppContext &ctx, const HvLimitsForm &f)
{
    for (size_t i = 0; i < 5; ++i)
        ctx.state.cfg.*(hvLimitColumns()[i].limit) = {readWholeBox(f.texts[i][0]), readWholeBox(f.texts[i][1])};
    return writeConfig(ctx).ok();
}

bool hvLimitKeyAccepted(QChar c)
{
    return (c >= u'0' && c <= u'9') || QStringLiteral("()p=.-").contains(c);
}

// --- time intervals ---

IntervalsForm loadIntervalsForm(const AutomatConfig &cfg)
{
    auto shown = [](int16_t v) { return QString::number(v > 1000 ? 10 : v); };
    return {shown(cfg.measureInterval), shown(cfg.hvSettleTime)};
}

void saveIntervalsForm(AppContext &ctx, const IntervalsForm &f)
{
    ctx.state.cfg.measureInterval = cfgrule::interval(readWholeBox(f.measureInterval));
    ctx.state.cfg.hvSettleTime = cfgrule::interval(readWholeBox(f.hvSettleTime));
}

// --- power failure ---

UpsForm loadUpsForm(const AutomatConfig &cfg)
{
    return {cfg.upsWatch, QString::number(cfg.upsMinutes)};
}

bool upsKeyAccepted(QChar c) { return (c >= u'0' && c <= u'9') || c == u'.'; }

bool saveUpsForm(AppContext &ctx, const UpsForm &f)
{
    ctx.state.cfg.upsMinutes = cfgrule::upsMinutes(readWholeBox32(f.minutes));
    ctx.state.cfg.upsWatch = f.watch;
    if (!f.watch)
        ctx.status->showPowerPanels(false, false);
    return writeConfig(ctx).ok();
}

qint64 upsIntervalMs(const AutomatConfig &cfg) { return qint64(cfg.upsMinutes) * 60000; }

} // namespace orva
