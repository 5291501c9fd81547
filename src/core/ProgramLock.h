#pragma once
// One program per automaton: what taking the lock on the program folder or on the serial device
// came to, and the texts that tell the operator (Czech) or a headless caller (English).
#include <QString>

namespace orva {

// The program a lock belongs to, as far as its lock file tells.
struct LockHolder {
    qint64 pid = 0;   // 0: not known
    QString host;
};

enum class LockResult {
    Free,        // nothing to lock (no such device yet, a port without a device): nothing taken
    Taken,       // this program's now (also when it held it already)
    TakenOver,   // this program's now; a program that no longer runs had left it ('holder')
    InUse,       // another program holds it ('holder')
    Failed,      // no lock could be made ('error')
};

struct LockOutcome {
    LockResult result = LockResult::Free;
    LockHolder holder;
    QString error;
    bool refused() const { return result == LockResult::InUse || result == LockResult::Failed; }
};

// Boxes of the desktop program. 'folder' is the program folder; 'port' the port number of the
// configuration and 'device' the device behind it.
QString folderRefusedText(const QString &folder, const LockOutcome &outcome);
QString deviceRefusedText(int port, const QString &device, const LockOutcome &outcome);
// One line for the status bar: a lock left by a program that no longer runs was taken over.
QString folderTakenOverText(const QString &folder, const LockHolder &left);
QString deviceTakenOverText(int port, const QString &device, const LockHolder &left);

// The same for the headless commands, without the "error: " or "note: " in front.
QString folderRefusedLine(const QString &folder, const LockOutcome &outcome);
QString deviceRefusedLine(int port, const QString &device, const LockOutcome &outcome);
QString takenOverLine(const QString &what, const LockHolder &left);

} // namespace orva
