// Every save of the program on a full disk and in a read-only folder: it says so (a box or the
// status bar, naming the file), the previous file stays whole and no copy is left beside it.
#include "Bytes.h"
#include "ConfigFile.h"
#include "DataBlock.h"
#include "Fakes.h"
#include "FileFaults.h"
#include "Files.h"
#include "Protocol.h"
#include "ResultFiles.h"
#include "ResultText.h"
#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

SampleTable table(int rows, const QString &mark)
{
    SampleTable t;
    t.resize(rows, 21);
    for (int r = 1; r < rows; ++r) {
        t.setText(r, 0, QString::number(r));
        t.setText(r, 1, QStringLiteral("VZO"));
        t.setText(r, 3, mark);
        t.setText(r, 4, QStringLiteral("600"));
    }
    return t;
}

struct Saver {
    const char *name;
    const char *folder;   // below the program folder ("" = the folder itself)
    const char *file;
    // Saves once with 'round' (0: the previous file, 1: under the fault); the file is in folder.
    std::function<void(TestContext &, int round)> save;
};

QString everythingSaid(const TestContext &tc)
{
    return tc.dialogs->texts().join(u'|') + u'|' + tc.status->texts.join(u'|');
}

} // namespace

TEST(SaveFailure, EverySaveSaysSoAndKeepsThePreviousFile)
{
    const Saver savers[] = {
        {"result file", "BETA", "S.BET",
         [](TestContext &tc, int round) {
             SaveTable(tc.ctx, MethodBeta7612, table(4, QString::number(round)), tc.ctx.path("BETA/S.BET"));
         }},
        {"BETA-ALFA file", "BETA_ALFA", "S.ABM",
         [](TestContext &tc, int round) {
             SaveTable(tc.ctx, MethodBetaAlfa, table(6, QString::number(round)), tc.ctx.path("BETA_ALFA/S.ABM"));
         }},
        {"AUTOMAT.CFG", "", "AUTOMAT.CFG",
         [](TestContext &tc, int round) {
             tc.ctx.state.cfg.changerCapacity = 16;
             tc.ctx.state.cfg.mainHv = int16_t(1000 + round);
             writeConfig(tc.ctx);
         }},
        {"SPEKTRUM.TXT", "", "SPEKTRUM.TXT",
         [](TestContext &tc, int round) {
             AppState &s = tc.ctx.state;
             s.cfg.portNumber = 1;
             s.cfg.adcChannels = 4096;
             // Raw channel 1 (bytes 2..5, most significant first) holds the round: a file of its own.
             QByteArray block(Block1024Length, '\0');
             block[5] = char(round);
             ParseDataBlock(tc.ctx, block);
         }},
        {"automat.pro", "", "automat.pro",
         [](TestContext &tc, int round) {
             const QString path = tc.ctx.path(QStringLiteral("BETA/L%1.BET").arg(round));
             if (round == 0) {   // both loads' files, before the fault
                 for (const QString &p : {path, tc.ctx.path("BETA/L1.BET")})
                     ASSERT_TRUE(writeFileAtomically(p, encodeResultText(table(3, "x"), MethodBeta7612, 1, "13.12.2026 08:00")));
             }
             SampleTable t;
             ASSERT_EQ(LoadTable(tc.ctx, MethodBeta7612, t, path).status, LoadStatus::Loaded);
         }},
    };
    for (const FileFault fault : {FileFault::DiskFull, FileFault::ReadOnlyFolder}) {
        for (const Saver &s : savers) {
            SCOPED_TRACE(std::string(s.name) + ", " + faultName(fault));
            TestContext tc;
            const QDir home(tc.ctx.home);
            QFile::setPermissions(tc.ctx.home, QFile::permissions(tc.ctx.home) | QFile::ExeOther | QFile::ReadOther);
            home.mkpath("BETA");
            home.mkpath("BETA_ALFA");
            const QString folder = home.filePath(QString::fromLatin1(s.folder));
            const QString path = QDir(folder).filePath(QString::fromLatin1(s.file));
            s.save(tc, 0);
            const QByteArray previous = fileBytes(path);
            ASSERT_FALSE(previous.isEmpty());
            const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
            tc.dialogs->shown.clear();
            tc.status->texts.clear();
            {
                FileFaultScope scope(fault, folder);
                if (!scope.active()) {
                    std::printf("skipped: %s\n", scope.why());
                    continue;
                }
                s.save(tc, 1);
            }
            EXPECT_TRUE(everythingSaid(tc).contains(QString::fromLatin1(s.file))) << everythingSaid(tc).toStdString();
            EXPECT_EQ(fileBytes(path), previous);
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
        }
    }
}
