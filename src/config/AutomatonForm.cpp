/*
 * Moves the automaton settings between AutomatConfig and the dialog's form. loadAutomatonForm and
 * showCells turn stored values into box and cell texts. takeOverAutomatonForm checks the edited
 * texts and copies them into a working copy of the config, and saveAutomatonForm then writes the
 * file and refills the cells. Each cell text is kept twice, in cells and in shownCells, and a cell
 * whose text still equals its shown text is skipped. The first refused box ends the take-over and
 * leaves cfg as it was.
 */
#include "AutomatonForm.h"
#include "ConfigFile.h"
#include "ConfigRules.h"
#include "DefaultConfig.h"
#include "Numbers.h"
#include "TextCodec.h"

namespace orva {
namespace {

// Indices 0..7 of the standards table, in the order of standardColumns() and RecordFields;
// cellText and takeRecord index both arrays with them.
enum Col { Name, Date, Activity, Efficiency, PlateauLength, RelativeSlope, MainHv, SecondaryHv };

// The two text columns are trimmed, the four floats go through formatSingle and the two int16
// voltages through formatNumber, each with its column's format, e.g. Activity with "###0.0000".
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

// Record field names that make up the box name given to checkBox; their order must follow Col.
const char *const RecordFields[8] = {"name", "referenceDate", "activity", "efficiency", "plateauLength",
                                     "relativeSlope", "mainHv", "secondaryHv"};

// The changed cells of one record checked and taken over; cells left as they were shown keep the
// stored value (a shown value is rounded to its format).
bool takeRecord(StandardRecord &r, int row, const std::array<QString, 8> &now, const std::array<QString, 8> &shown,
                FormSave &out)
{
    for (int col = 0; col < 8; ++col) {
        const QString &text = now[size_t(col)];
        if (text == shown[size_t(col)])
            continue;
        // The label used in messages is the column heading followed by the row's name in
        // parentheses.
        const QString label = QStringLiteral("%1 (%2)").arg(QString::fromUtf8(standardColumns()[size_t(col)].heading),
                                                            standardRowNames().value(row).simplified());
        // The refusal carries the cell's box number so the dialog can point at it; row 0, column 0
        // is box 1.
        const int box = automatonCellBox(row, col);
        if (col == Name) {
            // The name has no value rule: it is refused only for a character the file cannot
            // store, and otherwise it is cut to NameWidth.
            if (const QChar c = firstUnstorableChar(text); !c.isNull()) {
                out.outcome = FormSave::Refused;
                out.refusal = QStringLiteral("Znak „%1“ v poli %2 soubor AUTOMAT.CFG neuloží.\rNic nebylo uloženo.").arg(c, label);
                out.box = box;
                return false;
            }
            r.name = text.left(cfgrule::NameWidth);
            continue;
        }
        // E.g. row 0, column 2 gives "StandardRecord1.activity".
        const QString name = QStringLiteral("StandardRecord%1.%2").arg(row + 1).arg(QLatin1String(RecordFields[col]));
        // On a broken rule checkBox fills out with the refusal, and returning false leaves the
        // later cells and rows untouched; earlier changes went only into the caller's copy.
        const std::optional<double> v = checkBox(name, label, text, box, out);
        if (!v)
            return false;
        switch (col) {
        // The date is checked by its rule like the numbers, but the trimmed text is stored, cut to
        // DateWidth.
        case Date: r.referenceDate = text.trimmed().left(cfgrule::DateWidth); break;
        case Activity: r.activity = float(*v); break;
        case Efficiency: r.efficiency = float(*v); break;
        case PlateauLength: r.plateauLength = float(*v); break;
        case RelativeSlope: r.relativeSlope = float(*v); break;
        // The conversion to int16_t drops any fraction.
        case MainHv: r.mainHv = int16_t(*v); break;
        default: r.secondaryHv = int16_t(*v); break;
        }
    }
    return true;
}

} // namespace

// Built once on the first call and returned by reference, so the heading and format pointers stay
// valid while the program runs.
const std::array<StandardColumn, 8> &standardColumns()
{
    static const std::array<StandardColumn, 8> columns = {{
        {"Číslo", 2200, "", cfgrule::NameWidth},
        {"Referenční datum", 1900, "", cfgrule::DateWidth},
        {"A [kBq]", 1000, "###0.0000", 0},
        {"Účin.[1/(Bq.s)]", 1500, "###0.000000", 0},
        {"Délka pl.[V]", 1400, "###0", 0},
        {"Rel.st.[%]", 1200, "###0.000000", 0},
        {"Hlavní U[V]", 1200, "###0", 0},
        {"Vedlejší U[V]", 1300, "###0", 0},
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
    // The box holds the negation of the stored flag; takeOverAutomatonForm negates it again when
    // saving.
    f.reportPerStandard = !cfg.reportPerStandard;
    f.saveSpectra = cfg.saveSpectra;
    f.password = cfg.servicePassword.trimmed();
    // The planchet count is shown only; takeOverAutomatonForm never reads it back.
    f.planchetCount = QString::number(cfg.planchetCount);
    f.trevRowVisible = cfg.offerTrev;
    // This also sets shownCells, so every cell starts out unchanged.
    showCells(f, cfg);
    return f;
}

void showCells(AutomatonForm &f, const AutomatConfig &cfg)
{
    for (size_t row = 0; row < 6; ++row)
        for (int col = 0; col < 8; ++col)
            f.cells[row][size_t(col)] = cellText(cfg.standards[row], col);
    // The snapshot is taken after filling, so an untouched cell compares equal to its shown text
    // in takeRecord.
    f.shownCells = f.cells;
}

FormSave takeOverAutomatonForm(AutomatonForm &f, AutomatConfig &cfg)
{
    FormSave out;
    AutomatConfig c = cfg;   // nothing reaches cfg unless every field is good
    // The rate is checked first, as box 0; if it fails, no cell is looked at.
    const std::optional<double> rate =
        checkBox(QStringLiteral("SecondaryTestRate"), QStringLiteral("Vedl.kanál [Imp/min]"), f.secondaryTestRate, 0, out);
    if (!rate)
        return out;
    for (size_t row = 0; row < 6; ++row)
        if (!takeRecord(c.standards[row], int(row), f.cells[row], f.shownCells[row], out))
            return out;
    // From here on no check can fail, so the remaining fields are copied unconditionally.
    c.adcChannels = cfgrule::adcChannels(f.adc1024);
    c.secondaryTestRate = int16_t(*rate);
    f.secondaryTestRate = QString::number(c.secondaryTestRate);   // the box shows the cut value
    // A value outside the two listed ones keeps the stored value, e.g. secondaryTestTime 0
    // (nothing selected) leaves c.secondaryTestTime as it was.
    if (f.secondaryTestTime == 30 || f.secondaryTestTime == 60)
        c.secondaryTestTime = f.secondaryTestTime;
    if (f.changerCapacity == 16 || f.changerCapacity == 32)
        c.changerCapacity = f.changerCapacity;
    // The password is cut to the 5 characters the file holds.
    c.servicePassword = f.password.left(5);
    c.reportPerStandard = !f.reportPerStandard;
    c.saveSpectra = f.saveSpectra;
    c.detector = cfgrule::detectorShown(f.detector);
    // This is the only place cfg changes.
    cfg = c;
    return out;
}

FormSave saveAutomatonForm(AppContext &ctx, AutomatonForm &form)
{
    // The take-over goes straight into ctx.state.cfg, so it already holds the new values when the
    // write runs.
    FormSave out = takeOverAutomatonForm(form, ctx.state.cfg);
    if (out.outcome == FormSave::Refused)
        return out;
    // A failed write still leaves the taken-over values in ctx.state.cfg; only the outcome reports
    // the failure.
    if (!writeConfig(ctx).ok())
        out.outcome = FormSave::WriteFailed;
    // writeConfig applied applyWriteVoltageRule and normalizeConfig, so the cells show the values
    // after those rules, e.g. a main voltage of 5000 in the first record now shows 0.
    showCells(form, ctx.state.cfg);   // the table shows what is stored now
    return out;
}

} // namespace orva
