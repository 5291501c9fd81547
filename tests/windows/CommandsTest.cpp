// Table commands, clipboard geometry and the expected end of a series.
#include "ExpectedEnd.h"
#include "Fakes.h"
#include "GridClipboard.h"
#include "MethodRegistry.h"
#include "Numbers.h"
#include "ResultPath.h"
#include "TableCommands.h"
#include "PinnedSeparator.h"
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace orva;

namespace {

// Each cell holds its row letter followed by its column number, so (2,3) holds "c3". This lets the
// clipboard expectations be read as coordinates.
SampleTable filled(int rows, int cols)
{
    SampleTable t;
    t.resize(rows, cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            t.setText(r, c, QStringLiteral("%1%2").arg(QChar('a' + r)).arg(c));
    return t;
}

// The system clipboard as the key handler sees it, counting the reads.
struct FakeClipboard {
    // The clipboard contents; the write lambda replaces them whole.
    QString text;
    // Only the read lambda increments this, so writes made by Copy are not counted.
    int reads = 0;
    // The lambdas capture this, so the FakeClipboard must outlive every ClipboardText it hands
    // out. Each test keeps it alive for the whole test.
    ClipboardText access()
    {
        return {[this] { ++reads; return text; }, [this](const QString &s) { text = s; }};
    }
};

} // namespace

// A fixed "now" makes every expected end a fixed string. The first case multiplies time by
// repeats: 16 rows × 600 s × 2 = 19 200 s, about 5 h 20 min past 08:00:50, which is why the end
// falls in the afternoon.
TEST(ExpectedEnd, TotalsOfTimesRepeatsAndPlateaus)
{
    const QDateTime now(QDate(2026, 12, 13), QTime(8, 0, 50));
    struct Case { QString name; std::function<void(SampleTable &)> fill; int method; QString expected; };
    const std::vector<Case> cases{
        {"16 rows of 600 s x 2", [](SampleTable &t) { for (int r = 1; r <= 16; ++r) { t.setText(r, 4, "600"); t.setText(r, 5, "2"); } },
         3, " Předpokládaný konec měření je : 13.12.2026 13:25"},
        {"plateau then 15 rows", [](SampleTable &t) {
             // The "STA" row in column 1 gets its own plateau line, printed before the overall end
             // of the 15 timed rows.
             t.setText(1, 1, "STA"); t.setText(1, 4, "10");
             for (int r = 2; r <= 16; ++r) { t.setText(r, 4, "1000"); t.setText(r, 5, "1"); } },
         1, " Čas ukončení měření plata : 13.12.2026 08:16 Předpokládaný konec měření je : 13.12.2026 12:31"},
        {"only empty times", [](SampleTable &) {}, 3, ""},
        {"100000 s", [](SampleTable &t) { t.setText(1, 4, "20000"); t.setText(1, 5, "5"); },
         5, " Předpokládaný konec měření je : 14.12.2026 11:51"},
        {"general window", [](SampleTable &t) { t.setText(1, 4, "600"); t.setText(1, 5, "1"); }, 13, ""},
        {"decimal comma", [](SampleTable &t) { t.setText(1, 4, "60,4"); t.setText(1, 5, "1"); }, 3,
         " Předpokládaný konec měření je : 13.12.2026 08:06"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        SampleTable t;
        t.resize(17, 21);
        c.fill(t);
        // An empty string means no end is shown. That happens when no row has a time, and for
        // method 13 even when times are set.
        EXPECT_EQ(expectedEndText(t, c.method, now), c.expected);
    }

    // Enormous cell texts (pasted, or from a file) end far away, never in an overflow.
    SampleTable huge;
    huge.resize(3, 21);
    // 1e30 × 1e30 and 1e300 far exceed any integer type. The regular expression checks only that a
    // well-formed date still comes out.
    huge.setText(1, 4, "1e30");
    huge.setText(1, 5, "1e30");
    huge.setText(2, 1, "STA");
    huge.setText(2, 4, "1e300");
    static const QRegularExpression date(QStringLiteral(" Předpokládaný konec měření je : \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$"));
    EXPECT_TRUE(date.match(expectedEndText(huge, 3, now)).hasMatch()) << expectedEndText(huge, 3, now).toStdString();
}

TEST(GridClipboard, CopyAndPasteBlockGeometry)
{
    SampleTable t = filled(8, 8);
    GridClipboard g;
    FakeClipboard clip;
    // The CellRange order is firstRow, lastRow, firstCol, lastCol, as the check below reads it
    // back.
    t.setSelection({2, 3, 2, 4});   // 2 rows x 3 columns
    EXPECT_EQ(g.sharedKey(t, GridKey::Copy, clip.access()), KeyOutcome::Consumed);
    // The shared handler separates cells with tabs and rows with a bare "\r", with no terminator
    // after the last row.
    EXPECT_EQ(clip.text, QStringLiteral("c2\tc3\tc4\rd2\td3\td4"));
    t.setSelection({5, 5, 1, 1});   // a single cell
    // A single-cell selection widens to the copied block's 2×3 size from (5,1), and the selection
    // becomes that block: rows 5–6, columns 1–3.
    g.sharedKey(t, GridKey::Paste, clip.access());
    EXPECT_EQ(t.text(5, 1), QStringLiteral("c2"));
    EXPECT_EQ(t.text(6, 3), QStringLiteral("d4"));
    EXPECT_EQ(t.text(6, 4), QStringLiteral("g4"));   // outside the block: untouched
    const CellRange s = t.selection();
    EXPECT_EQ((std::array<int, 4>{s.firstRow, s.lastRow, s.firstCol, s.lastCol}), (std::array<int, 4>{5, 6, 1, 3}));

    // A block at the table's edge is cut off, not written past it.
    t.setSelection({7, 7, 6, 6});
    // From (7,6) only one row and two columns fit in the 8×8 table. So (7,7) gets "c3", the second
    // cell of the block's first row.
    g.sharedKey(t, GridKey::Paste, clip.access());
    EXPECT_EQ(t.text(7, 7), QStringLiteral("c3"));
    EXPECT_EQ(t.rowCount(), 8);

    // One-column copy onto several rows: the whole text goes into the current column.
    t.setSelection({1, 1, 2, 2});
    g.sharedKey(t, GridKey::Copy, clip.access());
    t.setSelection({3, 5, 6, 7});
    // The one-cell "b2" fills column 6 across rows 3–5, while column 7 keeps "e7".
    g.sharedKey(t, GridKey::Paste, clip.access());
    EXPECT_EQ(t.text(4, 6), QStringLiteral("b2"));
    EXPECT_EQ(t.text(4, 7), QStringLiteral("e7"));

    t.setSelection({1, 2, 1, 2});
    EXPECT_EQ(g.sharedKey(t, GridKey::Delete, clip.access()), KeyOutcome::Consumed);
    EXPECT_EQ(t.text(2, 2), QString());
    // Enter asks the caller to start editing, and an unhandled key is passed on.
    EXPECT_EQ(g.sharedKey(t, GridKey::Enter, clip.access()), KeyOutcome::Edit);
    EXPECT_EQ(g.sharedKey(t, GridKey::Other, clip.access()), KeyOutcome::PassOn);
}

TEST(GridClipboard, GeneralWindowsHandler)
{
    SampleTable t = filled(5, 6);
    GridClipboard g;
    FakeClipboard clip{QStringLiteral("unchanged")};
    t.setSelection({1, 2, 2, 3});   // starts in column 2: the copy starts at column 0
    g.generalKey(t, GridKey::Copy, clip.access());
    // The general handler ends every cell with a tab and every row with "\r\n". With the selection
    // starting at column 2, the copy covers columns 0–3.
    EXPECT_EQ(clip.text, QStringLiteral("b0\tb1\tb2\tb3\t\r\nc0\tc1\tc2\tc3\t\r\n"));
    t.setSelection({1, 2, 3, 4});
    g.generalKey(t, GridKey::Copy, clip.access());
    // The same handler copies only columns 3–4 when the selection starts at column 3.
    EXPECT_EQ(clip.text, QStringLiteral("b3\tb4\t\r\nc3\tc4\t\r\n"));
    EXPECT_EQ(g.generalKey(t, GridKey::Paste, clip.access()), KeyOutcome::Consumed);
    // Pasting the block just copied writes it back over the same cells, so "b3" stays at (1,3).
    EXPECT_EQ(t.text(1, 3), QStringLiteral("b3"));
    g.generalKey(t, GridKey::Delete, clip.access());   // only the current column of the rows
    EXPECT_EQ(t.text(2, 3), QString());
    EXPECT_EQ(t.text(2, 4), QStringLiteral("c4"));
}

TEST(GridClipboard, PopupDeleteWidensASingleCellLikePaste)
{
    SampleTable t = filled(6, 6);
    GridClipboard g;
    t.setSelection({1, 2, 1, 2});
    // copy stores the 2×2 block without a ClipboardText. menuDelete then uses that size, so
    // (3,3)–(4,4) is cleared and (5,5) is not.
    g.copy(t);
    t.setSelection({3, 3, 3, 3});
    g.menuDelete(t);
    EXPECT_EQ(t.text(4, 4), QString());
    EXPECT_EQ(t.text(5, 5), QStringLiteral("f5"));
}

TEST(GridClipboard, TheSystemClipboardIsReadOnlyForPaste)
{
    SampleTable t = filled(6, 6);
    GridClipboard g;
    FakeClipboard clip{QStringLiteral("p\tq")};
    const GridKey keys[] = {GridKey::Other, GridKey::Enter, GridKey::Delete, GridKey::Cut, GridKey::CtrlTab, GridKey::Copy};
    for (GridKey k : keys) {
        // Neither handler reads the clipboard for these keys. Copy only writes to it.
        g.sharedKey(t, k, clip.access());
        g.generalKey(t, k, clip.access());
    }
    g.generalKey(t, GridKey::Paste, clip.access());   // consumed without a look at the clipboard
    EXPECT_EQ(clip.reads, 0);
    t.setSelection({1, 1, 1, 1});
    g.sharedKey(t, GridKey::Paste, clip.access());
    // Only the shared handler's Paste reads, and it reads once.
    EXPECT_EQ(clip.reads, 1);
}

TEST(TableCommands, NewTableCountRules)
{
    test::TestContext tc;
    auto &cfg = tc.ctx.state.cfg;
    // With a capacity of 32, row counts are planchets plus the header row: "40" is capped to 32,
    // giving 33 rows.
    cfg.changerCapacity = 32;
    struct Case { int method; int before; QString answer; int rows; QString message; };
    const std::vector<Case> cases{
        {3, 16, "40", 33, ""},                                            // capped to the changer
        {3, 16, "abc", 17, ""},                                           // no number: count kept
        {3, 0, "0", 17, "Pozor, počet misek musí být větší než 0"},       // 16
        {1, 0, "-3", 33, "Pozor, počet misek musí být větší než 0 !"},   // ChangerCapacity
        {8, 16, "70", 2 * 64 + 2, ""},                                    // up to twice the capacity
        {3, 16, "1e30", 33, ""},                                          // far out of range: capped
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        tc.dialogs->shown.clear();
        cfg.planchetCount = int16_t(c.before);
        SampleTable t;
        newTable(*methodDescription(c.method), t, tc.ctx, c.answer);
        EXPECT_EQ(t.rowCount(), c.rows);
        EXPECT_EQ(tc.dialogs->texts().join(""), c.message);
        // Every new table resets the start planchet to 1, whatever the answer was.
        EXPECT_EQ(tc.ctx.state.startPlanchet, 1);
    }
}

TEST(TableCommands, NewTableAndClearingKeepWhatEachWindowKeeps)
{
    // The decimal separator is pinned to a comma so that formatted numbers such as "25,50" are
    // stable.
    test::PinnedSeparator comma;
    test::TestContext tc;
    tc.ctx.state.cfg.changerCapacity = 16;
    tc.ctx.state.cfg.trevEfficiency = 25.5f;
    // Index 3 of uncertaintyHeading becomes the column-14 header of method 3's new table.
    tc.ctx.uncertaintyHeading[3] = QStringLiteral("KSN [Bq/l]");
    SampleTable t;
    const MethodDescription &a5 = *methodDescription(3);
    newTable(a5, t, tc.ctx, "3");
    EXPECT_EQ(t.text(0, 14), QStringLiteral("KSN [Bq/l]"));
    EXPECT_EQ(t.text(2, 3), QStringLiteral("popis vzorku v misce č.2"));
    EXPECT_EQ(t.text(3, 0), QStringLiteral("3"));
    for (int c = 1; c < 21; ++c)
        t.setText(2, c, QStringLiteral("x"));
    // For method 3, repeatMeasurement keeps column 9 and clears column 10. newMeasurement then
    // also clears column 1 but keeps the row number in column 0.
    repeatMeasurement(a5, t, tc.ctx);
    EXPECT_EQ(t.text(2, 9), QStringLiteral("x"));
    EXPECT_EQ(t.text(2, 10), QString());
    newMeasurement(a5, t, tc.ctx);
    EXPECT_EQ(t.text(2, 1), QString());
    EXPECT_EQ(t.text(2, 0), QStringLiteral("2"));

    newTable(*methodDescription(6), t, tc.ctx, "2");
    // The TREV efficiency 25.5 is written with two decimals, using the pinned comma.
    EXPECT_EQ(t.text(2, 7), QStringLiteral("25,50"));

    // Only "Nový soubor" offers the configured TREV efficiency; a window just made is empty there.
    initialTable(*methodDescription(6), t, tc.ctx);
    EXPECT_EQ(t.text(1, 7), QString());

    // Radium keeps the sample numbers of the rows that stay.
    const MethodDescription &ra = *methodDescription(2);
    newTable(ra, t, tc.ctx, "2");
    t.setText(1, 2, "R-1");
    t.setText(2, 2, "R-2");
    t.setText(2, 3, "popis");
    // Growing from two to three rows keeps the radium sample numbers in column 2 but clears the
    // descriptions in column 3.
    newTable(ra, t, tc.ctx, "3");
    EXPECT_EQ(t.text(1, 2), QStringLiteral("R-1"));
    EXPECT_EQ(t.text(2, 2), QStringLiteral("R-2"));
    EXPECT_EQ(t.text(3, 2), QString());
    EXPECT_EQ(t.text(2, 3), QString());
    newTable(ra, t, tc.ctx, "1");
    newTable(ra, t, tc.ctx, "2");
    EXPECT_EQ(t.text(2, 2), QString());   // a row that went away took its number along
    t.setText(1, 8, "n");
    t.setText(1, 9, "01.12.2026 08:00");
    t.setText(1, 12, "r");
    // The radium repeat clears columns 8 and 12 and keeps the time in column 9.
    repeatMeasurement(ra, t, tc.ctx);
    EXPECT_EQ(t.text(1, 8), QString());
    EXPECT_EQ(t.text(1, 9), QStringLiteral("01.12.2026 08:00"));
    EXPECT_EQ(t.text(1, 12), QString());

    const MethodDescription &aero = *methodDescription(10);
    newTable(aero, t, tc.ctx, "2");
    EXPECT_EQ(t.text(1, 3), QString());
    newMeasurement(aero, t, tc.ctx);
    // Aerosol rows are numbered with an " alfa" suffix, and the new table has no default
    // description in column 3.
    EXPECT_EQ(t.text(2, 0), QStringLiteral("2 alfa"));

    const MethodDescription &ba = *methodDescription(8);
    newTable(ba, t, tc.ctx, "2");
    // Column 5 has alternating colours: green on the alpha row, white on the separator and yellow
    // on the next planchet's alpha row.
    EXPECT_EQ(t.background(1, 5), QColor(215, 255, 215));
    EXPECT_EQ(t.background(3, 5), QColor(255, 255, 255));
    EXPECT_EQ(t.background(5, 5), QColor(255, 255, 215));
    newMeasurement(ba, t, tc.ctx);
    // With two planchets the table has 2 × 2 + 2 = 6 rows, so row 5 is the second planchet's beta
    // row.
    EXPECT_EQ(t.text(5, 0), QStringLiteral("2 beta"));
}

TEST(TableCommands, WindowCreationStoresTheCappedPlanchetCount)
{
    test::TestContext tc;
    tc.ctx.state.cfg.changerCapacity = 16;
    for (int id : {3, 8}) {
        tc.ctx.state.cfg.planchetCount = 40;
        SampleTable t;
        // initialTable stores the capped count back in the configuration: 40 becomes 16, giving 17
        // rows, or 2 × 16 + 2 = 34 rows for method 8.
        initialTable(*methodDescription(id), t, tc.ctx);
        EXPECT_EQ(tc.ctx.state.cfg.planchetCount, 16) << id;
        EXPECT_EQ(t.rowCount(), id == 8 ? 34 : 17) << id;
    }
}

TEST(TableCommands, ResultNamesAndCaptions)
{
    // The name rule of the result files applied to each window's extension.
    struct Case { int method; QString typed; QString name; };
    const std::vector<Case> cases{
        {3, "vzorky.1", "vzorky_1.CSN"}, {6, "a.b", "a b.TRV"}, {9, "x", "x.pol"},
        {13, "13121005.VMA", "13121005_VMA.VMA"}, {14, "abc.vmb", "abc_vmb.VMB"},
    };
    for (const Case &c : cases) {
        const MethodDescription &d = *methodDescription(c.method);
        EXPECT_EQ(resultFileName(d.methodId, c.typed, d.extension), c.name) << c.typed.toStdString();
    }

    const QDateTime now(QDate(2026, 12, 13), QTime(10, 5));
    // The proposed name is day, month, hour and minute: 13.12 at 10:05 gives "13121005". Method 13
    // appends its extension; method 3 does not.
    EXPECT_EQ(proposedResultName(*methodDescription(13), now), QStringLiteral("13121005.VMA"));
    EXPECT_EQ(proposedResultName(*methodDescription(3), now), QStringLiteral("13121005"));
    // The start caption stamps "now" after "Uloženo:". The saved caption repeats the given
    // creation text after "Vytvořeno:".
    EXPECT_EQ(startCaption(*methodDescription(3), "/h/CSN_B/a.CSN", now),
              QStringLiteral("Metoda ALFA - ČSN 75 7611 (odstavec č.5) /h/CSN_B/a.CSN Uloženo: 13.12.2026 10:05"));
    EXPECT_EQ(savedCaption(*methodDescription(5), "/h/beta/a.bet", "01.12.2026 08:00"),
              QStringLiteral("Metoda BETA - ČSN 75 7612 /h/beta/a.bet Vytvořeno: 01.12.2026 08:00"));
}
