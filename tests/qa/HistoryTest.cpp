// The history read from the result files of a program folder: which rows give which points,
// the detector from the logs, the files that cannot be used, and nothing written.
#include "Fakes.h"
#include "QcFolder.h"
#include "QcHistory.h"
#include <QDirIterator>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::qa;

namespace {

using Snapshot = std::map<QString, std::pair<QByteArray, QDateTime>>;

Snapshot snapshot(const QString &root)
{
    Snapshot s;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        QByteArray bytes;
        readWholeFile(p, test::kTestFileLimit, bytes);
        s[p] = {bytes, QFileInfo(p).lastModified()};
    }
    return s;
}

std::vector<double> values(const History &h, const SeriesKey &key)
{
    std::vector<double> v;
    const auto it = h.series.find(key);
    if (it != h.series.end())
        for (const ChartPoint &p : it->second)
            v.push_back(p.value);
    return v;
}

TEST(QcHistory, PointsPerMethodDetectorAndStandardFromAFolderLeftUntouched)
{
    test::QcFolder folder;
    const Snapshot before = snapshot(folder.dir.path());
    HistoryOptions o;
    o.home = folder.dir.path();
    const History h = readHistory(o, folder.cfg);
    EXPECT_EQ(snapshot(folder.dir.path()), before) << "reading must not change a file";

    const SeriesKey bgProp{5, 0, Detector::Proportional, SeriesKind::Background, {}};
    const SeriesKey kcl{5, 0, Detector::Proportional, SeriesKind::Efficiency, "KCL"};
    const SeriesKey bgUnknown{5, 0, Detector::Unknown, SeriesKind::Background, {}};
    const SeriesKey bgScint{3, 0, Detector::Scintillation, SeriesKind::Background, {}};
    const SeriesKey ura{3, 0, Detector::Scintillation, SeriesKind::Efficiency, "URA"};
    EXPECT_EQ(h.series.size(), 5u);
    EXPECT_EQ(values(h, bgProp), (std::vector<double>{310.0 / 2000, 150.0 / 1000}));   // the unmeasured POZ gives none
    EXPECT_EQ(values(h, bgUnknown), (std::vector<double>{0.9}));
    EXPECT_EQ(values(h, bgScint), (std::vector<double>{0.1}));
    // Efficiencies as the method measures them: the net rate of the standard over its activity.
    // ČSN 75 7612 sums every POZ row into the background, the one not yet measured too.
    const std::vector<double> k = values(h, kcl);
    ASSERT_EQ(k.size(), 2u);
    EXPECT_NEAR(k[0], (1.19 - 0.155) / 2.9, 1e-6);
    EXPECT_NEAR(k[1], (1.4 - 150.0 / 2000) / 2.9, 1e-6);
    const ChartPoint &p = h.series.at(kcl)[0];
    EXPECT_NEAR(p.scale, 2.9, 1e-6);
    EXPECT_EQ(p.time, 1000);
    EXPECT_NEAR(p.backgroundRate, 0.155, 1e-9);
    EXPECT_NEAR(p.backgroundVariance, 310.0 / 4e6, 1e-12);
    EXPECT_EQ(p.file, QStringLiteral("BETA/A1.BET"));
    EXPECT_EQ(p.row, 2);
    EXPECT_EQ(p.when, QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    const std::vector<double> u = values(h, ura);
    ASSERT_EQ(u.size(), 1u);
    EXPECT_NEAR(u[0], (0.6 - 0.1) / 2.5, 1e-6);

    // Rows with repeats: the background's two cycles are fine, the sample's three are not.
    ASSERT_EQ(h.dispersion.size(), 2u);
    EXPECT_EQ(h.dispersion[0].row, 1);
    EXPECT_EQ(h.dispersion[0].test.flag, DispersionFlag::None);
    EXPECT_EQ(h.dispersion[1].code, QStringLiteral("VZO"));
    EXPECT_EQ(h.dispersion[1].test.flag, DispersionFlag::Over);
    EXPECT_EQ(h.dispersion[1].detector, Detector::Proportional);

    // Unusable files are listed with the reason; a file of another kind is not looked at.
    ASSERT_EQ(h.problems.size(), 2u);
    EXPECT_EQ(h.problems[0].file, QStringLiteral("BETA/broken.BET"));
    EXPECT_FALSE(h.problems[0].reason.isEmpty());
    EXPECT_EQ(h.problems[1].file, QStringLiteral("BETA/late.BET"));
    EXPECT_TRUE(h.problems[1].reason.contains(QStringLiteral("dnes odpoledne")));
    EXPECT_EQ(h.filesRead, 4);
}

TEST(QcHistory, MethodAndPeriodSelectFiles)
{
    test::QcFolder folder;
    HistoryOptions o;
    o.home = folder.dir.path();
    o.method = 3;
    History h = readHistory(o, folder.cfg);
    EXPECT_EQ(h.series.size(), 2u);
    EXPECT_TRUE(h.problems.empty());

    o.method = 0;
    o.from = QDate(2026, 3, 5);
    o.to = QDate(2026, 3, 9);
    h = readHistory(o, folder.cfg);
    EXPECT_EQ(h.filesRead, 1);   // A2 only
    EXPECT_EQ(values(h, {5, 0, Detector::Proportional, SeriesKind::Background, {}}), (std::vector<double>{0.15}));
}

TEST(QcHistory, RowsTheRunDidNotMeasureAsTheyStandGiveNoPoint)
{
    test::QcFolder folder;
    // Column 3 as the series run notes a stop: within the first cycle (one cycle of 0 counts), in
    // the third (two whole cycles kept), and a cycle ended from the PC (shorter than t). The last
    // row's total is cycles 1 and 3, as chosen in "Výsledky měření".
    folder.result(5, "BETA/C1.BET", "20.03.2026 09:00",
                  {{"POZ", "1000", "1", "50", "50"}, {"POZ", "1000", "1", "0", "0"}, {"POZ", "1000", "2", "210", "100", "110", "0"},
                   {"POZ", "1000", "1", "20", "20"}, {"VZO", "1000", "2", "2010", "1000", "1300", "1010"}},
                  {{2, "POZOR, měření přerušeno t[s]=12"}, {3, "POZOR, měření přerušeno t[s]=480"},
                   {4, " POZOR, měření přerušeno z PC t[s]=400"}});
    HistoryOptions o;
    o.home = folder.dir.path();
    o.from = QDate(2026, 3, 20);
    const History h = readHistory(o, folder.cfg);
    EXPECT_EQ(values(h, {5, 0, Detector::Unknown, SeriesKind::Background, {}}), (std::vector<double>{0.05, 0.105}));
    // Only the row whose cycles are known is tested; cycles 1 and 2 of the last row would be "too wide".
    ASSERT_EQ(h.dispersion.size(), 1u);
    EXPECT_EQ(h.dispersion[0].row, 3);
    EXPECT_EQ(h.dispersion[0].test.cycles, 2);
}

TEST(QcHistory, DetectorFromTheDataBlocksOfTheLog)
{
    const QByteArray end = " 01-02-2026 08:00:00 \r\r\n";
    const QByteArray block1 = "AUTOMAT -> PC :0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0  ... 1 2 3" + end;
    const QByteArray block2 = "AUTOMAT -> PC :0 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0  ... 1 2 3" + end;
    EXPECT_EQ(detectorFromLog(block1), Detector::Scintillation);
    EXPECT_EQ(detectorFromLog(block1 + block2), Detector::Proportional) << "the last block counts";
    EXPECT_EQ(detectorFromLog("AUTOMAT -> PC :5 2 " + end), Detector::Unknown) << "a short answer is no data block";
    EXPECT_EQ(detectorFromLog("PC -> AUTOMAT :0 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0  ... 1" + end), Detector::Unknown);
    EXPECT_EQ(detectorFromLog("AUTOMAT -> PC :0 9 0  ... 1" + end), Detector::Unknown);
    EXPECT_EQ(detectorFromLog(""), Detector::Unknown);
}

} // namespace
