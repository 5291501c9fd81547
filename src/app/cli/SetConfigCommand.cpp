// orva-cz set-config [--home DIR] Name=value...: changes AUTOMAT.CFG fields by the names show-config
// prints, with the rules of the configuration dialogs; all or nothing.
#include "AppContext.h"
#include "Cli.h"
#include "ConfigEdit.h"
#include "ConfigFile.h"
#include "Protocol.h"
#include <cstdio>

namespace {

// The settings text as the port dialog would compose it from its lists; empty when one of the
// four parts is not on its list.
QString portSettingsFromLists(const QString &text)
{
    const QStringList parts = text.trimmed().split(u',');
    if (parts.size() != 4)
        return {};
    QString parity;
    for (const QString &name : orva::portdialog::parityItems())
        if (name.at(0).toLower() == parts[1].trimmed().toLower() && parts[1].trimmed().size() == 1)
            parity = name;
    const QString speed = parts[0].trimmed(), data = parts[2].trimmed(), stop = parts[3].trimmed();
    if (parity.isEmpty() || !orva::portdialog::speedItems().contains(speed)
        || !orva::portdialog::dataBitItems().contains(data) || !orva::portdialog::stopBitItems().contains(stop))
        return {};
    return orva::portdialog::composeSettings(speed, parity, data, stop);
}

int run(const QStringList &argsIn)
{
    QStringList args = argsIn;
    orva::AppContext ctx;
    ctx.home = orva::resolveHome(orva::takeHomeOption(args));
    if (args.isEmpty())
        return orva::cliUsage("set-config");
    // Read, changed and written by this program alone.
    if (!orva::lockProgramFolder(ctx))
        return 2;
    ctx.settings.load(ctx.path(QStringLiteral("ORVA-CZ.INI")));
    if (!orva::readConfigHeadless(ctx))
        return 2;

    orva::AutomatConfig cfg = ctx.state.cfg;
    QStringList errors;
    for (const QString &arg : args) {
        const qsizetype eq = arg.indexOf(u'=');
        if (eq <= 0) {
            errors << QStringLiteral("not Name=value: ") + arg;
            continue;
        }
        const QString name = arg.left(eq);
        QString value = arg.mid(eq + 1);
        if (name == QLatin1String("PortSettings")) {
            value = portSettingsFromLists(value);
            if (value.isEmpty()) {
                errors << QStringLiteral("PortSettings takes speed,parity,data bits,stop bits as the port dialog offers them");
                continue;
            }
        }
        const QString error = orva::setConfigField(cfg, name, value);
        if (!error.isEmpty())
            errors << error;
    }
    if (!errors.isEmpty()) {
        for (const QString &e : errors)
            std::fprintf(stderr, "error: %s\n", e.toUtf8().constData());
        std::fprintf(stderr, "nothing written\n");
        return 2;
    }

    ctx.state.cfg = cfg;
    const orva::ConfigResult written = orva::writeConfig(ctx);
    if (!written.ok()) {
        std::fprintf(stderr, "error: %s\n", written.message.toUtf8().constData());
        return 1;
    }
    return 0;
}

orva::CliRegistrar reg("set-config", &run, orva::CliApp::Core, {
    .synopsis = "[--home DIR] Name=value...",
    .summary = "change fields of AUTOMAT.CFG by the names show-config prints",
    .description =
        "Sets fields of the program folder's AUTOMAT.CFG, for laboratories that set up several stations alike. "
        "The file is read as start-up reads it, every value is checked, and only when all are good is the file "
        "written (through a temporary copy), with the normalisation of every write. Values follow the rules of "
        "the configuration dialogs:\n\n"
        "- whole numbers for whole-number fields; other numbers with \".\" or \",\" (1,5 and 1.5e-3), nothing after the number;\n"
        "- SecondaryTestRate is cut to 400..600; HvSettleTime and MeasureInterval below 0 become 1; UpsMinutes is kept within 1..9999; ServiceMeasureTime is at most 16382;\n"
        "- choices: Detector 0, 1 or 2; ChangerCapacity 16 or 32; SecondaryTestTime 30 or 60; AdcChannels 256 or 1024 (stored as 4096); QuantileAlpha and QuantileBeta 2.326, 1.645 or 1.282; PortNumber 0 to 16; PortSettings as speed,parity,data bits,stop bits from the lists of the port dialog;\n"
        "- flags (Offer..., WaitForOperator..., UpsWatch, SaveSpectra, ReportPerStandard) -1 or 0; WindowBackColor 0..16777215; ChemicalYield above 0;\n"
        "- texts (StandardRecordN.name, .referenceDate) are cut to 20 and 10 characters.\n\n"
        "ServicePassword, PortSettingsLength and the spare texts cannot be set. Every error is printed on "
        "stderr as \"error: ...\" and then nothing is written.\n\n"
        "  orva-cz set-config --home station2 SecondaryTestRate=520 UpsWatch=-1 \"StandardRecord3.name=Sr-90 2026/17\"",
    .options = {
        {"--home DIR", "The program folder."},
    },
    .exits = {
        {"0", "written"},
        {"1", "AUTOMAT.CFG cannot be written"},
        {"2", "a usage error, an unknown or refused name, a value that does not parse or breaks its rule, or an AUTOMAT.CFG start-up could not use; nothing was written"},
    },
});

} // namespace
