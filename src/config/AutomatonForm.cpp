#include "AutomatonForm.h"
#include "ConfigFile.h"
#include "ConfigRules.h"
#include "Numbers.h"

namespace orva {
namespace {

enum Col { Name, Date, Activity, Efficiency, PlateauLength, RelativeSlope, MainHv, SecondaryHv };

QString cellText(const StandardRecord &r, int col)
{
    const StandardColumn &c = standardColumns()[size_t(col)];
    switch (col) {
    case Name: return r.name.trimmed();
    case Date: return r.referenceDate.trimmed();
    case Activity: return formatSingle(r.activity, QLatin1String(c.format));
    case Efficiency: return formatSingle(r.efficiency, QLatin1String(c.format));
    case PlateauLength: return formatSingle(r.plateauLength, QLatin1String(c.format));
    case RelativeSlope: return formatSingle(r.relativeSlope, QLatin1String(c.format));
    case MainHv: return formatNumber(r.mainHv, QLatin1String(c.format));
    default: return formatNumber(r.secondaryHv, QLatin1String(c.format));
    }
}

void takeRecord(StandardRecord &r, const std::array<QString, 8> &now, const std::array<QString, 8> &shown)
{
    auto changed = [&](int col) { return now[size_t(col)] != shown[size_t(col)]; };
    if (changed(Name))
        r.name = now[Name].left(cfgrule::NameWidth);
    if (changed(Date))
        r.referenceDate = now[Date].left(cfgrule::DateWidth);
    r.activity = takeDecimal(now[Activity], shown[Activity], r.activity);
    r.efficiency = takeDecimal(now[Efficiency], shown[Efficiency], r.efficiency);
    r.plateauLength = takeDecimal(now[PlateauLength], shown[PlateauLength], r.plateauLength);
    r.relativeSlope = takeDecimal(now[RelativeSlope], shown[RelativeSlope], r.relativeSlope);
    if (changed(MainHv))
        r.mainHv = readWholeBox(now[MainHv]);
    if (changed(SecondaryHv))
        r.secondaryHv = readWholeBox(now[SecondaryHv]);
}

} // namespace

const std::array<StandardColumn, 8> &standardColumns()
{
    static const std::array<StandardColumn, 8> columns = {{
        {"Číslo", 2200, "", cfgrule::NameWidth},
        {"Referenční datum", 1900, "", cfgrule::DateWidth},
        {"A [kBq]", 1000, "###0.0000", 0},
        {"Účin.[1/(Bq.s)]", 1500, "###0.000000", 0},
        {"Délka pl.[V]", 1400, "###0", 0},
        {"Rel.st.[%]", 1200, "###0.000000", 0},
        {"Hlavní U[V)", 1200, "###0", 0},
        {"Vedlejší U[V)", 1300, "###0", 0},
    }};
    return columns;
}

AutomatonForm loadAutomatonForm(const AutomatConfig &cfg)
{
    AutomatonForm f;
    f.detector = cfgrule::detectorShown(cfg.detector);
    f.adc1024 = cfgrule::adcOption1024(cfg.adcChannels);
    f.changerCapacity = cfg.changerCapacity;
    f.secondaryTestRate = QString::number(cfg.secondaryTestRate);
    f.secondaryTestTime = cfg.secondaryTestTime;
    f.reportPerStandard = !cfg.reportPerStandard;
    f.saveSpectra = cfg.saveSpectra;
    f.password = cfg.servicePassword.trimmed();
    f.planchetCount = QString::number(cfg.planchetCount);
    f.trevRowVisible = cfg.offerTrev;
    showCells(f, cfg);
    return f;
}

void showCells(AutomatonForm &f, const AutomatConfig &cfg)
{
    for (size_t row = 0; row < 6; ++row)
        for (int col = 0; col < 8; ++col)
            f.cells[row][size_t(col)] = cellText(cfg.standards[row], col);
    f.shownCells = f.cells;
}

void takeOverAutomatonForm(AutomatonForm &f, AutomatConfig &cfg)
{
    cfg.adcChannels = cfgrule::adcChannels(f.adc1024);
    const int16_t rate = cfgrule::secondaryTestRate(readWholeBox(f.secondaryTestRate));
    cfg.secondaryTestRate = rate;
    f.secondaryTestRate = QString::number(rate);
    if (f.secondaryTestTime == 30 || f.secondaryTestTime == 60)
        cfg.secondaryTestTime = f.secondaryTestTime;
    if (f.changerCapacity == 16 || f.changerCapacity == 32)
        cfg.changerCapacity = f.changerCapacity;
    cfg.servicePassword = f.password.left(5);
    for (size_t row = 0; row < 6; ++row)
        takeRecord(cfg.standards[row], f.cells[row], f.shownCells[row]);
    cfg.reportPerStandard = !f.reportPerStandard;
    cfg.saveSpectra = f.saveSpectra;
    cfg.detector = cfgrule::detectorShown(f.detector);
}

bool saveAutomatonForm(AppContext &ctx, AutomatonForm &form)
{
    takeOverAutomatonForm(form, ctx.state.cfg);
    const bool ok = writeConfig(ctx).ok();
    showCells(form, ctx.state.cfg);   // the table shows what is stored now
    return ok;
}

} // namespace orva
