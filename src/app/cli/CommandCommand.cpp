// orva-cz command [--home DIR] [--time S] CODE [P1 [P2]]: one command of the automaton with the
// port and settings of the program folder, exactly as the program sends it (link test, waits,
// retries, log), then the state it left as "Name=value" lines.
#include "Cli.h"
#include "ConfigFile.h"
#include "DataBlock.h"
#include "Link.h"
#include "QtSerialPort.h"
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

int usage()
{
    std::fprintf(stderr, "usage: orva-cz command [--home DIR] [--time S] CODE [P1 [P2]]\n");
    return 2;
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

    orva::AppContext ctx;
    ctx.home = home;
    ctx.settings.load(ctx.path(QStringLiteral("ORVA-CZ.INI")));
    const orva::ConfigResult res = orva::readConfig(ctx, orva::ConfigOptions{false});
    if (!res.ok()) {
        std::fprintf(stderr, "error: %s\n", res.message.toUtf8().constData());
        return 2;
    }
    ctx.port = std::make_unique<orva::QtSerialPort>(ctx.settings);
    orva::configurePort(ctx);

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
        orva::ParseDataBlock(ctx, out.answer);
        print("ImpAco", QString::number(s.lastCounts.impAco));
        print("ImpVedl", QString::number(s.lastCounts.impVedl));
        print("ImpHlav", QString::number(s.lastCounts.impHlav));
        print("CountsStatus", ctx.status->statusText());
    }
    ctx.port->close();
    return 0;
}

orva::CliRegistrar reg("command", &run);

} // namespace
