// Evaluation time of the largest tables (never run as a test): 32,767 planchet rows of every
// method that takes an efficiency from standard rows, a standard every tenth row, evaluated as
// "Analýza dat" does. The time must grow linearly with the rows: 32,767 rows well under a second.
// bench_evaluation [--rows 32767] [--every 10]
#include "Evaluations.h"
#include "Fakes.h"
#include "SampleTable.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace orva;
using namespace orva::test;

namespace {

struct MethodCase {
    int method;
    const char *standard;
    int countColumn;
};

SampleTable bigTable(const MethodCase &m, int rows, int every)
{
    SampleTable t;
    t.resize(rows + 1, 21);
    for (int r = 1; r <= rows; ++r) {
        const bool standard = r % every == 2;
        t.setText(r, 0, QString::number(r));
        t.setText(r, 1, r % every == 1 ? QStringLiteral("POZ") : standard ? QString::fromLatin1(m.standard) : QStringLiteral("VZO"));
        t.setText(r, 4, QStringLiteral("1000"));
        t.setText(r, 5, QStringLiteral("1"));
        t.setText(r, 6, QStringLiteral("0,5"));
        t.setText(r, 7, QStringLiteral("2"));
        t.setText(r, 8, QStringLiteral("2,5"));
        t.setText(r, 11, QStringLiteral("50"));
        t.setText(r, m.countColumn, QString::number(standard ? 20000 + r % 97 : 300 + r % 89));
    }
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int rows = 32767, every = 10;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--rows"))
            rows = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--every"))
            every = std::max(3, args[i + 1].toInt());
    }
    const MethodCase cases[] = {{MethodAlpha5, "URA", 10}, {MethodBeta7612, "KCL", 10}, {MethodPb210, "PBB", 10},
                                {MethodBetaAlfa, "KCL", 10}, {MethodAerosol, "UCA", 10}};
    std::printf("%d rows, a standard every %d rows\n", rows, every);
    for (const MethodCase &m : cases) {
        TestContext tc;
        AutomatConfig &cfg = tc.ctx.state.cfg;
        cfg.changerCapacity = 16;
        cfg.quantileAlpha = cfg.quantileBeta = 1.645f;
        cfg.chemicalYield = 1;
        cfg.p5Efficiency = cfg.betaEfficiency = cfg.pb210Efficiency = 0.3f;
        cfg.p5UraniumMass = cfg.p5UraniumActivity = cfg.kclMass = cfg.kclActivity = 1;
        cfg.waitForOperator = cfg.waitForOperatorAlpha = 0;   // notices, not questions
        SampleTable t = bigTable(m, m.method == MethodBetaAlfa ? 2 * (rows / 2) + 1 : rows, every);
        QElapsedTimer timer;
        timer.start();
        evaluationFor(m.method)(t, tc.ctx, EvaluationRequest{});
        std::printf("method %2d (%s): %7.3f s\n", m.method, m.standard, timer.nsecsElapsed() / 1e9);
    }
    return 0;
}
