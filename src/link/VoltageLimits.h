#pragma once
// Which high voltages may be sent: the detector's own range (what its supply takes) and the
// "Rozsah VN" limits of the configuration for the method being measured. Every voltage command
// the program sends passes this one check; a voltage outside is refused and nothing is sent.
#include "AppState.h"
#include "Protocol.h"
#include <QString>
#include <optional>

namespace orva {

enum class HvTarget { ProportionalMain, ScintillationMain, Guard };

// The target of a voltage command (1, 2, 4); nothing for any other code.
std::optional<HvTarget> hvTarget(CommandCode code);

struct VoltageRange {
    int min = 0;
    int max = 0;
};

// What each supply takes: the proportional detector 0..5000 V, the scintillation detector and the
// guard probe 0..1500 V.
VoltageRange hardwareRange(HvTarget target);

// The "Rozsah VN" group of the method a code belongs to for that target: the proportional
// detector's "Alfa 5" or "Beta", the scintillation detector's "Alfa 4" or "TREV", the secondary
// limits for the guard; nullptr when the method has none for the target, or the code is no
// method's (the service's HV scan).
const HvLimit *methodLimits(const AutomatConfig &cfg, HvTarget target, int code);
// The main detector's target for a detector kind; nothing without a detector.
std::optional<HvTarget> mainTarget(int detector);
// Those limits when they are set (a maximum above 0, not below the minimum).
std::optional<VoltageRange> methodRange(const AutomatConfig &cfg, HvTarget target, int code);

// Taking a voltage down to this or below is always allowed: it switches the supply off.
constexpr int VoltageOffLevel = 10;

// The range the target takes under CurrentMethod: its own range narrowed by the method's limits.
// (Down to VoltageOffLevel is allowed besides.)
VoltageRange allowedRange(const AppState &s, HvTarget target);
bool voltageAllowed(const AppState &s, HvTarget target, int volts);

// Empty when 'volts' may be sent to the target under CurrentMethod; otherwise the refusal, which
// names the allowed range.
QString voltageRefusal(const AppState &s, HvTarget target, int volts);

} // namespace orva
