/*
 * Builds, once, the table that gives each AUTOMAT.CFG field its name, byte offset, type, width and
 * an accessor returning the address of its AutomatConfig member, and derives size limits from that
 * table. Fields marked afterSettings are stored at their listed offset plus the settings length L,
 * so fieldEnd is offset + size + L for them and offset + size for the rest. settingsMaxLength() is
 * the room between the moving tail's end at L = 0 and the fixed MeasureInterval field.
 * configMaximumSize() is the farthest field end with the largest L the length field can hold.
 */
#include "ConfigLayout.h"
#include <algorithm>

namespace orva {
namespace {

// Each REF is a captureless lambda, so it converts to the plain function pointer a ConfigField
// stores. It hands back the member's address as void *, and the field's type says how to read it.
#define REF(member) [](AutomatConfig &c) -> void * { return &(c.member); }

// One instantiation per record index gives each standard record its own captureless accessors; a
// plain function pointer cannot carry a runtime index.
template <int N>
struct Std {
    static void *activity(AutomatConfig &c) { return &c.standards[N].activity; }
    static void *name(AutomatConfig &c) { return &c.standards[N].name; }
    static void *referenceDate(AutomatConfig &c) { return &c.standards[N].referenceDate; }
    static void *efficiency(AutomatConfig &c) { return &c.standards[N].efficiency; }
    static void *plateauLength(AutomatConfig &c) { return &c.standards[N].plateauLength; }
    static void *relativeSlope(AutomatConfig &c) { return &c.standards[N].relativeSlope; }
    static void *mainHv(AutomatConfig &c) { return &c.standards[N].mainHv; }
    static void *secondaryHv(AutomatConfig &c) { return &c.standards[N].secondaryHv; }
};

// Example: n = 3 and "efficiency" give "StandardRecord3.efficiency".
QString stdName(int n, const char *field)
{
    return QStringLiteral("StandardRecord%1.%2").arg(n).arg(QLatin1String(field));
}

// The 46-byte body of standard record N+1 at 'base'.
template <int N>
void addRecordBody(std::vector<ConfigField> &f, int base, bool after)
{
    // The widths 4 + 20 + 10 + 4 + 4 + 4 make up the 46 bytes. The record's voltages are not part
    // of the body.
    const int n = N + 1;
    f.push_back({stdName(n, "activity"), base + 0, after, FieldType::F32, 4, &Std<N>::activity});
    f.push_back({stdName(n, "name"), base + 4, after, FieldType::Text, 20, &Std<N>::name});
    f.push_back({stdName(n, "referenceDate"), base + 24, after, FieldType::Text, 10, &Std<N>::referenceDate});
    f.push_back({stdName(n, "efficiency"), base + 34, after, FieldType::F32, 4, &Std<N>::efficiency});
    f.push_back({stdName(n, "plateauLength"), base + 38, after, FieldType::F32, 4, &Std<N>::plateauLength});
    f.push_back({stdName(n, "relativeSlope"), base + 42, after, FieldType::F32, 4, &Std<N>::relativeSlope});
}

template <int N>
void addRecordHv(std::vector<ConfigField> &f, int mainOffset, int secondaryOffset, bool after)
{
    // The voltages take explicit offsets: records 1..5 keep theirs in the tail, apart from the
    // bodies, while record 6 has them right after its body.
    f.push_back({stdName(N + 1, "mainHv"), mainOffset, after, FieldType::I16, 2, &Std<N>::mainHv});
    f.push_back({stdName(N + 1, "secondaryHv"), secondaryOffset, after, FieldType::I16, 2, &Std<N>::secondaryHv});
}

void addWindow(std::vector<ConfigField> &f, const char *name, int offset, void *(*lower)(AutomatConfig &),
               void *(*upper)(AutomatConfig &))
{
    // Windows are always at fixed positions (after = false): lower at offset, upper 2 bytes later.
    f.push_back({QLatin1String(name) + QLatin1String(".lower"), offset, false, FieldType::I16, 2, lower});
    f.push_back({QLatin1String(name) + QLatin1String(".upper"), offset + 2, false, FieldType::I16, 2, upper});
}

void addLimit(std::vector<ConfigField> &f, const char *name, int offset, bool after,
              void *(*mn)(AutomatConfig &), void *(*mx)(AutomatConfig &))
{
    f.push_back({QLatin1String(name) + QLatin1String(".min"), offset, after, FieldType::I16, 2, mn});
    f.push_back({QLatin1String(name) + QLatin1String(".max"), offset + 2, after, FieldType::I16, 2, mx});
}

std::vector<ConfigField> build()
{
    using T = FieldType;
    std::vector<ConfigField> f;
    auto add = [&f](const char *name, int offset, T type, void *(*ref)(AutomatConfig &), int width = 0,
                    bool after = false) {
        // Text and Raw fields must pass their width: if left at 0 they would get 4.
        if (width == 0)
            width = type == T::I16 || type == T::Flag || type == T::FlagNonZero ? 2 : 4;
        f.push_back({QLatin1String(name), offset, after, type, width, ref});
    };

    add("PortNumber", 0, T::I16, REF(portNumber));
    add("Detector", 2, T::I16, REF(detector));
    add("PlanchetCount", 4, T::I16, REF(planchetCount));
    add("SecondaryTestRate", 6, T::I16, REF(secondaryTestRate));
    add("SecondaryTestTime", 8, T::I16, REF(secondaryTestTime));
    // Records 1..5 lie back to back from byte 10. Record 5 starts at 10 + 46 × 4 = 194 and ends at
    // 240.
    addRecordBody<0>(f, 10 + 46 * 0, false);
    addRecordBody<1>(f, 10 + 46 * 1, false);
    addRecordBody<2>(f, 10 + 46 * 2, false);
    addRecordBody<3>(f, 10 + 46 * 3, false);
    addRecordBody<4>(f, 10 + 46 * 4, false);
    // Bytes 240..248 and 254..256 belong to no field, so serialisation keeps whatever the old file
    // held there.
    add("ServicePassword", 249, T::Text, REF(servicePassword), 5);
    add("HvSettleTime", 257, T::I16, REF(hvSettleTime));
    // Eight windows of 4 bytes fill 259..290 and end where CurrentMethod starts at 291.
    addWindow(f, "WindowAlpha4", 259, REF(windows[WinAlpha4].lower), REF(windows[WinAlpha4].upper));
    addWindow(f, "WindowAlpha4Plateau", 263, REF(windows[WinAlpha4Plateau].lower), REF(windows[WinAlpha4Plateau].upper));
    addWindow(f, "WindowTrev", 267, REF(windows[WinTrev].lower), REF(windows[WinTrev].upper));
    addWindow(f, "WindowTrevPlateau", 271, REF(windows[WinTrevPlateau].lower), REF(windows[WinTrevPlateau].upper));
    addWindow(f, "WindowAlpha5", 275, REF(windows[WinAlpha5].lower), REF(windows[WinAlpha5].upper));
    addWindow(f, "WindowAlpha5Plateau", 279, REF(windows[WinAlpha5Plateau].lower), REF(windows[WinAlpha5Plateau].upper));
    addWindow(f, "WindowBeta", 283, REF(windows[WinBeta].lower), REF(windows[WinBeta].upper));
    addWindow(f, "WindowBetaPlateau", 287, REF(windows[WinBetaPlateau].lower), REF(windows[WinBetaPlateau].upper));
    add("CurrentMethod", 291, T::I16, REF(currentMethod));
    add("MainHv", 293, T::I16, REF(mainHv));
    add("GuardHv", 295, T::I16, REF(guardHv));
    add("AlphaBetaHandover", 297, T::I16, REF(alphaBetaHandover));
    add("MeasuredAlphaEfficiency", 299, T::F32, REF(measuredAlphaEfficiency));
    add("MeasuredBetaEfficiency", 303, T::F32, REF(measuredBetaEfficiency));
    add("P4Factor", 307, T::F32, REF(p4Factor));
    add("P4UraniumMass", 311, T::F32, REF(p4UraniumMass));
    add("P4UraniumActivity", 315, T::F32, REF(p4UraniumActivity));
    add("P5Efficiency", 319, T::F32, REF(p5Efficiency));
    add("P5Factor", 323, T::F32, REF(p5Factor));
    add("BetaEfficiency", 327, T::F32, REF(betaEfficiency));
    add("KclMass", 331, T::F32, REF(kclMass));
    add("KclActivity", 335, T::F32, REF(kclActivity));
    // The spare areas are Raw, so their bytes are carried as they are: 339..343, 344..363 and
    // 364..383.
    add("SpareText339", 339, T::Raw, REF(spare1), 5);
    add("SpareText344", 344, T::Raw, REF(spare2), 20);
    add("SpareText364", 364, T::Raw, REF(spare3), 20);
    // Byte 384 and bytes 389..390 lie outside every field.
    add("ProportionalHv", 385, T::I16, REF(proportionalHv));
    add("ScintillationHv", 387, T::I16, REF(scintillationHv));
    add("SecondaryChannelOn", 391, T::I16, REF(secondaryChannelOn));
    add("EvacuationTime", 393, T::I16, REF(evacuationTime));
    add("FillingTime", 395, T::I16, REF(fillingTime));
    add("TrevTime", 397, T::F32, REF(trevTime));
    add("TrevEfficiency", 401, T::F32, REF(trevEfficiency));
    add("TrevCounts", 405, T::F32, REF(trevCounts));
    add("QuantileAlpha", 409, T::F32, REF(quantileAlpha));
    add("QuantileBeta", 413, T::F32, REF(quantileBeta));
    add("ChemicalYield", 417, T::F32, REF(chemicalYield));

    // Sequential tail.
    add("WaitForOperator", 421, T::FlagNonZero, REF(waitForOperator));
    // These limits are still at fixed offsets; only the fields after the settings text move with
    // L.
    addLimit(f, "HvLimitAlpha4", 423, false, REF(hvAlpha4.min), REF(hvAlpha4.max));
    addLimit(f, "HvLimitAlpha5", 427, false, REF(hvAlpha5.min), REF(hvAlpha5.max));
    addLimit(f, "HvLimitBeta", 431, false, REF(hvBeta.min), REF(hvBeta.max));
    addLimit(f, "HvLimitSecondary", 435, false, REF(hvSecondary.min), REF(hvSecondary.max));
    add("P5UraniumMass", 439, T::F32, REF(p5UraniumMass));
    add("P5UraniumActivity", 443, T::F32, REF(p5UraniumActivity));
    add("OfferTrev", 447, T::Flag, REF(offerTrev));
    add("WaitForOperatorAlpha", 449, T::FlagNonZero, REF(waitForOperatorAlpha));
    // Voltages of records 1..5: all main voltages, then all secondary ones.
    f.push_back({stdName(1, "mainHv"), 451, false, T::I16, 2, &Std<0>::mainHv});
    f.push_back({stdName(2, "mainHv"), 453, false, T::I16, 2, &Std<1>::mainHv});
    f.push_back({stdName(3, "mainHv"), 455, false, T::I16, 2, &Std<2>::mainHv});
    f.push_back({stdName(4, "mainHv"), 457, false, T::I16, 2, &Std<3>::mainHv});
    f.push_back({stdName(5, "mainHv"), 459, false, T::I16, 2, &Std<4>::mainHv});
    f.push_back({stdName(1, "secondaryHv"), 461, false, T::I16, 2, &Std<0>::secondaryHv});
    f.push_back({stdName(2, "secondaryHv"), 463, false, T::I16, 2, &Std<1>::secondaryHv});
    f.push_back({stdName(3, "secondaryHv"), 465, false, T::I16, 2, &Std<2>::secondaryHv});
    f.push_back({stdName(4, "secondaryHv"), 467, false, T::I16, 2, &Std<3>::secondaryHv});
    f.push_back({stdName(5, "secondaryHv"), 469, false, T::I16, 2, &Std<4>::secondaryHv});
    // The tail continues at fixed offsets up to Pb210Efficiency, which ends at 487.
    add("ReportPerStandard", 471, T::Flag, REF(reportPerStandard));
    add("AdcChannels", 473, T::I16, REF(adcChannels));
    add("UpsMinutes", 475, T::I32, REF(upsMinutes));
    add("OfferPb210", 479, T::Flag, REF(offerPb210));
    add("UpsWatch", 481, T::Flag, REF(upsWatch));
    add("Pb210Efficiency", 483, T::F32, REF(pb210Efficiency));
    // The length field has no accessor (nullptr) and the text has width 0, because fieldSize takes
    // the text's size from L.
    f.push_back({QStringLiteral("PortSettingsLength"), SettingsLengthOffset, false, T::SettingsLength, 2, nullptr});
    f.push_back({QStringLiteral("PortSettings"), SettingsOffset, false, T::Settings, 0, REF(portSettings)});
    const bool L = true;   // the fields below move with the length of the settings text
    // Example: with L = 12, fieldEnd puts the end of ChangerCapacity at 489 + 2 + 12 = 503, so it
    // occupies 501..502.
    add("ChangerCapacity", 489, T::I16, REF(changerCapacity), 0, L);
    add("MethodUncertainty1", 491, T::F32, REF(methodUncertainty[0]), 0, L);
    add("MethodUncertainty2", 495, T::F32, REF(methodUncertainty[1]), 0, L);
    add("MethodUncertainty3", 499, T::F32, REF(methodUncertainty[2]), 0, L);
    add("MethodUncertainty4", 503, T::F32, REF(methodUncertainty[3]), 0, L);
    add("MethodUncertainty5", 507, T::F32, REF(methodUncertainty[4]), 0, L);
    add("MethodUncertainty6", 511, T::F32, REF(methodUncertainty[5]), 0, L);
    add("OfferBetaAlfa", 515, T::Flag, REF(offerBetaAlfa), 0, L);
    add("OfferPo210", 517, T::Flag, REF(offerPo210), 0, L);
    add("Po210TracerActivity", 519, T::F32, REF(po210TracerActivity), 0, L);
    // HvLimitTrev sits in the moving part, unlike the other HV limits above.
    addLimit(f, "HvLimitTrev", 523, L, REF(hvTrev.min), REF(hvTrev.max));
    add("OfferAerosol", 527, T::Flag, REF(offerAerosol), 0, L);
    add("SaveSpectra", 529, T::Flag, REF(saveSpectra), 0, L);
    add("ServiceMeasureTime", 531, T::I16, REF(serviceMeasureTime), 0, L);
    add("OfferBeta7613", 533, T::Flag, REF(offerBeta7613), 0, L);
    add("OfferRadium", 535, T::Flag, REF(offerRadium), 0, L);
    add("RadiumEfficiency", 537, T::F32, REF(radiumEfficiency), 0, L);
    add("RadiumBackgroundRate", 541, T::F32, REF(radiumBackgroundRate), 0, L);
    add("RadiumBackgroundTime", 545, T::F32, REF(radiumBackgroundTime), 0, L);
    add("WindowBackColor", 549, T::I32, REF(windowBackColor), 0, L);
    // Record 6 body at 553 ends at 553 + 46 = 599. Its voltages follow at 599 and 601, so with L =
    // 0 the moving tail ends at 603.
    addRecordBody<5>(f, 553, L);
    addRecordHv<5>(f, 599, 601, L);

    // MeasureInterval does not move with L. settingsMaxLength() keeps the moving tail short of its
    // offset.
    add("MeasureInterval", MeasureIntervalOffset, T::I16, REF(measureInterval));
    return f;
}

#undef REF

} // namespace

const std::vector<ConfigField> &configFields()
{
    // Built on the first call only; a function-local static is initialised once.
    static const std::vector<ConfigField> fields = build();
    return fields;
}

namespace {

qint64 fieldSize(const ConfigField &f, qint64 settingsLength)
{
    switch (f.type) {
    // Fixed sizes by type; only Text and Raw use the stored width, and the settings text takes its
    // size from L.
    case FieldType::I16: case FieldType::Flag: case FieldType::FlagNonZero: case FieldType::SettingsLength: return 2;
    case FieldType::I32: case FieldType::F32: return 4;
    case FieldType::Text: case FieldType::Raw: return f.width;
    case FieldType::Settings: return settingsLength;
    }
    return 0;
}

// Where the field ends with a settings text of the given length.
qint64 fieldEnd(const ConfigField &f, qint64 settingsLength)
{
    // Example: HvLimitTrev.max has offset 525, size 2 and lies after the settings, so with L = 20
    // it ends at 525 + 2 + 20 = 547.
    return f.offset + fieldSize(f, settingsLength) + (f.afterSettings ? settingsLength : 0);
}

} // namespace

int settingsMaxLength()
{
    // With L = 0, the last moving field is record 6's secondaryHv at 601, so tailEnd is 603 and
    // the result is MeasureIntervalOffset − 603. A longer text would push the tail into
    // MeasureInterval.
    static const int longest = [] {
        qint64 tailEnd = 0;
        for (const ConfigField &f : configFields())
            if (f.afterSettings)
                tailEnd = std::max(tailEnd, fieldEnd(f, 0));
        return int(MeasureIntervalOffset - tailEnd);
    }();
    return longest;
}

qint64 configMaximumSize()
{
    // 32767 is the largest value the int16 length field can hold, so the result covers any L a
    // file can state.
    constexpr qint64 longestSettings = 32767;
    // Starting from ConfigMinimumSize keeps the result at least that size, whatever the fields
    // give.
    qint64 end = ConfigMinimumSize;
    for (const ConfigField &f : configFields())
        end = std::max(end, fieldEnd(f, longestSettings));
    return end;
}

} // namespace orva
