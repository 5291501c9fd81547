// Every change of AUTOMAT.CFG leaves its line in ORVA-CZ.JOURNAL with the fields it changed by
// the names show-config prints; a write that changes no byte leaves none, and the password's
// values never reach the journal.
#include "ConfigFile.h"
#include "ConfigFixture.h"
#include "ConfigJournal.h"
#include "Fakes.h"
#include "Files.h"
#include "Journal.h"
#include <QFile>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

std::vector<journal::Line> cfgLines(const TestContext &tc)
{
    return journal::linesFor(tc.homeDir(), QStringLiteral("AUTOMAT.CFG"));
}

TEST(ConfigJournal, EachWriteRecordsTheFieldsItChanged)
{
    TestContext tc;
    ASSERT_TRUE(writeFileAtomically(tc.ctx.path("AUTOMAT.CFG"), configFixture()));
    ASSERT_TRUE(readConfig(tc.ctx, ConfigOptions{false}).ok());

    tc.ctx.state.cfg.mainHv = 1234;
    tc.ctx.state.cfg.kclActivity = 15.5f;
    ASSERT_TRUE(writeConfig(tc.ctx).ok());
    std::vector<journal::Line> lines = cfgLines(tc);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].action, "config-write");
    EXPECT_EQ(lines[0].changes,
              (QJsonArray{QJsonObject{{"field", "MainHv"}, {"old", "1750"}, {"new", "1234"}},
                          QJsonObject{{"field", "KclActivity"}, {"old", "14.8"}, {"new", "15.5"}}}));

    // The end of the program writes the same values again: no change, no line.
    ASSERT_TRUE(writeConfig(tc.ctx).ok());
    EXPECT_EQ(cfgLines(tc).size(), 1u);

    tc.ctx.state.cfg.servicePassword = QStringLiteral("SECRT");
    ASSERT_TRUE(writeConfig(tc.ctx).ok());
    lines = cfgLines(tc);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].changes, (QJsonArray{QJsonObject{{"field", "ServicePassword"}, {"old", "*****"}, {"new", "*****"}}}));
    QFile journalFile(tc.ctx.path(QString::fromLatin1(journal::FileName)));
    ASSERT_TRUE(journalFile.open(QIODevice::ReadOnly));
    const QByteArray all = journalFile.readAll();
    EXPECT_FALSE(all.contains("SECRT"));
    EXPECT_FALSE(all.contains("KOPRA"));
    EXPECT_TRUE(journal::verify(tc.homeDir()).ok());
}

TEST(ConfigJournal, ANewFileListsEveryField)
{
    const QJsonArray all = configChanges(std::nullopt, configFixture());
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(all.first().toObject().value("field").toString(), "PortNumber");
    EXPECT_EQ(all.first().toObject().value("old").toString(), "");
    EXPECT_EQ(all.first().toObject().value("new").toString(), "3");
    EXPECT_EQ(all.last().toObject().value("field").toString(), "MeasureInterval");
}

} // namespace
