// Target detection limits: the counting time that meets one, against rows worked by hand and the
// fixture tables worked out by fixtures/plan.py (closed form, a separate computation: run it again
// after changing a fixture); the targets of each method from its record and from ORVA-CZ.INI; the
// ISO 11929 view's target columns; the LIMS records beside the fixtures' ISO 11929 values.
#include "DetectionTargets.h"
#include "Iso11929Plan.h"
#include "Iso11929Report.h"
#include "LimsExport.h"
#include "MethodCodes.h"
#include "MethodFixture.h"
#include "MethodRegistry.h"
#include "PinnedSeparator.h"
#include "Settings.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>
#include <map>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

QStringList fixtureLines(const QString &name)
{
    QFile f(QStringLiteral(METHOD_FIXTURES "/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    // Skips empty lines. A file that does not open gives a failed EXPECT and an empty list, which
    // the callers' size checks then catch.
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

TEST(CountingTimePlan, RowsWorkedByHand)
{
    // name N T Nb Tb K urel ka kb target expected
    const QStringList rows = fixtureLines(QStringLiteral("plan-rows.txt"));
    // At least nine rows, so a missing or truncated plan-rows.txt fails here instead of passing
    // with no rows.
    ASSERT_GE(rows.size(), 9) << "run fixtures/plan.py";
    for (const QString &line : rows) {
        const QStringList v = line.split(u' ');
        ASSERT_EQ(v.size(), 11) << line.toStdString();
        SCOPED_TRACE(v[0].toStdString());
        iso11929::Inputs in;
        in.grossCounts = v[1].toDouble();
        in.grossTime = v[2].toDouble();
        in.backgroundCounts = v[3].toDouble();
        in.backgroundTime = v[4].toDouble();
        in.factor = v[5].toDouble();
        in.relativeUncertainty = v[6].toDouble();
        in.kAlpha = v[7].toDouble();
        in.kBeta = v[8].toDouble();
        // Column 9 is the target y#. Column 10 is either the least whole number of seconds or
        // "none".
        const iso11929::TimePlan plan = iso11929::leastCountingTime(in, v[9].toDouble());
        if (v[10] == QLatin1String("none")) {
            EXPECT_FALSE(plan.reachable);
            continue;
        }
        ASSERT_TRUE(plan.reachable);
        EXPECT_EQ(plan.seconds, v[10].toLongLong());
        // The least: one second less misses the target.
        if (plan.seconds > 1) {
            iso11929::Inputs shorter = in;
            shorter.grossTime = double(plan.seconds - 1);
            EXPECT_GT(*iso11929::characteristicLimits(shorter)->detectionLimit, v[9].toDouble());
        }
    }
}

TEST(CountingTimePlan, TheLimitOfEndlessCountingIsTheBoundOfReach)
{
    // 16 counts in 4096 s of background, w = 1024, k = 2, no method uncertainty: y#∞ = 4 exactly.
    iso11929::Inputs in;
    in.grossTime = 1000;
    in.backgroundCounts = 16;
    in.backgroundTime = 4096;
    in.factor = 1.0 / 1024;
    in.kAlpha = in.kBeta = 2;
    // Worked: as t_g grows, ũ(0)² tends to w²·r0/t_b = 1024²·(16/4096)/4096 = 1, so y* tends to 2.
    // The closed form of DetectionLimitCases then becomes y#² − 4y# = 0, giving y# = 4. All the
    // numbers are powers of two, which is why an exact EQ is used.
    EXPECT_EQ(iso11929::detectionLimitFloor(in), 4.0);
    for (double t : {1e3, 1e6, 1e9, 1e12}) {
        in.grossTime = t;
        // Every finite counting time stays strictly above the floor, so a target at or below 4 is
        // never reachable.
        EXPECT_GT(*iso11929::characteristicLimits(in)->detectionLimit, 4.0) << t;
    }
    in.relativeUncertainty = 0.5;   // k_{1−β} · u_rel = 1: no detection limit at all
    EXPECT_TRUE(std::isinf(iso11929::detectionLimitFloor(in)));
    EXPECT_FALSE(iso11929::leastCountingTime(in, 1e9).reachable);
}

class FixturePlans : public ::testing::TestWithParam<const char *> {};

TEST_P(FixturePlans, EverySampleRowGetsItsWorkedTime)
{
    const QStringList lines = fixtureLines(QString::fromLatin1(GetParam()) + QStringLiteral(".plan"));
    ASSERT_FALSE(lines.isEmpty()) << "run fixtures/plan.py";
    // The first line is "target X". Each further line is "row seconds" or "row none", in the order
    // of planning.rows.
    ASSERT_TRUE(lines[0].startsWith(QLatin1String("target ")));
    const double target = lines[0].mid(7).toDouble();
    AutomatConfig cfg;
    MethodFixture fx;
    ASSERT_TRUE(loadMethodFixture(QString::fromLatin1(GetParam()), cfg, fx));
    DetectionTargets targets(fx.method);
    // Every target kind of the method gets the file's value, including both kinds of betaalfa.
    targets.setAll(target);
    const TimePlanning planning = planCountingTimes(*methodDescription(fx.method), fx.table, cfg, targets);
    EXPECT_TRUE(planning.warnings.isEmpty());
    ASSERT_EQ(planning.rows.size(), size_t(lines.size() - 1));
    for (size_t i = 0; i < planning.rows.size(); ++i) {
        const QStringList want = lines[int(i) + 1].split(u' ');
        const RowPlan &p = planning.rows[i];
        SCOPED_TRACE(p.row);
        EXPECT_EQ(p.row, want[0].toInt());
        EXPECT_EQ(p.plan.reachable ? QString::number(p.plan.seconds) : QStringLiteral("none"), want[1]);
        if (p.plan.reachable) {
            // Per-cycle time is the planned seconds divided by the cycles, rounded up. For
            // example, 3811 s in 3 cycles gives (3811 + 2) / 3 = 1271.
            EXPECT_EQ(p.cycleTime, (p.plan.seconds + p.cycles - 1) / p.cycles);
            EXPECT_EQ(p.fits, p.cycleTime <= planning.longestCycleTime);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, FixturePlans,
                         ::testing::Values("beta7612", "alpha5", "betaalfa", "trev", "radium", "aerosol", "pb210",
                                           "po210", "beta7613"));

TEST(CountingTimePlan, ARowOfSeveralCyclesGetsItsTimePerCycleWithinTheWindowsLongestTime)
{
    AutomatConfig cfg;
    MethodFixture fx;
    ASSERT_TRUE(loadMethodFixture(QStringLiteral("pb210"), cfg, fx));
    DetectionTargets targets(fx.method);
    targets.setAll(0.2);
    // Column 5 holds the cycle count and column 4 the time of one cycle. The row's current time is
    // their product.
    fx.table.setText(2, 5, QStringLiteral("3"));   // row 2 counts in three cycles
    const double oneCycle = fx.table.text(2, 4).toDouble();
    const TimePlanning planning = planCountingTimes(*methodDescription(fx.method), fx.table, cfg, targets);
    ASSERT_FALSE(planning.rows.empty());
    const RowPlan &p = planning.rows.front();
    EXPECT_EQ(p.row, 2);
    EXPECT_EQ(p.cycles, 3);
    EXPECT_EQ(p.currentTime, 3 * oneCycle);
    ASSERT_TRUE(p.plan.reachable);
    EXPECT_EQ(p.cycleTime, (p.plan.seconds + 2) / 3);
    EXPECT_EQ(planning.longestCycleTime, 32767);
    EXPECT_EQ(p.fits, p.cycleTime <= 32767);

    EXPECT_EQ(longestCycleTime(MethodBeta7612), 32767);
    EXPECT_EQ(longestCycleTime(MethodAlpha4), 99999) << "a 32-bit time, held to the time column's cap";
}

TEST(CountingTimePlan, NoPlanWhileTheBackgroundIsNotCounted)
{
    PinnedSeparator comma;
    AutomatConfig cfg;
    MethodFixture fx;
    ASSERT_TRUE(loadMethodFixture(QStringLiteral("beta7612"), cfg, fx));
    // Without a background count, no row is planned. All three sample rows land in
    // withoutBackground, and the report puts a text in place of a time.
    fx.table.setText(1, 10, QString());   // the POZ row before its count
    DetectionTargets targets(fx.method);
    targets.setAll(0.8);
    const MethodDescription &d = *methodDescription(fx.method);
    TimePlanning planning = planCountingTimes(d, fx.table, cfg, targets);
    EXPECT_TRUE(planning.rows.empty()) << "zero background would be a plan made up";
    EXPECT_EQ(planning.withoutBackground, (QList<int>{2, 4, 5}));
    ASSERT_EQ(planning.warnings.size(), 3);
    EXPECT_TRUE(planning.warnings[0].contains(QStringLiteral("background rows 1 hold no counts")));
    const Iso11929Report report = iso11929Report(d, fx.table, cfg, targets);
    EXPECT_EQ(report.table.text(1, isoreport::PlannedTime), QStringLiteral("pozadí neměřeno"));

    // A background that counted nothing is a background: planned.
    fx.table.setText(1, 10, QStringLiteral("0"));
    planning = planCountingTimes(d, fx.table, cfg, targets);
    EXPECT_EQ(planning.rows.size(), 3u);
    EXPECT_TRUE(planning.withoutBackground.isEmpty());
}

TEST(DetectionTargets, DefaultsComeFromTheMethodRecords)
{
    const struct {
        int method;
        const char *key;
        double target;   // 0: none
        bool alpha;
    } expected[] = {
        {MethodAlpha4, "DEP", 0.04, true},      {MethodRadium, "ORR", 0.04, true},
        {MethodAlpha5, "CSN", 0.04, true},      {MethodBeta7612, "BET", 0.4, false},
        {MethodTrev, "TRV", 0, true},           {MethodPb210, "PBB", 0.4, false},
        {MethodBetaAlfa, "ABM_BETA", 0.4, false}, {MethodBetaAlfa, "ABM_ALFA", 0.04, true},
        {MethodPo210, "POL", 0.04, true},       {MethodAerosol, "AER", 0, true},
        {MethodBeta7613, "BER", 0.4, false},
    };
    // Counts the kinds listed per method. The loop below then checks that no method has kinds
    // beyond those listed, and betaalfa must have exactly two.
    std::map<int, int> kindsSeen;
    for (const auto &e : expected) {
        SCOPED_TRACE(e.key);
        const DetectionTargets targets(e.method);
        const TargetKind *kind = nullptr;
        for (const TargetKind &k : targets.kinds())
            if (k.key == QLatin1String(e.key))
                kind = &k;
        ASSERT_TRUE(kind);
        ++kindsSeen[e.method];
        EXPECT_EQ(kind->alpha, e.alpha);
        if (e.target > 0)
            EXPECT_EQ(targets.value(*kind), e.target);
        else
            EXPECT_FALSE(targets.value(*kind).has_value()) << "Bq/m3: no drinking-water target";
    }
    for (const auto &[method, n] : kindsSeen)
        EXPECT_EQ(targetKinds(method).size(), size_t(n)) << method;
    EXPECT_TRUE(targetKinds(MethodGeneralAlpha).empty());
    EXPECT_TRUE(targetKinds(MethodGeneralBeta).empty());
}

TEST(DetectionTargets, TheIniFileOverridesByKeyAndKeepsItsTexts)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("ORVA-CZ.INI");
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // BET is a plain number. ABM_ALFA uses a decimal comma. ABM_BETA=none removes the target.
        // CSN (not a number) and DEP (negative) keep their defaults and each add one problem.
        f.write("[targets]\nBET=0.2\nABM_ALFA=0,05\nABM_BETA=none\nCSN=abc\nDEP=-1\n");
    }
    Settings s;
    ASSERT_TRUE(s.load(ini).isEmpty());
    auto value = [&](int method, const char *key) {
        const DetectionTargets t(method, s);
        for (const TargetKind &k : t.kinds())
            if (k.key == QLatin1String(key))
                return t.value(k);
        // The -999 sentinel for a key the method does not have can never equal any expected value,
        // so a missing kind fails the comparison.
        return std::optional<double>(-999);
    };
    EXPECT_EQ(value(MethodBeta7612, "BET"), 0.2);
    EXPECT_EQ(value(MethodBetaAlfa, "ABM_ALFA"), 0.05) << "a decimal comma, unquoted";
    EXPECT_FALSE(value(MethodBetaAlfa, "ABM_BETA").has_value());
    EXPECT_EQ(value(MethodAlpha5, "CSN"), 0.04) << "no number: the default stays";
    EXPECT_EQ(value(MethodAlpha4, "DEP"), 0.04);
    EXPECT_EQ(DetectionTargets(MethodAlpha5, s).problems().size(), 1);
    EXPECT_EQ(DetectionTargets(MethodAlpha4, s).problems().size(), 1);

    // Saved through targetText and reloaded. The new BER entry is added while the existing BET
    // text stays as it was.
    s.setTarget(QStringLiteral("BER"), targetText(0.3));
    ASSERT_TRUE(s.save().isEmpty());
    Settings again;
    ASSERT_TRUE(again.load(ini).isEmpty());
    EXPECT_EQ(again.targets().value(QStringLiteral("BER")), QStringLiteral("0.3"));
    EXPECT_EQ(again.targets().value(QStringLiteral("BET")), QStringLiteral("0.2"));
}

TEST(Iso11929Report, EverySampleRowShowsItsTargetTheMarkAndTheTimeThatMeetsIt)
{
    PinnedSeparator comma;
    AutomatConfig cfg;
    MethodFixture fx;
    ASSERT_TRUE(loadMethodFixture(QStringLiteral("beta7612"), cfg, fx));
    DetectionTargets targets(fx.method);
    targets.setAll(0.8);   // rows 2, 4, 5: y# 3.0, 0.23 and 1.16 Bq/l (fixtures/beta7612.iso)
    const Iso11929Report report = iso11929Report(*methodDescription(fx.method), fx.table, cfg, targets);
    const SampleTable &t = report.table;
    // Header plus three rows, one for each of the sample rows 2, 4 and 5.
    ASSERT_EQ(t.rowCount(), 4);
    EXPECT_EQ(t.text(0, isoreport::Target), QStringLiteral("cíl y#"));
    EXPECT_EQ(t.text(0, isoreport::TargetMet), QStringLiteral("cíl splněn"));
    EXPECT_EQ(t.text(0, isoreport::PlannedTime), QStringLiteral("čas pro cíl [s]"));
    const QStringList plan = fixtureLines(QStringLiteral("beta7612.plan"));   // 2 none, 4 79, 5 3811
    const struct {
        const char *met, *time;
    } want[] = {{"NE", "nedosažitelný"}, {"ano", "79"}, {"NE", "3811"}};
    for (int r = 1; r <= 3; ++r) {
        SCOPED_TRACE(r);
        // 0.8 written with three decimals in exponent form and a decimal comma.
        EXPECT_EQ(t.text(r, isoreport::Target), QStringLiteral("8,000E-01"));
        EXPECT_EQ(t.text(r, isoreport::TargetMet), QString::fromUtf8(want[r - 1].met));
        EXPECT_EQ(t.text(r, isoreport::PlannedTime), QString::fromUtf8(want[r - 1].time));
        // Cross-checks the report's time against beta7612.plan. The unreachable row is exempt
        // because the report shows a word there rather than "none".
        EXPECT_TRUE(plan[r].endsWith(QString::fromUtf8(want[r - 1].time)) || want[r - 1].time[0] == 'n');
    }
    // Report rows, not table rows: 1 and 3 stand for sample rows 2 and 5.
    EXPECT_EQ(report.missed, (QList<int>{1, 3}));

    // The aerosol method has no target: the columns stay empty.
    MethodFixture aer;
    ASSERT_TRUE(loadMethodFixture(QStringLiteral("aerosol"), cfg, aer));
    // The default targets of the aerosol method hold no value, so the three target columns stay
    // empty and nothing counts as missed.
    const Iso11929Report none = iso11929Report(*methodDescription(aer.method), aer.table, cfg, DetectionTargets(aer.method));
    ASSERT_GT(none.table.rowCount(), 1);
    EXPECT_EQ(none.table.text(1, isoreport::TargetMet), QString());
    EXPECT_TRUE(none.missed.isEmpty());
}

// NAME.iso of expected.py: "row y u ystar yhash best ubest lower upper".
std::map<int, QStringList> isoValues(const QString &fixture)
{
    // Same reading as expectedIsoLines: the row, then eight values in header order.
    std::map<int, QStringList> out;
    for (const QString &line : fixtureLines(fixture + QStringLiteral(".iso"))) {
        QStringList v = line.split(u' ');
        out[v.takeFirst().toInt()] = v;
    }
    return out;
}

TEST(LimsExport, CsvAndJsonCarryTheFixturesIsoValuesInFullPrecision)
{
    AutomatConfig cfg;
    MethodFixture fx;
    ASSERT_TRUE(loadMethodFixture(QStringLiteral("betaalfa"), cfg, fx));
    fx.table.setText(3, 0, QStringLiteral("3 alfa"));
    // Puts a comma and double quotes into the description so that the CSV quoting is exercised.
    fx.table.setText(3, 3, QStringLiteral("Studna \"U lípy\", vrt 2"));   // a comma and quotes in a description
    const LimsExport lims = limsRecords(*methodDescription(fx.method), fx.table, cfg, DetectionTargets(fx.method));
    const std::map<int, QStringList> iso = isoValues(QStringLiteral("betaalfa"));
    ASSERT_EQ(lims.records.size(), iso.size());

    // CSV: the header, then one line per record, CR LF; the description quoted with its quotes doubled.
    const QList<QByteArray> csv = limsCsv(lims.records).split('\n');
    // Header, one piece per record, and the empty piece after the final newline.
    ASSERT_EQ(csv.size(), int(iso.size()) + 2);
    EXPECT_EQ(csv[0], "planchet,sample,code,description,method,unit,y,u_y,k,y_star,y_hash,y_best,u_best,lower,upper,"
                      "alpha,beta,gamma,detected,target,target_met,count_time_s\r");
    // The description is quoted with its inner quotes doubled, and the method 8 and unit Bq/l
    // follow it.
    EXPECT_TRUE(csv[1].startsWith("3 alfa,,VZO,\"Studna \"\"U lípy\"\", vrt 2\",8,Bq/l,")) << csv[1].constData();
    EXPECT_TRUE(csv.last().isEmpty());

    // JSON: an array of the same records; numbers read back to the values worked out apart.
    const QJsonArray json = QJsonDocument::fromJson(limsJson(lims.records)).array();
    ASSERT_EQ(json.size(), int(iso.size()));
    int i = 0;
    for (const auto &[row, values] : iso) {
        SCOPED_TRACE(row);
        const QJsonObject o = json[i].toObject();
        // The same 22 fields as the CSV header.
        EXPECT_EQ(o.keys().size(), 22);
        const char *names[] = {"y", "u_y", "y_star", "y_hash", "y_best", "u_best", "lower", "upper"};
        for (int k = 0; k < 8; ++k) {
            const double want = values[k].toDouble();
            EXPECT_NEAR(o.value(QLatin1String(names[k])).toDouble(), want, 1e-8 * std::fabs(want)) << names[k];
        }
        const LimsRecord &r = lims.records[size_t(i)];
        EXPECT_EQ(o.value("k").toDouble(), 1);
        // The beta block takes 2.326 for its NVA and 1.645 for its NDA, the alpha block the other way round.
        EXPECT_EQ(o.value("alpha").toDouble(), row < 4 ? 0.05 : 0.01);
        EXPECT_EQ(o.value("beta").toDouble(), row < 4 ? 0.01 : 0.05);
        EXPECT_EQ(o.value("gamma").toDouble(), 0.05);
        // Detected exactly when y exceeds the decision threshold y*.
        EXPECT_EQ(o.value("detected").toInt(), r.limits.y > r.limits.decisionThreshold ? 1 : 0);
        EXPECT_EQ(o.value("count_time_s").toDouble(), 1000);
        EXPECT_EQ(o.value("method").toInt(), 8);
        // Alpha block: 0.04 Bq/l, beta block: 0.4 Bq/l (rows 3 and 7).
        EXPECT_EQ(o.value("target").toDouble(), row < 4 ? 0.04 : 0.4);
        // Met when y# is at or below the block's target. The dereference relies on every betaalfa
        // row having a detection limit.
        EXPECT_EQ(o.value("target_met").toInt(), *r.limits.detectionLimit <= (row < 4 ? 0.04 : 0.4) ? 1 : 0);
        ++i;
    }
    EXPECT_EQ(json[0].toObject().value("description").toString(), QStringLiteral("Studna \"U lípy\", vrt 2"));
}

TEST(LimsExport, MissingValuesAreEmptyInCsvAndNullInJson)
{
    AutomatConfig cfg;
    MethodFixture fx;
    ASSERT_TRUE(loadMethodFixture(QStringLiteral("trev"), cfg, fx));
    // methodUncertainty[3] is the field that a fixture's uncertainty4 line sets.
    cfg.methodUncertainty[3] = 0.9f;   // 2.326 · 0.9 ≥ 1: no y#; TREV (Bq/m3) has no target either
    const LimsExport lims = limsRecords(*methodDescription(fx.method), fx.table, cfg, DetectionTargets(fx.method));
    ASSERT_FALSE(lims.records.empty());
    const QList<QByteArray> fields = limsCsv(lims.records).split('\n')[1].split(',');
    ASSERT_EQ(fields.size(), 22);
    EXPECT_EQ(fields[10], "");   // y_hash
    EXPECT_EQ(fields[19], "");   // target
    EXPECT_EQ(fields[20], "");   // target_met
    const QJsonObject o = QJsonDocument::fromJson(limsJson(lims.records)).array()[0].toObject();
    // The values missing in the CSV become JSON null rather than being left out, so the key count
    // stays the same.
    EXPECT_TRUE(o.value("y_hash").isNull());
    EXPECT_TRUE(o.value("target").isNull());
    EXPECT_TRUE(o.value("target_met").isNull());
    EXPECT_EQ(o.value("unit").toString(), QStringLiteral("Bq/m3"));
}

} // namespace
