/*
 * Fills the small configuration dialogs from an AutomatConfig and saves them back into
 * ctx.state.cfg. Each save checks its boxes in box-number order through checkBox and returns the
 * FormSave that checkBox filled at the first refusal. The paired-level forms collect every value
 * in a copy and then check lower against upper, so a refused form leaves the stored configuration
 * as it was. The statistics, HV-limit and UPS saves then call writeConfig and mark a failed write
 * as WriteFailed. The discrimination and interval saves change memory only. The static block and
 * column tables tie box numbers to window indices and to AutomatConfig members.
 */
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
    // shownYield keeps the text as loaded, so saveStatisticsForm can tell whether the operator
    // edited the yield box.
    f.shownYield = f.chemicalYield;
    return f;
}

void chooseQuantileRow(float &value, int &row, int chosenRow)
{
    // The table has only rows 0..2. Any other choice leaves both the value and the row as they
    // were.
    if (chosenRow < 0 || chosenRow > 2)
        return;
    row = chosenRow;
    value = cfgrule::quantileOfRow(chosenRow);
}

QString quantileText(float value) { return formatSingle(value, QStringLiteral("0.000")); }

FormSave saveStatisticsForm(AppContext &ctx, const StatisticsForm &f)
{
    AutomatConfig &cfg = ctx.state.cfg;
    FormSave out;
    float yield = cfg.chemicalYield;   // a box left as shown keeps the stored value
    // Comparing the texts rather than numbers keeps an untouched yield exactly as stored, instead
    // of parsing back its formatted text.
    if (f.chemicalYield != f.shownYield) {
        const std::optional<double> v = checkBox(QStringLiteral("ChemicalYield"), QStringLiteral("Chemický výtěžek"),
                                                 f.chemicalYield, 0, out);
        // A refused yield returns before anything is assigned, so the chosen quantiles are not
        // stored either.
        if (!v)
            return out;
        yield = float(*v);
    }
    cfg.quantileAlpha = f.alpha;
    cfg.quantileBeta = f.beta;
    cfg.chemicalYield = yield;
    // When the write fails, the configuration in memory has already been changed. Only the outcome
    // tells the caller.
    if (!writeConfig(ctx).ok())
        out.outcome = FormSave::WriteFailed;
    return out;
}

// --- discrimination ---

const std::array<DiscriminationBlock, 4> &discriminationBlocks()
{
    // The block order fixes the box numbers: block b owns boxes 4b..4b+3, and each block names the
    // window indices of its measurement and plateau pairs.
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
        // The four texts follow the box order within a block: measurement lower, upper, plateau
        // lower, upper.
        f.texts[b] = {QString::number(cfg.windows[d.measurement].lower), QString::number(cfg.windows[d.measurement].upper),
                      QString::number(cfg.windows[d.plateau].lower), QString::number(cfg.windows[d.plateau].upper)};
    }
    return f;
}

QString discriminationLabel(int box)
{
    // The % 4 keeps the block index inside the table for box numbers above 15. Example: box 13
    // gives block 3 (β 7612) and i = 1, so "měření: horní hladina".
    const DiscriminationBlock &d = discriminationBlocks()[size_t(box / 4) % 4];
    const int i = box % 4;
    return QStringLiteral("%1 %2, %3: %4")
        .arg(QString::fromUtf8(d.particle), QString::fromUtf8(d.caption),
             i < 2 ? QStringLiteral("měření") : QStringLiteral("plato"),
             i % 2 == 0 ? QStringLiteral("spodní hladina") : QStringLiteral("horní hladina"));
}

FormSave saveDiscriminationForm(AppContext &ctx, const DiscriminationForm &f)
{
    // Every level goes into a copy first, so a refusal at any box or pair leaves ctx.state.cfg
    // unchanged.
    AutomatConfig candidate = ctx.state.cfg;
    FormSave out;
    for (int box = 0; box < 16; ++box) {
        const DiscriminationBlock &d = discriminationBlocks()[size_t(box / 4)];
        const int window = box % 4 < 2 ? d.measurement : d.plateau;
        const bool upper = box % 2 == 1;
        const QString name = cfgrule::windowName(window) + (upper ? QStringLiteral(".upper") : QStringLiteral(".lower"));
        const std::optional<double> v = checkBox(name, discriminationLabel(box), f.texts[size_t(box / 4)][size_t(box % 4)], box, out);
        if (!v)
            return out;
        (upper ? candidate.windows[size_t(window)].upper : candidate.windows[size_t(window)].lower) = int16_t(*v);
    }
    // Stepping by 2 visits the lower box of each pair: boxes 0 and 2 of a block are the
    // measurement and plateau lower levels. The refusal points at box + 1, the upper box of that
    // pair.
    for (int box = 0; box < 16; box += 2) {
        const DiscriminationBlock &d = discriminationBlocks()[size_t(box / 4)];
        const DiscriminatorWindow &w = candidate.windows[size_t(box % 4 < 2 ? d.measurement : d.plateau)];
        if (w.lower > w.upper)
            return pairRefusal(QStringLiteral("%1 %2, %3: spodní hladina %4 je nad horní hladinou %5.")
                                   .arg(QString::fromUtf8(d.particle), QString::fromUtf8(d.caption),
                                        box % 4 < 2 ? QStringLiteral("měření") : QStringLiteral("plato"))
                                   .arg(w.lower)
                                   .arg(w.upper),
                               box + 1);
    }
    // Only the windows are taken over; nothing is written to the file here.
    ctx.state.cfg.windows = candidate.windows;
    return out;
}

// --- high-voltage limits ---

const std::array<HvLimitColumn, 5> &hvLimitColumns()
{
    // The column order fixes the box numbers (column c owns boxes 2c and 2c+1). It must match the
    // names array in saveHvLimitsForm.
    static const std::array<HvLimitColumn, 5> columns = {{
        {"SCINTILAČNÍ DETEKTOR", "Alfa 4", &AutomatConfig::hvAlpha4},
        {"SCINTILAČNÍ DETEKTOR", "TREV", &AutomatConfig::hvTrev},
        {"PROPORCIONÁLNÍ DETEKTOR", "Alfa 5", &AutomatConfig::hvAlpha5},
        {"PROPORCIONÁLNÍ DETEKTOR", "Beta", &AutomatConfig::hvBeta},
        {"VEDLEJŠÍ", "", &AutomatConfig::hvSecondary},
    }};
    return columns;
}

HvLimitsForm loadHvLimitsForm(const AutomatConfig &cfg)
{
    HvLimitsForm f;
    for (size_t i = 0; i < 5; ++i) {
        // Each column holds a pointer to an HvLimit member, so one loop reaches all five limits.
        const HvLimit &l = cfg.*(hvLimitColumns()[i].limit);
        f.texts[i] = {QString::number(l.min), QString::number(l.max)};
    }
    return f;
}

QString hvLimitLabel(int box)
{
    const HvLimitColumn &c = hvLimitColumns()[size_t(box / 2) % 5];
    // The secondary column has an empty caption, so its frame title names it. Example: box 8 gives
    // "VEDLEJŠÍ MIN".
    const QString column = *c.caption ? QString::fromUtf8(c.caption) : QString::fromUtf8(c.frame);
    return QStringLiteral("%1 %2").arg(column, box % 2 == 0 ? QStringLiteral("MIN") : QStringLiteral("MAX"));
}

FormSave saveHvLimitsForm(AppContext &ctx, const HvLimitsForm &f)
{
    // Same order as hvLimitColumns(), so names[box / 2] is the field name of that column.
    static const char *const names[5] = {"HvLimitAlpha4", "HvLimitTrev", "HvLimitAlpha5", "HvLimitBeta", "HvLimitSecondary"};
    AutomatConfig candidate = ctx.state.cfg;
    FormSave out;
    for (int box = 0; box < 10; ++box) {
        const bool max = box % 2 == 1;
        const QString name = QLatin1String(names[box / 2]) + (max ? QStringLiteral(".max") : QStringLiteral(".min"));
        const std::optional<double> v = checkBox(name, hvLimitLabel(box), f.texts[size_t(box / 2)][size_t(box % 2)], box, out);
        if (!v)
            return out;
        HvLimit &l = candidate.*(hvLimitColumns()[size_t(box / 2)].limit);
        (max ? l.max : l.min) = int16_t(*v);
    }
    for (int column = 0; column < 5; ++column) {
        const HvLimit &l = candidate.*(hvLimitColumns()[size_t(column)].limit);
        // chopped(4) drops the " MIN" suffix from the column's MIN label and leaves the column
        // name. The refusal points at the MAX box, 2 × column + 1.
        if (l.min > l.max)
            return pairRefusal(QStringLiteral("%1: MIN %2 V je nad MAX %3 V.")
                                   .arg(hvLimitLabel(2 * column).chopped(4)).arg(l.min).arg(l.max),
                               2 * column + 1);
    }
    // Only the five limits are copied back; any other member of the copy is discarded.
    for (const HvLimitColumn &c : hvLimitColumns())
        ctx.state.cfg.*(c.limit) = candidate.*(c.limit);
    if (!writeConfig(ctx).ok())
        out.outcome = FormSave::WriteFailed;
    return out;
}

bool hvLimitKeyAccepted(QChar c)
{
    // Accepts digits and the characters ( ) p = . -, nothing else.
    return (c >= u'0' && c <= u'9') || QStringLiteral("()p=.-").contains(c);
}

// --- time intervals ---

IntervalsForm loadIntervalsForm(const AutomatConfig &cfg)
{
    // A stored value above 1000 is shown as 10: 5000 shows "10", while 600 shows "600".
    auto shown = [](int16_t v) { return QString::number(v > 1000 ? 10 : v); };
    return {shown(cfg.measureInterval), shown(cfg.hvSettleTime)};
}

FormSave saveIntervalsForm(AppContext &ctx, const IntervalsForm &f)
{
    FormSave out;
    const std::optional<double> interval =
        checkBox(QStringLiteral("MeasureInterval"), QStringLiteral("Interval mezi měřeními [s]"), f.measureInterval, 0, out);
    if (!interval)
        return out;
    const std::optional<double> settle =
        checkBox(QStringLiteral("HvSettleTime"), QStringLiteral("Čekání po stanovení VN [s]"), f.hvSettleTime, 1, out);
    if (!settle)
        return out;
    // Both boxes passed their checks, so both values are stored together; neither is written to
    // the file here.
    ctx.state.cfg.measureInterval = int16_t(*interval);
    ctx.state.cfg.hvSettleTime = int16_t(*settle);
    return out;
}

// --- power failure ---

UpsForm loadUpsForm(const AutomatConfig &cfg)
{
    return {cfg.upsWatch, QString::number(cfg.upsMinutes)};
}

bool upsKeyAccepted(QChar c) { return (c >= u'0' && c <= u'9') || c == u'.'; }

FormSave saveUpsForm(AppContext &ctx, const UpsForm &f)
{
    FormSave out;
    const std::optional<double> minutes =
        checkBox(QStringLiteral("UpsMinutes"), QStringLiteral("Čas režimu UPS [min]"), f.minutes, 0, out);
    if (!minutes)
        return out;
    ctx.state.cfg.upsMinutes = int32_t(*minutes);
    ctx.state.cfg.upsWatch = f.watch;
    // Turning the watch off hides both power panels. Turning it on shows nothing here.
    if (!f.watch)
        ctx.status->showPowerPanels(false, false);
    if (!writeConfig(ctx).ok())
        out.outcome = FormSave::WriteFailed;
    return out;
}

// The minutes are widened to 64 bits before the multiplication, so a large int32 count cannot
// overflow. Example: 30 minutes give 1 800 000 ms.
qint64 upsIntervalMs(const AutomatConfig &cfg) { return qint64(cfg.upsMinutes) * 60000; }

} // namespace orva
