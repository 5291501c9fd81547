/*
 * Turns a lock outcome into words: boxes and status lines in Czech for the desktop program, single
 * English lines for the headless commands. Each refused text picks its wording from the outcome
 * alone. A Failed result reports the outcome's error text, and every other result names the holder
 * instead. The two local helpers render the holder, and portName renders the port. The functions
 * are meant for outcomes whose refused() is true; a Free or Taken outcome would still get the
 * holder wording.
 */
#include "ProgramLock.h"

namespace orva {
namespace {

QString holderCzech(const LockHolder &h)
{
    // A pid of 0 or below is shown as unknown, as LockHolder keeps 0 for a pid not known. An empty
    // host is left out, so pid 4711 on host "lab2" gives "PID 4711 na počítači lab2", and without
    // a host just "PID 4711".
    QString t = h.pid > 0 ? QStringLiteral("PID %1").arg(h.pid) : QStringLiteral("PID neznámý");
    if (!h.host.isEmpty())
        t += QStringLiteral(" na počítači ") + h.host;
    return t;
}

QString holderEnglish(const LockHolder &h)
{
    QString t = h.pid > 0 ? QStringLiteral("PID %1").arg(h.pid) : QStringLiteral("PID unknown");
    if (!h.host.isEmpty())
        t += QStringLiteral(" on ") + h.host;
    return t;
}

QString portName(int port, const QString &device)
{
    // Port 3 behind "/dev/ttyS2" gives "Com 3 (/dev/ttyS2)", pairing the configuration's number
    // with the device actually locked.
    return QStringLiteral("Com %1 (%2)").arg(port).arg(device);
}

} // namespace

QString folderRefusedText(const QString &folder, const LockOutcome &outcome)
{
    // A failed attempt names no holder, because there is none to tell; only the error of the
    // attempt is shown.
    if (outcome.result == LockResult::Failed)
        return QStringLiteral("Program ORVA-CZ nelze spustit: složku %1 se nepodařilo zamknout (%2).")
            .arg(folder, outcome.error);
    return QStringLiteral("Program ORVA-CZ již běží (%1) a používá složku %2.\r"
                          "Druhý program ORVA-CZ nad stejnou složkou spustit nelze.")
        .arg(holderCzech(outcome.holder), folder);
}

QString deviceRefusedText(int port, const QString &device, const LockOutcome &outcome)
{
    if (outcome.result == LockResult::Failed)
        return QStringLiteral("Sériový port %1 se nepodařilo zamknout (%2).\r"
                              "Bez zámku program s automatem nekomunikuje.")
            .arg(portName(port, device), outcome.error);
    return QStringLiteral("Sériový port %1 již používá jiný program ORVA-CZ (%2).\r"
                          "Jeden automat může řídit jen jeden program.")
        .arg(portName(port, device), holderCzech(outcome.holder));
}

QString folderTakenOverText(const QString &folder, const LockHolder &left)
{
    return QStringLiteral("Zámek složky %1 po programu ORVA-CZ, který již neběží (%2), byl převzat.")
        .arg(folder, holderCzech(left));
}

QString deviceTakenOverText(int port, const QString &device, const LockHolder &left)
{
    return QStringLiteral("Zámek sériového portu %1 po programu ORVA-CZ, který již neběží (%2), byl převzat.")
        .arg(portName(port, device), holderCzech(left));
}

QString folderRefusedLine(const QString &folder, const LockOutcome &outcome)
{
    if (outcome.result == LockResult::Failed)
        return QStringLiteral("cannot lock the program folder %1: %2").arg(folder, outcome.error);
    return QStringLiteral("the program folder %1 is in use by ORVA-CZ (%2)").arg(folder, holderEnglish(outcome.holder));
}

QString deviceRefusedLine(int port, const QString &device, const LockOutcome &outcome)
{
    if (outcome.result == LockResult::Failed)
        return QStringLiteral("cannot lock the serial port %1: %2").arg(portName(port, device), outcome.error);
    return QStringLiteral("the serial port %1 is in use by ORVA-CZ (%2)")
        .arg(portName(port, device), holderEnglish(outcome.holder));
}

// The caller builds 'what' itself, so this one line serves both the folder and the serial port.
QString takenOverLine(const QString &what, const LockHolder &left)
{
    return QStringLiteral("took over the lock of %1 left by ORVA-CZ (%2), which no longer runs")
        .arg(what, holderEnglish(left));
}

} // namespace orva
