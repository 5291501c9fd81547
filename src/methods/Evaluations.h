#pragma once
// The evaluation of each method: reads the inputs and counts of a method window's table and the
// constants of ctx.state.cfg, writes A, NVA, NDA and the uncertainty into the table, and asks and
// tells the operator through ctx.dialogs.
//
// Every function returns false only when the operator answered No to an efficiency check: the
// series is then abandoned (menus unlocked through ctx.services.applyMenuState(1), RunState idle)
// and the caller stops the run. Messages that end an evaluation early return true.
//
// EvaluationRequest::fromRun is the per-row evaluation of the series run (dr_vyh = 1): the methods
// that measure an efficiency on a standard planchet (ČSN 7611 §5 after URA, ČSN 75 7612 after KCL,
// Pb-210 after PBB, BETA-ALFA after KCL or URA, aerosols after UCA) stop after the first standard
// row. The other methods ignore such a request.
#include "MethodDescription.h"
#include <QDateTime>

namespace orva {

bool evaluateAlpha4(SampleTable &table, AppContext &ctx, const EvaluationRequest &req);     // 1
bool evaluateRadium(SampleTable &table, AppContext &ctx, const EvaluationRequest &req);     // 2
bool evaluateAlpha5(SampleTable &table, AppContext &ctx, const EvaluationRequest &req);     // 3
bool evaluateBeta7612(SampleTable &table, AppContext &ctx, const EvaluationRequest &req);   // 5
bool evaluateTrev(SampleTable &table, AppContext &ctx, const EvaluationRequest &req);       // 6
bool evaluatePb210(SampleTable &table, AppContext &ctx, const EvaluationRequest &req);      // 7
bool evaluateBetaAlfa(SampleTable &table, AppContext &ctx, const EvaluationRequest &req);   // 8
bool evaluatePo210(SampleTable &table, AppContext &ctx, const EvaluationRequest &req);      // 9
bool evaluateAerosol(SampleTable &table, AppContext &ctx, const EvaluationRequest &req);    // 10
bool evaluateBeta7613(SampleTable &table, AppContext &ctx, const EvaluationRequest &req);   // 12

// BETA-ALFA's two halves (Vyhodnoceni_8B over the beta block, Vyhodnoceni_8A over the alpha
// block); evaluateBetaAlfa runs 8B then 8A, or the one the measured row's standard belongs to.
bool evaluateBetaAlfaBeta(SampleTable &table, AppContext &ctx, bool untilFirstStandard,
                          const EvaluationRequest &req = {});
bool evaluateBetaAlfaAlpha(SampleTable &table, AppContext &ctx, bool untilFirstStandard,
                           const EvaluationRequest &req = {});

// Radium's ingrowth factor Kt for the delay between precipitation and the start of counting:
// whole hour boundaries crossed (a calendar difference in hours); a result not above 0 gives 1.
int hourBoundaries(const QDateTime &from, const QDateTime &to);
double radiumIngrowthFactor(const QDateTime &precipitated, const QDateTime &started);

// True for radium's questions whether a measured value goes into AUTOMAT.CFG (the headless
// evaluation answers them by its own rule).
bool isConfigWriteBackQuestion(const QString &text);

// The evaluation of a method window; empty for the general ALFA and BETA windows (13, 14),
// which evaluate nothing, and for unknown numbers.
EvaluateFn evaluationFor(int methodId);

} // namespace orva
