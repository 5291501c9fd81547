#pragma once
// Whether the computer runs on mains: Windows asks the system power status, Linux reads the
// power supplies under /sys/class/power_supply (on mains unless a battery is discharging).
#include "Seams.h"

namespace orva {

class SystemPower : public PowerSource {
public:
    explicit SystemPower(QString sysRoot = QStringLiteral("/sys/class/power_supply"));
    bool onMains() const override;

private:
    QString root_;
};

} // namespace orva
