// The program folder without --home: a build uses its own folder; an installed program (also one
// that root could write into) the per-user folder, made once with the demonstration configuration
// and said once.
#include "Bytes.h"
#include "ConfigFile.h"
#include "Files.h"
#include "HomeFolder.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orva;
using orva::test::fileBytes;

TEST(HomeFolder, ChoosesAndMakesThePerUserFolderOnce)
{
    QTemporaryDir tmp;
    const QString build = tmp.filePath("build/src/app"), bin = tmp.filePath("usr/bin"), user = tmp.filePath("data/ORVA-CZ");
    for (const QString &dir : {build, bin, tmp.filePath("usr/share/orva-cz")})
        ASSERT_TRUE(QDir().mkpath(dir));

    const HomeChoice given = chooseHome(QStringLiteral("lab"), bin, user);
    EXPECT_EQ(given.kind, HomeKind::Given);
    EXPECT_EQ(given.path, QDir(QStringLiteral("lab")).absolutePath());
    const HomeChoice own = chooseHome({}, build, user);
    EXPECT_EQ(own.kind, HomeKind::ExecutableFolder);
    EXPECT_EQ(own.path, build);
    EXPECT_FALSE(QFile::exists(user));
    EXPECT_TRUE(homeNotice(given).isEmpty() && homeNotice(own).isEmpty());

    // Installed: the per-user folder although this user may write into bin.
    const HomeChoice first = chooseHome({}, bin, user);
    EXPECT_EQ(first.kind, HomeKind::UserFolder);
    EXPECT_EQ(first.path, user);
    EXPECT_TRUE(first.created);
    EXPECT_TRUE(first.problem.isEmpty()) << first.problem.toStdString();
    EXPECT_TRUE(homeNotice(first).contains(user)) << homeNotice(first).toStdString();
    EXPECT_TRUE(homeStatusText(first).contains(user));
    const QString cfg = findConfigFile(user);
    ASSERT_FALSE(cfg.isEmpty());
    EXPECT_TRUE(QFile::exists(user + "/ORVA-CZ.INI"));
    EXPECT_EQ(fileBytes(cfg).size(), 4097);   // the demonstration configuration of init-home

    // Later uses find it and say nothing; what the operator changed stays.
    ASSERT_TRUE(writeFileAtomically(cfg, QByteArray(4097, 'x')));
    const HomeChoice later = chooseHome({}, bin, user);
    EXPECT_FALSE(later.created);
    EXPECT_TRUE(homeNotice(later).isEmpty() && homeStatusText(later).isEmpty());
    EXPECT_EQ(fileBytes(cfg), QByteArray(4097, 'x'));
    // A folder left without AUTOMAT.CFG is the operator's: start-up asks for the file.
    ASSERT_TRUE(QFile::remove(cfg));
    EXPECT_FALSE(chooseHome({}, bin, user).created);
    EXPECT_TRUE(findConfigFile(user).isEmpty());
}

TEST(HomeFolder, AFolderThatCannotBeMadeIsSaidAndNotPraised)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(QDir().mkpath(tmp.filePath("usr/bin")) && QDir().mkpath(tmp.filePath("usr/share/orva-cz")));
    ASSERT_TRUE(writeFileAtomically(tmp.filePath("file"), "not a folder"));
    const HomeChoice c = chooseHome({}, tmp.filePath("usr/bin"), tmp.filePath("file/ORVA-CZ"));
    EXPECT_TRUE(c.created);
    EXPECT_FALSE(c.problem.isEmpty());
    EXPECT_TRUE(homeNotice(c).contains(c.problem));
    EXPECT_TRUE(homeStatusText(c).isEmpty());
}
