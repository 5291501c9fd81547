#pragma once
// The target detection limit y# a laboratory holds every result to (drinking water: 0.04 Bq/l
// gross alpha, 0.4 Bq/l gross beta), per method and, where a method evaluates an alpha and a beta
// block, per block. Defaults come from the method records: the traits say alpha or beta, the
// activity unit says drinking water (Bq/l; methods in Bq/m3 have none). ORVA-CZ.INI [targets]
// overrides them by key.
#include "MethodDescription.h"
#include <QStringList>
#include <optional>
#include <vector>

namespace orva {

class Settings;

struct TargetKind {
    QString key;        // [targets] key: the result extension without its dot, upper case ("BET");
                        // a method with two blocks adds "_ALFA" and "_BETA" ("ABM_ALFA")
    QString label;      // "alfa" / "beta" for a method with two blocks, else empty
    QString unit;       // of the activity ("Bq/l")
    bool alpha = false;
    const char *traits = "";   // the traits' name its rows carry (SampleBasis::traits)
    std::optional<double> defaultTarget;
};

// The kinds of a method, one per evaluation traits of its record; none for a method that
// evaluates nothing.
std::vector<TargetKind> targetKinds(int methodId);

// The unit in the brackets of the method's NVA header: "NVA [Bq/l]" gives "Bq/l".
QString activityUnit(const MethodDescription &d);

// A [targets] text: a number above zero ("." or "," as its point) is the target; "none" or an
// empty text is no target. nullopt for anything else.
std::optional<std::optional<double>> parseTarget(const QString &text);
// The text [targets] keeps: the shortest form of the number, or "none".
QString targetText(const std::optional<double> &target);

class DetectionTargets {
public:
    // The defaults of the method's kinds, overridden by what 'settings' holds. A text that is no
    // target keeps the default and is listed in problems().
    DetectionTargets(int methodId, const Settings &settings);
    // Only the defaults.
    explicit DetectionTargets(int methodId);

    const std::vector<TargetKind> &kinds() const { return kinds_; }
    std::optional<double> value(const TargetKind &kind) const;
    void set(const TargetKind &kind, const std::optional<double> &target);
    // Every kind held to the same target (orva-cz plan-times --target).
    void setAll(double target);
    // The target of a sample row by the traits it was evaluated by; none for a row of no kind.
    std::optional<double> forRow(const SampleBasis &basis) const;
    QStringList problems() const { return problems_; }

private:
    std::vector<TargetKind> kinds_;
    std::vector<std::optional<double>> values_;
    QStringList problems_;
};

// A detection limit meets a target when it exists and is not above it.
bool targetMet(const std::optional<double> &detectionLimit, double target);

} // namespace orva
