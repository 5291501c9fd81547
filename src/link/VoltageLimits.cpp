/*
 * Decides whether a high voltage may be sent to a supply. A command code is mapped to its supply
 * (proportional main, scintillation main or guard). The allowed range starts as that supply's
 * hardware range and is narrowed by the configured limits of the method that the current window
 * code belongs to. Only limits that are actually set take part. Anything from 0 up to
 * VoltageOffLevel is let through whatever the range. The refusal text names the range that was
 * applied.
 */
#include "VoltageLimits.h"
#include <algorithm>

namespace orva {

namespace {

// Gives the supply's name as it appears in the refusal sentence; an enum value outside the three
// cases gives an empty name.
QString targetName(HvTarget target)
{
    switch (target) {
    case HvTarget::ProportionalMain: return QStringLiteral("hlavní PROPOR. detektor");
    case HvTarget::ScintillationMain: return QStringLiteral("hlavní SCINTI. detektor");
    case HvTarget::Guard: return QStringLiteral("ACO sondu");
    }
    return {};
}

std::optional<VoltageRange> configured(const HvLimit &l)
{
    // A maximum of 0 or less means the group is unset, and so does a minimum above the maximum.
    // For example, {min 200, max 100} gives nullopt, and only the hardware range then applies.
    if (l.max <= 0 || l.min > l.max)
        return std::nullopt;
    return VoltageRange{l.min, l.max};
}

bool isOneOf(int id, std::initializer_list<int> ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

} // namespace

std::optional<HvTarget> hvTarget(CommandCode code)
{
    switch (code) {
    case CommandCode::MainHvProportional: return HvTarget::ProportionalMain;
    case CommandCode::MainHvScintillation: return HvTarget::ScintillationMain;
    case CommandCode::GuardHv: return HvTarget::Guard;
    default: return std::nullopt;
    }
}

VoltageRange hardwareRange(HvTarget target)
{
    return target == HvTarget::ProportionalMain ? VoltageRange{0, 5000} : VoltageRange{0, 1500};
}

const HvLimit *methodLimits(const AutomatConfig &cfg, HvTarget target, int code)
{
    // A plateau code has its window's limits; without a method (the service's HV scan) there are
    // none but the detector's own.
    const int method = windowOfCode(code);
    // Code 0, or any code that windowOfCode maps to no method, skips the configured groups
    // entirely.
    if (method == 0)
        return nullptr;
    // The guard probe uses the secondary limits under every method.
    if (target == HvTarget::Guard)
        return &cfg.hvSecondary;
    if (target == HvTarget::ProportionalMain) {
        if (isOneOf(method, {MethodAlpha5, MethodAerosol, MethodGeneralAlpha}))
            return &cfg.hvAlpha5;
        if (isOneOf(method, {MethodBeta7612, MethodPb210, MethodGeneralBeta}))
            return &cfg.hvBeta;
        return nullptr;
    }
    // Only the scintillation target reaches this point. The general alpha and beta methods share
    // the "Alfa 4" group here, while the proportional branch splits them between "Alfa 5" and
    // "Beta".
    if (isOneOf(method, {MethodAlpha4, MethodPo210, MethodGeneralAlpha, MethodGeneralBeta}))
        return &cfg.hvAlpha4;
    if (method == MethodTrev)
        return &cfg.hvTrev;
    return nullptr;
}

std::optional<HvTarget> mainTarget(int detector)
{
    if (detector == DetectorProportional)
        return HvTarget::ProportionalMain;
    if (detector == DetectorScintillation)
        return HvTarget::ScintillationMain;
    return std::nullopt;
}

std::optional<VoltageRange> methodRange(const AutomatConfig &cfg, HvTarget target, int code)
{
    const HvLimit *l = methodLimits(cfg, target, code);
    return l ? configured(*l) : std::nullopt;
}

VoltageRange allowedRange(const AppState &s, HvTarget target)
{
    // Takes the intersection of the two ranges. For example, proportional hardware 0..5000 with
    // "Beta" limits 1200..1800 gives 1200..1800, and limits 100..6000 give 100..5000.
    VoltageRange allowed = hardwareRange(target);
    if (const std::optional<VoltageRange> m = methodRange(s.cfg, target, s.cfg.currentMethod)) {
        allowed.min = std::max(allowed.min, m->min);
        allowed.max = std::min(allowed.max, m->max);
    }
    return allowed;
}

bool voltageAllowed(const AppState &s, HvTarget target, int volts)
{
    // A switch-off value passes before any range is looked at. For example, 8 V is allowed even
    // when the minimum is 1200; a negative value falls through to the range check.
    if (volts >= 0 && volts <= VoltageOffLevel)
        return true;
    const VoltageRange allowed = allowedRange(s, target);
    return volts >= allowed.min && volts <= allowed.max;
}

QString voltageRefusal(const AppState &s, HvTarget target, int volts)
{
    if (voltageAllowed(s, target, volts))
        return {};
    const VoltageRange allowed = allowedRange(s, target);
    return QStringLiteral("Vysoké napětí %1 V pro %2 je mimo povolený rozsah %3 až %4 V, nebylo nastaveno.")
        .arg(volts).arg(targetName(target)).arg(allowed.min).arg(allowed.max);
}

} // namespace orva
