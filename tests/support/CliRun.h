#pragma once
// Runs the built orva-cz (ORVA_CZ_BINARY, defined by the test target) with arguments and keeps what
// it printed, for the tests of the headless commands.
#include <QProcess>
#include <QStringList>

namespace orva::test {

struct CliRun {
    int code = -1;
    QByteArray out;
    QString err;
    QStringList lines() const { return QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts); }
};

// timeoutMs only bounds a command that hangs; a series over a pseudo-terminal wants more under load.
// locale: the user's locale the program starts in (LC_ALL and LANG), else the test's own.
inline CliRun orvaCz(const QStringList &args, int timeoutMs = 30000, const QString &locale = {})
{
    QProcess p;
    if (!locale.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), locale);
        env.insert(QStringLiteral("LANG"), locale);
        p.setProcessEnvironment(env);
    }
    p.start(QStringLiteral(ORVA_CZ_BINARY), args);
    p.waitForFinished(timeoutMs);
    return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace orva::test
