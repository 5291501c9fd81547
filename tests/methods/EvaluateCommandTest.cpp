// "orva-cz evaluate", run as the built program on fixture tables saved as result files.
#include "CliRun.h"
#include "CommandHome.h"
#include "Fakes.h"
#include "ConfigFile.h"
#include "DefaultConfig.h"
#include "Files.h"
#include "MethodFixture.h"
#include "ResultText.h"
#include "Settings.h"
#include "UserLocale.h"
#include "XlsxRead.h"
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <functional>

using namespace orva;
using namespace orva::test;

namespace {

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

TEST(EvaluateCommand, Iso11929LinesBesideAnUnchangedTable)
{
    // The values themselves are checked in process against fixtures/*.iso; here: the line form,
    // "none", the order of the rows, nothing else on stdout and not a cell changed.
    for (float s : {0.15f, 0.7f}) {   // 1.645 · 0.7 ≥ 1: no detection limit
        Home home("beta7612", [s](AutomatConfig &cfg) { cfg.methodUncertainty[2] = s; });
        const QString plain = home.dir.filePath("plain.txt"), withIso = home.dir.filePath("iso.txt");
        ASSERT_EQ(orvaCz(home.args({"--out", plain})).code, 0);
        const CliRun r = orvaCz(home.args({"--out", withIso, "--iso11929"}));
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        QByteArray a, b;
        ASSERT_TRUE(readWholeFile(plain, test::kTestFileLimit, a) && readWholeFile(withIso, test::kTestFileLimit, b));
        EXPECT_EQ(a, b) << "the limits must not change a cell";

        const QStringList lines = r.lines();
        ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
        const QRegularExpression form(QStringLiteral(
            "^ISO11929 row=(\\d+) y=(\\S+) u=(\\S+) ystar=(\\S+) yhash=(\\S+) best=(\\S+) ubest=(\\S+) lower=(\\S+) upper=(\\S+)$"));
        QList<int> rows;
        for (const QString &line : lines) {
            const auto m = form.match(line);
            ASSERT_TRUE(m.hasMatch()) << line.toStdString();
            rows << m.captured(1).toInt();
            for (int i = 2; i <= 9; ++i) {
                if (i == 5 && s > 0.5f) {
                    EXPECT_EQ(m.captured(i), QStringLiteral("none"));
                    continue;
                }
                bool ok = false;
                m.captured(i).toDouble(&ok);
                EXPECT_TRUE(ok && !m.captured(i).contains(u',')) << line.toStdString();
            }
        }
        EXPECT_EQ(rows, (QList<int>{2, 4, 5}));
    }
    // Without --out the table comes first, then the lines.
    Home home("iso1a");
    const CliRun both = orvaCz(home.args({"--iso11929"}));
    ASSERT_EQ(both.code, 0);
    const QStringList lines = both.lines();
    ASSERT_EQ(lines.size(), 4 + 2 + 1);
    EXPECT_TRUE(lines.last().startsWith(QLatin1String("ISO11929 row=2 y=15.49074")));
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

// A laboratory PC in the Czech or German locale gets exactly the numbers of a C-locale machine:
// byte for byte when ORVA-CZ.INI pins the separator, and but for the separator the program's
// rule chooses when it does not: the evaluation, its ISO 11929 lines and the workbook.
TEST(EvaluateCommand, TheUsersLocaleChangesNoNumber)
{
    const char *locales[] = {"C", "cs_CZ.UTF-8", "de_DE.UTF-8"};
    for (const char *name : locales) {
        test::UserLocale installed(name);   // the children start in it: it must exist here
        ASSERT_TRUE(installed.failure().isEmpty()) << qPrintable(installed.failure());
    }
    const auto outputs = [](const Home &home, const char *locale) {
        const QString loc = QString::fromLatin1(locale);
        QStringList out;
        for (const QStringList &more : {QStringList{}, QStringList{"--iso11929"}}) {
            const CliRun r = orvaCz(home.args(more), 30000, loc);
            EXPECT_EQ(r.code, 0) << locale << " " << r.err.toStdString();
            out << QString::fromUtf8(r.out) << r.err;
        }
        const QString book = home.dir.filePath(QStringLiteral("book-%1.xlsx").arg(loc));
        const CliRun x = orvaCz({"export", home.input, "--method", QString::number(home.fx.method), "--home",
                                 home.dir.path(), "--out", book}, 30000, loc);
        EXPECT_EQ(x.code, 0) << locale << " " << x.err.toStdString();
        out << QString::fromUtf8(zipPart(book, QStringLiteral("xl/worksheets/sheet1.xml")))
            << QString::fromUtf8(zipPart(book, QStringLiteral("xl/sharedStrings.xml")));
        return out;
    };
    // Four methods of different output forms; the whole suite runs again in these locales in-process.
    for (const char *fixture : {"alpha5", "beta7612", "betaalfa", "radium"}) {
        Home pinned(fixture);   // its ORVA-CZ.INI forces ","
        const QStringList inC = outputs(pinned, "C");
        for (const char *locale : {"cs_CZ.UTF-8", "de_DE.UTF-8"})
            EXPECT_EQ(outputs(pinned, locale).join(u'|').toStdString(), inC.join(u'|').toStdString())
                << fixture << " " << locale;
    }
    for (const char *fixture : {"alpha5", "radium"}) {
        Home unpinned(fixture);
        Settings s;
        s.load(unpinned.dir.filePath("ORVA-CZ.INI"));
        s.setDecimalSeparator(QString());
        ASSERT_TRUE(s.save().isEmpty());
        const QStringList point = outputs(unpinned, "C");
        const QStringList comma = outputs(unpinned, "cs_CZ.UTF-8");
        EXPECT_NE(comma[0], point[0]) << fixture << ": the locale's comma never showed";
        for (int i = 0; i < comma.size(); ++i)
            EXPECT_EQ(QString(comma[i]).replace(u',', u'.').toStdString(), QString(point[i]).replace(u',', u'.').toStdString())
                << fixture << " output " << i;
    }
}

} // namespace
