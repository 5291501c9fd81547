// Each method's small table evaluated and compared cell by cell with the texts worked out by
// fixtures/expected.py (a separate computation; run it again after changing a fixture).
#include "ConfigFile.h"
#include "Evaluations.h"
#include "Iso11929.h"
#include "QuietEvaluation.h"
#include <QFile>
#include <cmath>
#include <map>
#include "Fakes.h"
#include "MethodFixture.h"
#include "Numbers.h"
#include "PinnedSeparator.h"
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

// Each cell is lowercased, so "Inf", "INF", "NaN" and "nan" are all caught. Every cell is checked,
// header row 0 included, unlike the cell comparison that starts at row 1.
void expectNoBrokenNumbers(const SampleTable &t)
{
    for (int r = 0; r < t.rowCount(); ++r)
        for (int c = 0; c < t.columnCount(); ++c) {
            const QString s = t.text(r, c).toLower();
            EXPECT_FALSE(s.contains(QLatin1String("inf")) || s.contains(QLatin1String("nan")))
                << "row " << r << " col " << c << ": " << s.toStdString();
        }
}

// Parameterised by fixture name. Each name is read from METHOD_FIXTURES as NAME.txt and
// NAME.expected, and for the ISO 11929 test also as NAME.iso.
class FixtureTables : public ::testing::TestWithParam<const char *> {};

TEST_P(FixtureTables, EvaluatesToTheWorkedOutCells)
{
    PinnedSeparator comma;
    TestContext tc;
    tc.ctx.state.cfg.changerCapacity = 16;   // writing the configuration asks for it otherwise
    MethodFixture fx;
    QString error;
    ASSERT_TRUE(loadMethodFixture(QString::fromLatin1(GetParam()), tc.ctx.state.cfg, fx, &error)) << error.toStdString();
    // loadMethodFixture still returns true when a cfg line names an unknown setting; it only fills
    // error. This second check is what catches a misspelt cfg key.
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Loading succeeds without NAME.expected, and a file with no three-field tab-separated lines
    // leaves the map empty as well. An empty map is therefore refused here rather than passing
    // every cell as unchanged.
    ASSERT_FALSE(fx.expected.empty()) << "run fixtures/expected.py";
    // Kept as the reference for every cell that has no expected entry: such a cell must read the
    // same after the evaluation as it did before.
    SampleTable before = fx.table;

    EvaluateFn fn = evaluationFor(fx.method);
    ASSERT_TRUE(fn);
    if (fx.method == MethodRadium)   // measured background and efficiency are offered for AUTOMAT.CFG
        tc.dialogs->standing.push_back({QStringLiteral("Přejete si novou hodnotu zapsat do CFG"), MsgResult::Yes, {}});
    EXPECT_TRUE(fn(fx.table, tc.ctx, EvaluationRequest{}));

    // Row 0 is left out here. Every other cell must equal its worked-out text when NAME.expected
    // names it, and its pre-evaluation text otherwise.
    for (int r = 1; r < fx.table.rowCount(); ++r)
        for (int c = 0; c < fx.table.columnCount(); ++c) {
            auto it = fx.expected.find({r, c});
            const QString want = it != fx.expected.end() ? it->second : before.text(r, c);
            EXPECT_EQ(fx.table.text(r, c).toStdString(), want.toStdString()) << GetParam() << " row " << r << " col " << c;
        }
    expectNoBrokenNumbers(fx.table);
    // Dialogs may be shown during the evaluation, but none may carry the error icon.
    for (const auto &s : tc.dialogs->shown)
        EXPECT_NE(s.icon, MsgIcon::Error) << s.text.toStdString();
}

// NAME.iso: "row y u ystar yhash best ubest lower upper" for every row the method evaluates as a
// sample, worked out by fixtures/expected.py from the counts, background and K the method takes.
std::map<int, QStringList> expectedIsoLines(const QString &fixture)
{
    std::map<int, QStringList> lines;
    QFile f(QStringLiteral(METHOD_FIXTURES "/%1.iso").arg(fixture));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << fixture.toStdString();
    // Empty lines are skipped. The first space-separated field is the row and the other eight stay
    // in header order. A repeated row keeps its last line. If the file does not open, the EXPECT
    // fails and the map comes back empty, so the size check below fails too.
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        QStringList v = line.split(u' ');
        lines[v.takeFirst().toInt()] = v;
    }
    return lines;
}

TEST_P(FixtureTables, Iso11929LimitsOnTheMethodsOwnBasis)
{
    TestContext tc;
    MethodFixture fx;
    ASSERT_TRUE(loadMethodFixture(QString::fromLatin1(GetParam()), tc.ctx.state.cfg, fx));
    const SampleTable before = fx.table;
    const AutomatConfig cfgBefore = tc.ctx.state.cfg;
    // Evaluates quietly and collects per-row SampleBasis records. The two checks below require
    // that neither the table nor the configuration changes.
    const EvaluationRecord record = evaluateQuietly(evaluationFor(fx.method), fx.table, tc.ctx.state.cfg);
    for (int r = 0; r < before.rowCount(); ++r)
        for (int c = 0; c < before.columnCount(); ++c)
            ASSERT_EQ(fx.table.text(r, c), before.text(r, c)) << "a quiet evaluation works on a copy";
    // Compared through serializeConfig, so any change to a field that is written to the
    // configuration file shows up as a difference.
    EXPECT_EQ(serializeConfig({}, tc.ctx.state.cfg), serializeConfig({}, cfgBefore));

    const std::map<int, QStringList> want = expectedIsoLines(QString::fromLatin1(GetParam()));
    // The record must hold exactly the rows listed in NAME.iso, with no extra sample rows.
    ASSERT_EQ(record.samples.size(), want.size());
    for (const auto &[row, values] : want) {
        ASSERT_TRUE(record.samples.count(row)) << "row " << row;
        // The limits are recomputed from the stored basis of the row, so this checks both what the
        // method stores and how characteristicLimits treats it.
        const auto l = iso11929::characteristicLimits(iso11929::inputsOf(record.samples.at(row)));
        ASSERT_TRUE(l) << "row " << row;
        // Same order as the .iso columns: y, u, y*, y#, best, its uncertainty, lower, upper. A
        // missing detection limit becomes NaN.
        const double got[] = {l->y, l->u, l->decisionThreshold, l->detectionLimit.value_or(NAN), l->best,
                              l->bestUncertainty, l->lower, l->upper};
        for (int i = 0; i < 8; ++i) {
            const double w = values[i].toDouble();
            // The tolerance is relative, 1e-8 of the expected value, so an expected value of
            // exactly 0 demands exact equality.
            EXPECT_NEAR(got[i], w, 1e-8 * std::fabs(w)) << GetParam() << " row " << row << " value " << i;
        }
        // The method's own results come along, as stored.
        const SampleBasis &b = record.samples.at(row);
        EXPECT_GT(b.nda, 0);
        // Matches the structure QuantileAssignment checks, where the NDA cell is 2·NVA plus a term
        // in the other quantile squared.
        EXPECT_GE(b.nda, 2 * b.nva);
    }
}

// Every name listed here needs NAME.txt, NAME.expected and NAME.iso, since both parameterised
// tests run on each.
INSTANTIATE_TEST_SUITE_P(Methods, FixtureTables,
                         ::testing::Values("alpha4", "radium", "alpha5", "beta7612", "trev", "pb210", "betaalfa",
                                           "po210", "aerosol", "beta7613", "iso1a", "iso3a", "betaalfa-standards",
                                           "pb210-standards", "aerosol-standards"));

double cellNumber(const SampleTable &t, int r, int c)
{
    return TextToNumber(t.text(r, c));
}

// Which quantile enters NVA and which (squared) NDA, for every method: evaluated once with both
// quantiles 1 and once with QuantileAlpha 2 and QuantileBeta 3.
struct QuantileCase {
    const char *fixture;
    // Row of the table, and the columns holding NVA and NDA after the evaluation.
    int row, nvaColumn, ndaColumn;
    // True when NVA scales with QuantileAlpha and the NDA term with QuantileBeta, false for the
    // reverse.
    bool nvaTakesAlpha;
};

TEST(QuantileAssignment, EachMethodUsesItsQuantileForNvaAndTheOtherForNda)
{
    // betaalfa appears twice, rows 3 and 7, with opposite assignments, so both blocks of that one
    // table are covered.
    const QuantileCase cases[] = {
        {"alpha4", 3, 13, 14, true},  {"po210", 2, 12, 13, true},   {"alpha5", 5, 12, 13, false},
        {"trev", 2, 10, 11, false},   {"aerosol", 2, 12, 13, false}, {"beta7612", 2, 12, 13, true},
        {"pb210", 2, 12, 13, true},   {"betaalfa", 3, 12, 13, false}, {"betaalfa", 7, 12, 13, true},
        {"beta7613", 2, 12, 13, true}, {"radium", 3, 12, 13, false},
    };
    for (const QuantileCase &qc : cases) {
        // Each run builds a fresh context and reloads the fixture, so the two evaluations share no
        // table or configuration state.
        auto run = [&](float qa, float qb, double &nva, double &ndaTerm) {
            TestContext tc;
            MethodFixture fx;
            ASSERT_TRUE(loadMethodFixture(QString::fromLatin1(qc.fixture), tc.ctx.state.cfg, fx));
            tc.ctx.state.cfg.quantileAlpha = qa;
            tc.ctx.state.cfg.quantileBeta = qb;
            tc.ctx.state.cfg.changerCapacity = 16;
            if (fx.method == MethodRadium)
                tc.dialogs->standing.push_back({QStringLiteral("Přejete si novou hodnotu zapsat do CFG"), MsgResult::No, {}});
            evaluationFor(fx.method)(fx.table, tc.ctx, EvaluationRequest{});
            nva = cellNumber(fx.table, qc.row, qc.nvaColumn);
            // Subtracting 2·NVA leaves the part of NDA that goes with the square of the other
            // quantile.
            ndaTerm = cellNumber(fx.table, qc.row, qc.ndaColumn) - 2 * nva;
        };
        double nva1 = 0, nda1 = 0, nva2 = 0, nda2 = 0;
        run(1, 1, nva1, nda1);
        run(2, 3, nva2, nda2);
        // Guards the ratio below against a zero or unparsed NVA.
        ASSERT_GT(nva1, 0) << qc.fixture;
        // Worked example with nvaTakesAlpha set: quantiles (2, 3) against (1, 1) should double NVA
        // and multiply the NDA term by 3² = 9. Otherwise NVA triples and the term grows 2² = 4
        // times. The tolerances are 1% and 3%.
        const double qV = qc.nvaTakesAlpha ? 2 : 3, qD = qc.nvaTakesAlpha ? 3 : 2;
        EXPECT_NEAR(nva2 / nva1, qV, 0.01 * qV) << qc.fixture << " row " << qc.row;
        EXPECT_NEAR(nda2 / nda1, qD * qD, 0.03 * qD * qD) << qc.fixture << " row " << qc.row;
    }
}

TEST(Evaluations, GeneralWindowsHaveNone)
{
    EXPECT_FALSE(evaluationFor(MethodGeneralAlpha));
    EXPECT_FALSE(evaluationFor(MethodGeneralBeta));
    EXPECT_FALSE(evaluationFor(MethodAlphaEk));
    // Each listed id must have an evaluation function; ids 4 and 11 are not checked here.
    for (int id : {1, 2, 3, 5, 6, 7, 8, 9, 10, 12})
        EXPECT_TRUE(evaluationFor(id)) << id;
}

} // namespace

namespace {

// The rows that show a limit with ReportPerStandard set show their number when it is clear.
TEST(ReportPerStandard, ClearShowsTheNumberWhereSetShowsTheLimit)
{
    const struct {
        const char *fixture;
        int row, column;
    } cases[] = {{"po210", 4, 11}, {"alpha5", 6, 11}, {"beta7612", 5, 11}, {"pb210", 5, 11},
                 {"aerosol", 5, 11}, {"beta7613", 4, 11}};
    // Each fixture is evaluated twice from a fresh context, once with the flag clear and once set.
    // The same cell must hold a '<' limit in the first case and an exponent-form number without
    // '<' in the second.
    for (const auto &c : cases) {
        for (bool flag : {false, true}) {
            TestContext tc;
            MethodFixture fx;
            ASSERT_TRUE(loadMethodFixture(QString::fromLatin1(c.fixture), tc.ctx.state.cfg, fx));
            tc.ctx.state.cfg.reportPerStandard = flag;
            evaluationFor(fx.method)(fx.table, tc.ctx, EvaluationRequest{});
            const QString a = fx.table.text(c.row, c.column);
            if (!flag)
                EXPECT_TRUE(a.startsWith(u'<')) << c.fixture << ": " << a.toStdString();
            else
                EXPECT_TRUE(a.contains(u'E') && !a.contains(u'<')) << c.fixture << ": " << a.toStdString();
        }
    }
}

} // namespace
