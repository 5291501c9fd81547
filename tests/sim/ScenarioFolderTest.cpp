// The scenarios that come with the simulator are found by name beside its folder, in the build
// folder as when installed.
#include "ScenarioFolder.h"
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using namespace orva::sim;

TEST(ScenarioFolder, ANameIsLookedUpInTheFolderAPathIsTakenAsItIs)
{
    const QString folder = QStringLiteral(ORVA_SIM_SCENARIOS);
    const QString full = folder + QStringLiteral("/proportional-1024.txt");
    const struct {
        QString asked, found;
    } cases[] = {
        {full, full},
        {QStringLiteral("proportional-1024"), full},
        {QStringLiteral("proportional-1024.txt"), full},
        {QStringLiteral("no-such-scenario"), {}},
        {QStringLiteral("sub/proportional-1024"), {}},   // a path is never looked up in the folder
        {QString(), {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(findScenario(c.asked, folder), c.found) << c.asked.toStdString();
    EXPECT_EQ(scenarioFolder(QStringLiteral("/usr/bin")), QStringLiteral("/usr/share/orva-cz/scenarios"));
}

TEST(ScenarioFolder, TheBuiltSimulatorListsAndFindsItsScenarios)
{
    QStringList expected;
    for (const QString &name : QDir(QStringLiteral(ORVA_SIM_SCENARIOS)).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
        expected << QFileInfo(QStringLiteral(ORVA_SIM_EXE)).dir().filePath(QStringLiteral("../share/orva-cz/scenarios/") + name);
    ASSERT_GE(expected.size(), 2);
    QProcess sim;
    sim.start(QStringLiteral(ORVA_SIM_EXE), {QStringLiteral("--list-scenarios")});
    ASSERT_TRUE(sim.waitForFinished(30000));
    EXPECT_EQ(sim.exitCode(), 0);
    QStringList listed = QString::fromUtf8(sim.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(listed.size(), expected.size());
    for (qsizetype i = 0; i < listed.size(); ++i)
        EXPECT_EQ(QFileInfo(listed[i]).canonicalFilePath(), QFileInfo(expected[i]).canonicalFilePath());

    // A name that is not there stops before any terminal is opened.
    sim.start(QStringLiteral(ORVA_SIM_EXE), {QStringLiteral("--scenario"), QStringLiteral("no-such-scenario")});
    ASSERT_TRUE(sim.waitForFinished(30000));
    EXPECT_EQ(sim.exitCode(), 2);
    EXPECT_TRUE(sim.readAllStandardOutput().isEmpty());
    EXPECT_TRUE(sim.readAllStandardError().contains("no scenario no-such-scenario"));
}
