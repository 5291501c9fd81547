#pragma once
// Whether the computer runs on mains: Windows asks the system power status, Linux reads the
// power supplies under /sys/class/power_supply (on mains unless a battery or a UPS is discharging).
#include <QElapsedTimer>
#include "Seams.h"

namespace orva {

class SystemPower : public PowerSource {
public:
    explicit SystemPower(QString sysRoot = QStringLiteral("/sys/class/power_supply"));
    bool onMains() const override;

private:
    bool read() const;
    QString root_;
    // The command engine asks at every poll; the supply is read at most once a second.
    mutable QElapsedTimer lastRead_;
    mutable bool lastValue_ = true;
};

} // namespace orva
