// The result file name of a started series: each window's rule, and no name leaves the folder.
#include "AppContext.h"
#include "Fakes.h"
#include "MethodDescription.h"
#include "ResultPath.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace orva;

TEST(ResultNames, EachWindowsRule)
{
    const struct {
        int method;
        const char *typed;
        const char *ext;
        QString expected;
    } cases[] = {
        {3, "vzorek.1", ".CSN", "vzorek_1.CSN"},          // points become "_", extension appended
        {3, "abc.csn", ".CSN", "abc.csn"},                // contains the extension: kept as typed
        {5, "x.Bet.old", ".BET", "x.Bet.old"},
        {9, "abc", ".pol", "abc.pol"},
        {9, "abc.POL", ".pol", "abc.POL"},
        {6, "a.b", ".TRV", "a b.TRV"},                    // TREV: points become blanks
        {8, "13120800.abm", ".ABM", "13120800_abm.ABM"},  // cleaned, extension always appended
        {14, "abc.vmb", ".VMB", "abc_vmb.VMB"},
        {10, "a+b-c@d", ".AER", "a_b_c_d.AER"},
        {13, "x<>.,/\\+-%^&@#!?;:*=|'y", ".VMA", "x_____________________y.VMA"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(resultFileName(c.method, QString::fromUtf8(c.typed), QString::fromUtf8(c.ext)), c.expected)
            << c.typed;
}

TEST(ResultNames, TypedNamesNeverLeaveTheResultFolder)
{
    test::TestContext tc;
    MethodDescription m;
    m.methodId = 3;
    m.resultFolder = QStringLiteral("CSN_B");
    m.extension = QStringLiteral(".CSN");
    const QString folder = QDir(tc.homeDir()).filePath("CSN_B");
    const struct {
        const char *typed;
        QString name;
    } cases[] = {
        {"../../etc/x.CSN", ".._.._etc_x.CSN"},
        {"..\\..\\x", "______x.CSN"},
        {"/etc/passwd.csn", "_etc_passwd.csn"},
        {"C:evil.CSN", "C_evil.CSN"},
        {"..", "__.CSN"},
        {"obyčejný", QString::fromUtf8("obyčejný.CSN")},
    };
    for (const auto &c : cases) {
        const QString path = ResultFilePathFor(tc.ctx, m, QString::fromUtf8(c.typed));
        EXPECT_EQ(QFileInfo(path).fileName(), c.name) << c.typed;
        EXPECT_EQ(QFileInfo(path).absolutePath(), QDir::cleanPath(folder)) << c.typed;
    }
}

// Every save goes through a temporary copy whose name is longer than the file's, and a spectrum
// file's copy is the longest of all ("_NN.SPK" for the last four characters, then ".~orva" and six
// letters): a name is taken at the start only when all of them can be made, so that no measured
// row is lost to a name the file system refuses. Nothing is left behind by the check.
TEST(ResultNames, TheStartCheckCoversTheTemporaryCopies)
{
    test::TestContext tc;
    const QString folder = QDir(tc.homeDir()).filePath("CSN_B");
    QDir().mkpath(folder);
    const long nameMax = pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    ASSERT_GT(nameMax, 40);
    // 3 characters more for the spectrum's "_NN.SPK" in place of ".CSN", 12 for the copy's suffix.
    const int longest = int(nameMax) - 15;
    for (int length : {longest, longest + 1, int(nameMax) - 12, int(nameMax) - 4, int(nameMax)}) {
        SCOPED_TRACE(length);
        const QString name = QString(length - 4, u'a') + QStringLiteral(".CSN");
        const QString path = QDir(folder).filePath(name);
        const QString problem = resultPathProblem(name, path);
        EXPECT_EQ(problem.isEmpty(), length <= longest) << problem.toStdString();
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}
