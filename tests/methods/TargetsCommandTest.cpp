// The headless side of the target detection limits: "orva-cz plan-times" and the LIMS export of
// "orva-cz export" read back beside evaluate --iso11929.
#include "Bytes.h"
#include "CliRun.h"
#include "CommandHome.h"
#include "Fakes.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

TEST(PlanTimesCommand, OneLinePerSampleRowAgainstTheTargetGivenOrConfigured)
{
    Home home("beta7612");
    // fixtures/beta7612.plan: target 0.8 → 2 none, 4 79, 5 3811.
    const QStringList at08{"PLAN row=2 t=none reachable=0", "PLAN row=4 t=79 reachable=1", "PLAN row=5 t=3811 reachable=1"};
    // The decimal point and the decimal comma must give the same output.
    for (const char *target : {"0.8", "0,8"}) {
        const CliRun r = orvaCz(home.args({"--target", target}, "plan-times"));
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.lines(), at08);
    }
    // Without --target: the method's default, 0.4 Bq/l for gross beta (worked by fixtures/plan.py).
    CliRun r = orvaCz(home.args({}, "plan-times"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines(), (QStringList{"PLAN row=2 t=none reachable=0", "PLAN row=4 t=286 reachable=1",
                                      "PLAN row=5 t=none reachable=0"}));
    // ... or ORVA-CZ.INI's.
    Settings s;
    // Writes BET=0.8 into the home's ORVA-CZ.INI. An empty string from save means no error, and
    // the next run picks the configured target up in place of the default.
    s.load(home.dir.filePath("ORVA-CZ.INI"));
    s.setTarget(QStringLiteral("BET"), QStringLiteral("0.8"));
    ASSERT_TRUE(s.save().isEmpty());
    r = orvaCz(home.args({}, "plan-times"));
    EXPECT_EQ(r.lines(), at08);

    // A method without a target for its results says so and plans nothing.
    Home aerosol("aerosol");
    // A method without a target exits 0 with nothing on stdout and the reason on stderr.
    r = orvaCz(aerosol.args({}, "plan-times"));
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.lines().isEmpty());
    EXPECT_TRUE(r.err.contains(QStringLiteral("no target"))) << r.err.toStdString();

    // Usage problems exit with 2: no method, a target that is not a number or is zero, --target
    // without a value, --out, and method 13. An input file that does not exist exits with 1.
    const struct {
        QStringList args;
        int code;
    } refused[] = {
        {{"plan-times", home.input, "--home", home.dir.path()}, 2},                                  // no method
        {home.args({"--target", "abc"}, "plan-times"), 2},
        {home.args({"--target", "0"}, "plan-times"), 2},
        {home.args({"--target"}, "plan-times"), 2},
        {home.args({"--out", "x"}, "plan-times"), 2},
        {{"plan-times", home.input, "--method", "13", "--home", home.dir.path()}, 2},               // evaluates nothing
        {{"plan-times", home.dir.filePath("none.txt"), "--method", "5", "--home", home.dir.path()}, 1},
    };
    for (const auto &c : refused)
        EXPECT_EQ(orvaCz(c.args).code, c.code) << c.args.join(' ').toStdString();
}

TEST(ExportCommand, LimsRecordsCarryTheValuesOfEvaluateIso11929)
{
    Home home("beta7612");
    // --iso11929 prints one ISO11929 line per sample row. These values are the reference that both
    // export formats must reproduce.
    const CliRun iso = orvaCz(home.args({"--out", home.dir.filePath("evaluated.txt"), "--iso11929"}));
    ASSERT_EQ(iso.code, 0) << iso.err.toStdString();
    const QRegularExpression form(QStringLiteral(
        "^ISO11929 row=(\\d+) y=(\\S+) u=(\\S+) ystar=(\\S+) yhash=(\\S+) best=(\\S+) ubest=(\\S+) lower=(\\S+) upper=(\\S+)$"));
    QList<QStringList> wanted;
    for (const QString &line : iso.lines()) {
        const auto m = form.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        // mid(1) drops the whole-match capture, leaving the row followed by the eight values.
        wanted << m.capturedTexts().mid(1);
    }
    ASSERT_EQ(wanted.size(), 3);

    const QString csvPath = home.dir.filePath("lims.csv"), jsonPath = home.dir.filePath("lims.json");
    for (const QString &out : {csvPath, jsonPath}) {
        const CliRun r = orvaCz({"export", home.input, "--method", "5", "--home", home.dir.path(), "--out", out});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
    const QList<QByteArray> csv = fileBytes(csvPath).split('\n');
    ASSERT_EQ(csv.size(), 5);   // header, three records, nothing after the last CR LF
    const QJsonArray json = QJsonDocument::fromJson(fileBytes(jsonPath)).array();
    ASSERT_EQ(json.size(), 3);
    const char *names[] = {"y", "u_y", "y_star", "y_hash", "y_best", "u_best", "lower", "upper"};
    // CSV field positions of the eight values, following the header that TargetsTest checks: y at
    // 6 through upper at 14, with k at 8 skipped.
    const int csvColumn[] = {6, 7, 9, 10, 11, 12, 13, 14};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // chopped(1) removes the CR of each CR LF record before splitting into the 22 fields.
        const QList<QByteArray> fields = csv[i + 1].chopped(1).split(',');
        ASSERT_EQ(fields.size(), 22);
        const QJsonObject o = json[i].toObject();
        for (int k = 0; k < 8; ++k) {
            // k + 1 skips the captured row number.
            const QString want = wanted[i][k + 1];
            // The same shortest texts; a missing y# is "none" there, empty here.
            EXPECT_EQ(QString::fromLatin1(fields[csvColumn[k]]), want == QLatin1String("none") ? QString() : want) << names[k];
            if (want != QLatin1String("none")) {
                // Exact comparison: the JSON number must read back to the same double as the text
                // that evaluate printed.
                EXPECT_EQ(o.value(QLatin1String(names[k])).toDouble(), want.toDouble()) << names[k];
            }
        }
        EXPECT_EQ(fields[5], "Bq/l");
        // Field 19 is target, the gross beta default of 0.4.
        EXPECT_EQ(fields[19], "0.4");
    }

    // Any other suffix is a usage error.
    EXPECT_EQ(orvaCz({"export", home.input, "--method", "5", "--home", home.dir.path(), "--out", home.dir.filePath("x.txt")}).code, 2);
}

} // namespace
