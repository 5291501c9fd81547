// orva-cz command [--home DIR] [--time S] CODE [P1 [P2]]: one command of the automaton with the
// port and settings of the program folder, exactly as the program sends it (link test, waits,
// retries, log), then the state it left as "Name=value" lines.
#include "Cli.h"
#include "ConfigFile.h"
#include "DataBlock.h"
#include "HeadlessSeams.h"
#include "Link.h"
#include "QtSerialPort.h"
#include "VoltageLimits.h"
#include <cstdio>

namespace {

void print(const char *name, const QString &value)
{
    std::printf("%s=%s\n", name, value.toUtf8().constData());
}

QString decimalBytes(const QByteArray &b)
{
    QStringList out;
    out.reserve(b.size());
    for (char c : b)
        out << QString::number(uint8_t(c));
    return out.join(u' ');
}

int usage() { return orva::cliUsage("command"); }

int refuse(const QString &why)
{
    orva::printStderr(QStringLiteral("error: ") + why);
    return 2;
}

// Boxes on stderr; an error box (the engine's failure box, a removed detector, an open lid, an
// interrupted count) marks the command as failed.
class CommandDialogs : public orva::StderrDialogs {
public:
    bool errorShown = false;
    orva::MsgResult message(const QString &text, const QString &title, orva::MsgIcon icon, orva::MsgButtons buttons,
                            int defaultButton) override
    {
        errorShown = errorShown || icon == orva::MsgIcon::Error;
        return orva::StderrDialogs::message(text, title, icon, buttons, defaultButton);
    }
    // The engine shows its failures without waiting; they mark the command all the same.
    void notice(const QString &text, const QString &title, orva::MsgIcon icon) override
    {
        errorShown = errorShown || icon == orva::MsgIcon::Error;
        orva::StderrDialogs::notice(text, title, icon);
    }
};

// The longest time the service menu sends; a measurement sends at most 15000 s.
constexpr int kLongestTime = 16382;

// What each code may carry. Codes 1 to 4 carry a word P1*256+P2 (volts or seconds), code 9 a
// planchet number in P1; every other code of the command table sends zeros.
struct CodeRange {
    int wordMin = 0, wordMax = 0;   // code 3
    bool word = false;
    bool planchet = false;          // code 9
    bool volts = false;             // codes 1, 2, 4: the program's voltage check
};

std::optional<CodeRange> rangeOf(int code)
{
    switch (code) {
    case 1: case 2: case 4: return CodeRange{0, 0, true, false, true};
    case 3: return CodeRange{1, kLongestTime, true};    // measuring time
    case 9: return CodeRange{0, 0, false, true};
    case 55: return CodeRange{};
    default:
        if (code >= 5 && code <= 24)
            return CodeRange{};
        return std::nullopt;
    }
}

// Empty when code, P1 and P2 are what the command table, the folder's changer and the voltage
// limits (the detector's range and those of the folder's current method) allow.
QString checkValues(int code, int p1, int p2, const orva::AppState &s)
{
    const std::optional<CodeRange> range = rangeOf(code);
    if (!range)
        return QStringLiteral("code %1 is not in the command table (1..24, 55)").arg(code);
    if (p1 < 0 || p1 > 255 || p2 < 0 || p2 > 255)
        return QStringLiteral("P1 and P2 are bytes (0..255), not %1 and %2").arg(p1).arg(p2);
    const int capacity = s.cfg.changerCapacity;
    if (range->volts) {
        const orva::HvTarget target = *orva::hvTarget(static_cast<orva::CommandCode>(code));
        const int volts = p1 * 256 + p2;
        if (!orva::voltageAllowed(s, target, volts)) {
            const orva::VoltageRange allowed = orva::allowedRange(s, target);
            return QStringLiteral("code %1 takes P1*256+P2 from %2 to %3 V (or up to %4 V to switch it off), not %5")
                .arg(code).arg(allowed.min).arg(allowed.max).arg(orva::VoltageOffLevel).arg(volts);
        }
    } else if (range->word) {
        const int word = p1 * 256 + p2;
        if (word < range->wordMin || word > range->wordMax)
            return QStringLiteral("code %1 takes P1*256+P2 from %2 to %3, not %4")
                .arg(code).arg(range->wordMin).arg(range->wordMax).arg(word);
    } else if (range->planchet) {
        if (p1 > capacity || p2 != 0)
            return QStringLiteral("code 9 takes a planchet 0..%1 as P1 and no P2").arg(capacity);
    } else if (p1 != 0 || p2 != 0) {
        return QStringLiteral("code %1 takes no values").arg(code);
    }
    return {};
}

int run(const QStringList &argsIn)
{
    QStringList args = argsIn;
    const QString home = orva::resolveHome(orva::takeHomeOption(args));
    std::optional<int> time;
    const int t = int(args.indexOf(QStringLiteral("--time")));
    if (t >= 0) {
        bool ok = false;
        time = t + 1 < args.size() ? args[t + 1].toInt(&ok) : 0;
        if (!ok)
            return usage();
        args.remove(t, 2);
    }
    if (args.isEmpty() || args.size() > 3)
        return usage();
    int values[3] = {0, 0, 0};
    for (int i = 0; i < args.size(); ++i) {
        bool ok = false;
        values[i] = args[i].toInt(&ok);
        if (!ok)
            return usage();
    }
    const int code = values[0], p1 = values[1], p2 = values[2];
    if (time && (*time < 1 || *time > kLongestTime))
        return refuse(QStringLiteral("--time takes 1 to %1 s, not %2").arg(kLongestTime).arg(*time));

    orva::AppContext ctx;
    ctx.home = home;
    orva::loadFolderSettings(ctx);
    const orva::ConfigResult res = orva::readConfig(ctx, orva::ConfigOptions{false});
    if (!res.ok()) {
        orva::printStderr(QStringLiteral("error: ") + res.message);
        return 2;
    }
    // Checked before anything is sent: a frame byte cannot hold more, and the automaton would
    // read a value outside its range as something else.
    ctx.state.cfg.currentMethod = orva::mapStoredMethod(ctx.state.cfg.currentMethod);
    if (const QString why = checkValues(code, p1, p2, ctx.state); !why.isEmpty())
        return refuse(why);
    // Another program on the folder or on the automaton: refused before anything is sent.
    if (!orva::lockProgramFolder(ctx))
        return 2;
    ctx.port = std::make_unique<orva::QtSerialPort>(ctx.settings);
    auto dialogs = std::make_unique<CommandDialogs>();
    const CommandDialogs &boxes = *dialogs;
    ctx.dialogs = std::move(dialogs);
    if (!orva::claimConfiguredPort(ctx))
        return 2;

    // The callers put the value into AppState before they split it into P1, P2.
    orva::AppState &s = ctx.state;
    const int word = p1 * 256 + p2;
    if (code == 1 || code == 4)
        s.mainHvSet = int16_t(word);
    else if (code == 2)
        s.guardHvSet = int16_t(word);
    else if (code == 3)
        s.measureTime = int16_t(word);
    else if (code == 5 || code == 55)
        s.measureTime = int16_t(time.value_or(s.cfg.serviceMeasureTime));
    if (time && code != 5 && code != 55)
        s.measureTime = int16_t(*time);

    // The code as typed: one the automaton does not know goes out as the program would send it.
    const orva::CommandOutcome out = orva::AutomatCommand(ctx, static_cast<orva::CommandCode>(code), p1, p2);

    print("LinkUp", QString::number(s.linkUp ? 1 : 0));
    print("RunState", QString::number(int(s.runState)));
    print("Detector", QString::number(s.cfg.detector));
    print("MeasureTime", QString::number(s.measureTime));
    print("CurrentPlanchet", QString::number(s.currentPlanchet));
    print("Status", ctx.status->statusText());
    print("ReceiveBuffer", decimalBytes(s.receiveBuffer));
    if (code == 7) {
        // Counts only from a block that was decoded.
        if (const std::optional<orva::CountSet> c = orva::ParseDataBlock(ctx, out.answer)) {
            print("ImpAco", QString::number(c->impAco));
            print("ImpVedl", QString::number(c->impVedl));
            print("ImpHlav", QString::number(c->impHlav));
        }
        print("CountsStatus", ctx.status->statusText());
    }
    ctx.port->close();
    // Failed: no link to a real automaton, the run state the engine leaves after a failure (a
    // stop, code 6, leaves it there on purpose), or an error box. The demonstration branch always
    // ends with LinkUp 0.
    const bool noLink = s.cfg.portNumber > 0 && !s.linkUp;
    const bool stopped = code != 6 && s.runState == orva::RunState::Stopped;
    return noLink || stopped || boxes.errorShown ? 3 : 0;
}

orva::CliRegistrar reg("command", &run, orva::CliApp::Core, {
    .synopsis = "[--home DIR] [--time S] CODE [P1 [P2]]",
    .summary = "send one command to the automaton and print the state it left",
    .description =
        "Runs one automaton command with the port number and line settings of the program folder's AUTOMAT.CFG, "
        "exactly as the program does: the link test before the command, the same time-outs, retries and waits "
        "(a start, code 5 or 55, waits for the end of the count; codes 8 and 9 wait for the mechanics status "
        "byte) and the lines in KOMAUTO.KOM. With port number 0 the demonstration branch runs.\n\n"
        "CODE is 1 to 24 or 55. For codes 1 to 4 the value P1*256+P2 is volts or seconds: code 1 (proportional "
        "main detector) 0 to 5000 V, codes 2 (guard) and 4 (scintillation main detector) 0 to 1500 V, each "
        "narrowed by the \"Rozsah VN\" limits of the folder's current method (down to 10 V is always allowed), "
        "code 3 a counting time of 1 to 16382 s. Code 9 takes a planchet from 0 to the changer's capacity as P1. The "
        "other codes take no values. Nothing is sent for a value outside these ranges.\n\n"
        "Afterwards LinkUp, RunState, Detector, MeasureTime, CurrentPlanchet, Status (the last status text) and "
        "ReceiveBuffer (decimal bytes) are printed as Name=value lines; after code 7 the block is decoded and "
        "ImpAco, ImpVedl, ImpHlav (only when a block was decoded) and CountsStatus follow. Message boxes go to stderr as \"[title] text\".\n\n"
        "  orva-cz command --home lab 3 2 88\n"
        "  orva-cz command --home lab --time 10 5\n"
        "  orva-cz command --home lab 7",
    .options = {
        {"--home DIR", "The program folder."},
        {"--time S", "The counting time (1 to 16382 s) the wait of a start (code 5 or 55) expects; default the service measuring time of AUTOMAT.CFG."},
    },
    .exits = {
        {"0", "the command went through"},
        {"2", "a usage error, a code or value outside its range, or an unreadable AUTOMAT.CFG"},
        {"3", "the command failed: no link to the automaton, RunState 2 after any code but the stop (6), or an error box"},
    },
});

} // namespace
