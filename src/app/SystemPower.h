#pragma once
// Whether the computer runs on mains: Windows asks the system power status, Linux reads the
// power supplies under /sys/class/power_supply (or the folder given, for a test): on battery when
// a UPS discharges, or when no mains supply is online and the computer's own battery discharges;
// a peripheral's battery (scope "Device") never counts.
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
