// "orva-cz evaluate", run as the built program on fixture tables saved as result files.
#include "CliRun.h"
#include "Fakes.h"
#include "ConfigFile.h"
#include "DefaultConfig.h"
#include "Files.h"
#include "MethodFixture.h"
#include "ResultText.h"
#include "Settings.h"
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

// A program folder whose AUTOMAT.CFG holds the fixture's constants and whose ORVA-CZ.INI asks
// for a decimal comma; the fixture's table saved as a result file beside it.
struct Home {
    QTemporaryDir dir;
    MethodFixture fx;
    QString input;
    explicit Home(const char *fixture)
    {
        AutomatConfig cfg = defaultDemoConfig();
        EXPECT_TRUE(loadMethodFixture(QString::fromLatin1(fixture), cfg, fx));
        EXPECT_TRUE(writeFileAtomically(dir.filePath("AUTOMAT.CFG"), serializeConfig({}, cfg)));
        Settings s;
        s.load(dir.filePath("ORVA-CZ.INI"));
        s.setDecimalSeparator(QStringLiteral(","));
        EXPECT_TRUE(s.save().isEmpty());
        input = dir.filePath("table.txt");
        EXPECT_TRUE(writeFileAtomically(input, encodeResultText(fx.table, fx.method, 1, "13.12.2026 08:00")));
    }
    QStringList args(const QStringList &more) const
    {
        return QStringList{"evaluate", input, "--method", QString::number(fx.method), "--home", dir.path()} + more;
    }
};

void expectEvaluated(const MethodFixture &fx, const QByteArray &bytes)
{
    SampleTable got;
    ASSERT_TRUE(decodeResultText(bytes, got, fx.method).ok());
    for (const auto &[cell, text] : fx.expected)
        EXPECT_EQ(got.text(cell.first, cell.second).toStdString(), text.toStdString()) << cell.first << "," << cell.second;
}

TEST(EvaluateCommand, WritesTheEvaluatedTableAndShowsTheNoticeOnStderr)
{
    Home home("beta7612");
    const CliRun r = orvaCz(home.args({}));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    expectEvaluated(home.fx, r.out);
    EXPECT_TRUE(r.err.contains("[notice] Pozor\nZměřená účinnost pro BETA=0,6483\nVámi zadaná účinnost BETA=0,5000")) << r.err.toStdString();

    // --out writes the same bytes into a file.
    const QString out = home.dir.filePath("out.txt");
    ASSERT_EQ(orvaCz(home.args({"--out", out})).code, 0);
    QByteArray written;
    ASSERT_TRUE(readWholeFile(out, test::kTestFileLimit, written));
    EXPECT_EQ(written, r.out);
}

// The BETA-ALFA table (2N + 2 rows) is written with its planchet count N on line 1, which is what
// the reader expects: the program's own file loads again.
TEST(EvaluateCommand, BetaAlfaTextFileLoadsAgain)
{
    Home home("betaalfa");
    const QString out = home.dir.filePath("out.txt");
    const CliRun r = orvaCz(home.args({"--out", out}));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QByteArray written;
    ASSERT_TRUE(readWholeFile(out, test::kTestFileLimit, written));
    EXPECT_TRUE(written.startsWith(" 3 \r\n 21 \r\n")) << written.left(20).toStdString();
    expectEvaluated(home.fx, written);
    const CliRun again = orvaCz({"evaluate", out, "--method", "8", "--home", home.dir.path()});
    EXPECT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_EQ(again.out, written);
}

TEST(EvaluateCommand, RadiumWriteBacksNeedTheOption)
{
    Home home("radium");
    QByteArray before;
    ASSERT_TRUE(readWholeFile(home.dir.filePath("AUTOMAT.CFG"), test::kTestFileLimit, before));
    const CliRun refused = orvaCz(home.args({}));
    ASSERT_EQ(refused.code, 0) << refused.err.toStdString();
    expectEvaluated(home.fx, refused.out);
    EXPECT_TRUE(refused.err.contains("[Pozor] Pozor\nZměřená hodnota pozadí pro metodu ORVA-Ra226 Np = 0,0500"));
    QByteArray after;
    ASSERT_TRUE(readWholeFile(home.dir.filePath("AUTOMAT.CFG"), test::kTestFileLimit, after));
    EXPECT_EQ(after, before);

    const CliRun accepted = orvaCz(home.args({"--write-config"}));
    ASSERT_EQ(accepted.code, 0) << accepted.err.toStdString();
    AppContext ctx;
    ctx.home = home.dir.path();
    ASSERT_TRUE(readConfig(ctx, ConfigOptions{false}).ok());
    EXPECT_FLOAT_EQ(ctx.state.cfg.radiumBackgroundTime, 2000);
    EXPECT_NEAR(ctx.state.cfg.radiumEfficiency, 0.39 / (2.7509922 * 0.3635031), 1e-6);
}

TEST(EvaluateCommand, RefusesWhatItCannotDo)
{
    Home home("trev");
    EXPECT_EQ(orvaCz({"evaluate", home.input}).code, 2);                                  // no method
    EXPECT_EQ(orvaCz(home.args({"--bogus"})).code, 2);
    EXPECT_EQ(orvaCz({"evaluate", home.input, "--method", "4", "--home", home.dir.path()}).code, 2);
    EXPECT_EQ(orvaCz({"evaluate", home.dir.filePath("none.txt"), "--method", "6", "--home", home.dir.path()}).code, 1);
    QTemporaryDir empty;   // no AUTOMAT.CFG
    EXPECT_EQ(orvaCz({"evaluate", home.input, "--method", "6", "--home", empty.path()}).code, 2);
}

} // namespace
