#pragma once
// The orva-sim executable serving the automaton on a pseudo-terminal, for tests and benchmarks that
// go through the real serial stack (QSerialPort, the production clock and event pump):
//
//     orva::test::PtySim sim;
//     ASSERT_TRUE(sim.start(scenarioText, {"--speed", "20"}));   // ORVA_SIM_EXE names the executable
//     sim.attach(ctx);                                            // "Com 1" is now the pseudo-terminal
//     QStringList lines = sim.control("transcript");             // its answer, without the "ok"
//
// Header only; needs orva_link and a Qt application object on the thread.
#include "AppContext.h"
#include "Link.h"
#include "QtSerialPort.h"
#include "SystemSeams.h"
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace orva::test {

struct PtySim {
    QTemporaryDir dir;
    QProcess process;
    QString path;      // the pseudo-terminal
    QString controlPath;

    bool start(const QByteArray &scenario, const QStringList &extra = {},
               const QString &exe = QStringLiteral(ORVA_SIM_EXE))
    {
        if (!dir.isValid())
            return false;
        const QString file = dir.filePath(QStringLiteral("scenario.txt"));
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(scenario);
        f.close();
        controlPath = dir.filePath(QStringLiteral("control"));
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);   // its complaints and --verbose log
        process.start(exe, QStringList{QStringLiteral("--scenario"), file, QStringLiteral("--control"), controlPath} + extra);
        if (!process.waitForStarted(5000) || !process.waitForReadyRead(5000))
            return false;
        path = QString::fromLocal8Bit(process.readLine().trimmed());
        return path.startsWith(QStringLiteral("/dev/"));
    }

    // Points port 1 of the context at the terminal, with the production clock and pump; the line
    // settings come from ctx.state.cfg.portSettings.
    void attach(AppContext &ctx)
    {
        ctx.clock = std::make_unique<SystemClock>();
        ctx.pump = std::make_unique<QtEventPump>();
        ctx.settings.setPortDevice(1, path);
        ctx.port = std::make_unique<QtSerialPort>(ctx.settings);
        ctx.state.cfg.portNumber = 1;
        configurePort(ctx);
    }

    // One control command; the lines of its answer up to "ok" (empty with an error or no answer).
    QStringList control(const QString &command, int timeoutMs = 5000)
    {
        QFile fifo(controlPath);
        if (!fifo.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return {};
        fifo.write((command + QLatin1Char('\n')).toUtf8());
        fifo.close();
        QStringList lines;
        for (;;) {
            while (!process.canReadLine())
                if (!process.waitForReadyRead(timeoutMs))
                    return {};
            const QString line = QString::fromUtf8(process.readLine()).trimmed();
            if (line == QLatin1String("ok"))
                return lines;
            if (line.startsWith(QLatin1String("error")))
                return {};
            lines << line;
        }
    }

    // The one-line answer of "status" ("time=... planchet=2 counting=1 ... frames=57 ..."); empty
    // without an answer.
    QString status(int timeoutMs = 5000)
    {
        QFile fifo(controlPath);
        if (!fifo.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return {};
        fifo.write("status\n");
        fifo.close();
        while (!process.canReadLine())
            if (!process.waitForReadyRead(timeoutMs))
                return {};
        return QString::fromUtf8(process.readLine()).trimmed();
    }
    // One number of the status line: statusValue("frames").
    static long statusValue(const QString &status, const QString &name)
    {
        for (const QString &item : status.split(u' '))
            if (item.startsWith(name + u'='))
                return item.mid(name.size() + 1).toLong(nullptr, 0);
        return -1;
    }

    ~PtySim()
    {
        process.terminate();
        process.waitForFinished(5000);
    }
};

} // namespace orva::test
