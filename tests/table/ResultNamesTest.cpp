// The result file name of a started series: each window's rule, and no name leaves the folder.
#include "AppContext.h"
#include "Fakes.h"
#include "MethodDescription.h"
#include "ResultPath.h"
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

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
