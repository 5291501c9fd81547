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
    // The text is trimmed, then split on commas, and exactly four parts are required: "a,b,c,d"
    // passes this count, while three or five parts return the empty string the caller treats as
    // refused.
    const QStringList parts = text.trimmed().split(u',');
    if (parts.size() != 4)
        return {};
    const QString parity = parts[1].trimmed();
    const QString speed = parts[0].trimmed(), data = parts[2].trimmed(), stop = parts[3].trimmed();
    // Parity must be a single character that parityIndexOf places on its list (a negative index
    // means it is not). Speed, data bits and stop bits must match an entry of their lists exactly
    // once trimmed.
    if (parity.size() != 1 || orva::portdialog::parityIndexOf(parity[0]) < 0 || !orva::portdialog::speedItems().contains(speed)
        || !orva::portdialog::dataBitItems().contains(data) || !orva::portdialog::stopBitItems().contains(stop))
        return {};
    // The result is composed from the checked parts rather than taken from the input, so blanks
    // around the commas in the argument never reach the file.
    return orva::portdialog::composeSettings(speed, parity[0], data, stop);
}

int run(const QStringList &argsIn)
{
    QStringList args = argsIn;
    orva::AppContext ctx;
    // takeHomeOption removes --home DIR from args, so what is left is only the Name=value
    // assignments. An empty remainder is a usage error.
    ctx.home = orva::resolveHome(orva::takeHomeOption(args));
    if (args.isEmpty())
        return orva::cliUsage("set-config");
    // Read, changed and written by this program alone.
    if (!orva::lockProgramFolder(ctx))
        return 2;
    // The INI settings are loaded before the configuration is read, in the order start-up uses.
    // readConfigHeadless fills ctx.state.cfg, and a file it cannot use ends the command with exit
    // 2.
    ctx.settings.load(ctx.path(QStringLiteral("ORVA-CZ.INI")));
    if (!orva::readConfigHeadless(ctx))
        return 2;

    // Edits go to a copy, and ctx.state.cfg is replaced only after every check has passed. Any
    // failure therefore leaves the state and the file as they were.
    orva::AutomatConfig cfg = ctx.state.cfg;
    QStringList errors, changed;
    // Every argument is processed even after an error, so one run reports all bad assignments at
    // once.
    for (const QString &arg : args) {
        const qsizetype eq = arg.indexOf(u'=');
        // A result of -1 (no '=') and 0 (an empty name, as in "=5") are both refused. "Name=" is
        // accepted here and passes an empty value to setConfigField.
        if (eq <= 0) {
            errors << QStringLiteral("not Name=value: ") + arg;
            continue;
        }
        // The split is at the first '=', so a value may itself contain '=':
        // "StandardRecord3.name=a=b" sets the name field to "a=b".
        const QString name = arg.left(eq);
        QString value = arg.mid(eq + 1);
        // The name is recorded before its value is checked. The list goes to configPairProblem
        // together with the edited copy.
        changed << name;
        if (name == QLatin1String("PortSettings")) {
            value = portSettingsFromLists(value);
            if (value.isEmpty()) {
                errors << QStringLiteral("PortSettings takes speed,parity,data bits,stop bits as the port dialog offers them");
                continue;
            }
        }
        // setConfigField changes cfg in place and returns an empty string on success, otherwise
        // the message to print.
        const QString error = orva::setConfigField(cfg, name, value);
        if (!error.isEmpty())
            errors << error;
    }
    // The check across fields runs only once every single assignment has been accepted, on the
    // whole edited copy and the list of names given.
    if (errors.isEmpty())
        if (const QString order = orva::configPairProblem(cfg, changed); !order.isEmpty())
            errors << order;
    // Each message goes to stderr as "error: ...", followed by "nothing written", and the exit
    // code is 2, the same as for usage errors.
    if (!errors.isEmpty()) {
        for (const QString &e : errors)
            std::fprintf(stderr, "error: %s\n", e.toUtf8().constData());
        std::fprintf(stderr, "nothing written\n");
        return 2;
    }

    // writeConfig takes the whole context, so the accepted copy is put into ctx.state before
    // writing.
    ctx.state.cfg = cfg;
    const orva::ConfigResult written = orva::writeConfig(ctx);
    // A write failure exits with 1, which keeps it apart from the input errors that exit with 2.
    if (!written.ok()) {
        std::fprintf(stderr, "error: %s\n", written.message.toUtf8().constData());
        return 1;
    }
    return 0;
}

// A registrar object at namespace scope adds "set-config" to the command table when the program
// starts. CliApp::Core makes main run it under a QCoreApplication, and the description below is
// the text that help prints.
orva::CliRegistrar reg("set-config", &run, orva::CliApp::Core, {
    .synopsis = "[--home DIR] Name=value...",
    .summary = "change fields of AUTOMAT.CFG by the names show-config prints",
    .description =
        "Sets fields of the program folder's AUTOMAT.CFG, for laboratories that set up several stations alike. "
        "The file is read as start-up reads it, every value is checked, and only when all are good is the file "
        "written (through a temporary copy), with the normalisation of every write. Values follow the rules the "
        "configuration dialogs check when they are confirmed (one table for both):\n\n"
        "- the whole text is the value: whole numbers for whole-number fields (1500 or 1500,0); other numbers with \".\" or \",\" (1,5 and 1.5e-3), nothing after the number;\n"
        "- ranges: StandardRecordN.activity 0 to 1000000 kBq, .efficiency 0 to 1, .plateauLength 0 to 5000 V, .relativeSlope -100 to 100 %, .mainHv 0 to 4500 V (record 6: 5000 V), .secondaryHv 0 to 1500 V, .referenceDate a day that exists as d.m.yyyy; discriminator levels 1 to 1024 (the upper one from 2, never below the lower one); voltage limits within the detector's range (HvLimitAlpha4 MIN 0..1000 and MAX 0..1500, HvLimitTrev and HvLimitSecondary 0..1500, HvLimitAlpha5 0..5000, HvLimitBeta MIN 1..5000 and MAX 0..5000; MIN never above MAX); HvSettleTime and MeasureInterval 0 to 1000 s; UpsMinutes 1 to 9999; ServiceMeasureTime 1 to 16382; the method constants 0 and up (TrevEfficiency up to 100 %, Pb210Efficiency up to 1000); ChemicalYield above 0; PortNumber 0 to 16; WindowBackColor 0..16777215;\n"
        "- SecondaryTestRate is cut to 400..600;\n"
        "- choices: Detector 0, 1 or 2; ChangerCapacity 16 or 32; SecondaryTestTime 30 or 60; AdcChannels 256 or 1024 (stored as 4096); QuantileAlpha and QuantileBeta 2.326, 1.645 or 1.282; PortSettings as speed,parity,data bits,stop bits from the lists of the port dialog (the parity as its letter e, m, n, o or s);\n"
        "- flags (Offer..., WaitForOperator..., UpsWatch, SaveSpectra, ReportPerStandard) -1 or 0;\n"
        "- StandardRecordN.name is cut to 20 characters.\n\n"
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
