#pragma once
// What distinguishes the methods that share the evaluation formulas. Each method's unit defines
// its traits beside the rest of its record; the evaluation units read them by name.

namespace orva::eval {

enum class Quantile { Alpha, Beta };

// How the "A" cell is written when the result lies below a limit.
enum class BelowLimitRule {
    NdaAsLimit,   // "< " and NDA ("0.00E+00") when ReportPerStandard is set and NDA > A
    NvaText,      // the text "< NVA" when ReportPerStandard is set and NVA > A
    Never,        // always the number
    RadiumNda     // the text " < NDA " whenever NDA > A, whatever ReportPerStandard says
};

struct MethodTraits {
    const char *name;
    Quantile nvaQuantile;          // enters NVA; the other one enters NDA (squared)
    bool negativeActivityToZero;
    bool yieldInActivity;          // ChemicalYield enters K (A, NVA, NDA)
    bool yieldInUncertainty;       // ChemicalYield enters the counting term of U
    BelowLimitRule belowLimit;
    const char *uncertaintyPattern;
    bool absoluteUncertainty;      // the cell shows |U|
    int uncertaintyEntry;          // 1..6 into MethodUncertainty
    bool alphaFlag;                // efficiency check asks under WaitForOperatorAlpha (else WaitForOperator)
};

namespace traits {
extern const MethodTraits Alpha4;      // ČSN 75 7611 §4, standard addition
extern const MethodTraits Alpha5;      // ČSN 75 7611 §5
extern const MethodTraits Trev;
extern const MethodTraits Po210;
extern const MethodTraits Aerosol;
extern const MethodTraits Beta7612;
extern const MethodTraits Pb210;
extern const MethodTraits BetaAlfaBeta;
extern const MethodTraits BetaAlfaAlpha;
extern const MethodTraits Beta7613;
extern const MethodTraits Radium;
} // namespace traits

} // namespace orva::eval
