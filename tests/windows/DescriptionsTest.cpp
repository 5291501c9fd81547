// The rules every method window's description keeps: its own name, folder and files, headers
// that say what each shown column holds, and counts columns where the repeat dialog writes.
#include "MethodRegistry.h"
#include "RepeatSelection.h"
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace orva;

namespace {

bool isVisible(const ColumnDescription &c) { return c.width > 0; }

} // namespace

TEST(MethodDescriptions, EveryWindowHasItsOwnNameFolderAndExtension)
{
    EXPECT_EQ(allMethodDescriptions().size(), 12u);
    EXPECT_EQ(methodDescription(4), nullptr);    // the hidden EK item opens no window
    EXPECT_EQ(methodDescription(11), nullptr);
    QSet<QString> names, folders, extensions;
    for (const MethodDescription &d : allMethodDescriptions()) {
        SCOPED_TRACE(d.windowName.toStdString());
        ASSERT_NE(methodDescription(d.methodId), nullptr);
        EXPECT_EQ(methodDescription(d.methodId)->windowName, d.windowName);
        EXPECT_FALSE(d.windowName.isEmpty());
        EXPECT_FALSE(d.resultFolder.isEmpty());
        names << d.windowName;
        folders << d.resultFolder;
        extensions << d.extension.toUpper();
        EXPECT_TRUE(d.extension.size() == 4 && d.extension.startsWith(u'.')) << d.extension.toStdString();
        // The open and save dialogs offer the window's own files first, then every file.
        EXPECT_EQ(d.filter.toUpper(),
                  QStringLiteral("Data (*%1)|*%1|Všechny soubory (*.*)|*.*").arg(d.extension).toUpper());
        EXPECT_EQ(d.defaultCode.size(), 3);
    }
    EXPECT_EQ(names.size(), 12);
    EXPECT_EQ(folders.size(), 12);
    EXPECT_EQ(extensions.size(), 12);
}

TEST(MethodDescriptions, ColumnHeadersFollowTheTableRules)
{
    for (const MethodDescription &d : allMethodDescriptions()) {
        SCOPED_TRACE(d.windowName.toStdString());
        // Every shown column says what it holds, and no two say the same.
        QSet<QString> shown;
        for (size_t c = 0; c < d.columns.size(); ++c) {
            const ColumnDescription &col = d.columns[c];
            EXPECT_GE(col.width, 0) << "column " << c;
            if (!isVisible(col))
                continue;
            EXPECT_FALSE(col.header.trimmed().isEmpty()) << "column " << c;
            EXPECT_FALSE(shown.contains(col.header.trimmed())) << "column " << c << ": " << col.header.toStdString();
            shown << col.header.trimmed();
            // The efficiency in counts per decay is one named header everywhere.
            if (col.header.contains(QStringLiteral("1/(s.Bq)")) && col.header.startsWith(QStringLiteral("Účinnost"))) {
                EXPECT_EQ(col.header, EfficiencyHeader) << "column " << c;
            }
        }
        if (d.uncertaintyColumn >= 0) {
            EXPECT_TRUE(d.columns[size_t(d.uncertaintyColumn)].header.startsWith(QStringLiteral("NMP")));
        }

        // The counts column opens the repeat dialog, and the dialog writes back into the columns
        // that hold the total, the number of cycles and the five cycles.
        int countsColumn = -1;
        for (size_t c = 0; c < d.columns.size(); ++c)
            if (d.columns[c].input.kind == InputKind::Counts) {
                EXPECT_EQ(countsColumn, -1) << "a second counts column " << c;
                countsColumn = int(c);
            }
        const std::optional<RepeatColumns> rc = repeatColumns(d.methodId, countsColumn);
        if (!rc)
            continue;
        EXPECT_EQ(rc->total, countsColumn);
        ASSERT_LT(rc->firstCycle + 4, int(d.columns.size()));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^N ?\\[[Ii]mp\\]$")).match(d.columns[size_t(rc->total)].header).hasMatch())
            << d.columns[size_t(rc->total)].header.toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^N ?\\[o\\]$")).match(d.columns[size_t(rc->cycles)].header).hasMatch())
            << d.columns[size_t(rc->cycles)].header.toStdString();
        for (int k = 0; k < 5; ++k) {
            const QString &h = d.columns[size_t(rc->firstCycle + k)].header;
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^N%1 ?\\[imp\\]$").arg(k + 1)).match(h).hasMatch())
                << "cycle " << k + 1 << ": " << h.toStdString();
        }
    }
}

TEST(MethodDescriptions, OnlyTheThreeDiscardingWindowsLoseTheirTableOnClose)
{
    QList<int> discarding;
    for (const auto &d : allMethodDescriptions())
        if (d.closeDiscards)
            discarding << d.methodId;
    EXPECT_EQ(discarding, (QList<int>{2, 8, 12}));
}
