// Where the printout puts the caption and each cell: positions worked out by hand from the grid's
// twips, the 0.82 scale and the TISK.CFG offsets (1 mm = 56.7 twips).
#include "PrintLayout.h"
#include <gtest/gtest.h>

using namespace orva;

namespace {

// The header and 39 planchet rows; column 3 hidden.
SampleTable fortyRows()
{
    SampleTable t;
    t.resize(40, 6);
    const int widths[] = {300, 600, 700, 0, 1100, 1100};
    const char *headers[] = {"    č.", "Kód", "Číslo vzorku", "skrytý", "Účinnost [%]", "NMP\rKSN"};
    for (int c = 0; c < 6; ++c) {
        t.setColumnWidth(c, widths[c]);
        t.setText(0, c, QString::fromUtf8(headers[c]));
    }
    for (int r = 1; r < 40; ++r) {
        t.setText(r, 0, QString::number(r));
        t.setText(r, 2, QStringLiteral("V-%1").arg(r));
        t.setText(r, 3, QStringLiteral("not printed"));
    }
    return t;
}

const PrintedCell &cellAt(const PrintLayout &l, int row, int column)
{
    for (const PrintedCell &c : l.cells)
        if (c.row == row && c.column == column)
            return c;
    static PrintedCell none;
    ADD_FAILURE() << "no cell " << row << "," << column;
    return none;
}

void expectRect(const QRectF &got, double x, double y, double w, double h)
{
    EXPECT_NEAR(got.x(), x, 1e-6);
    EXPECT_NEAR(got.y(), y, 1e-6);
    EXPECT_NEAR(got.width(), w, 1e-6);
    EXPECT_NEAR(got.height(), h, 1e-6);
}

} // namespace

TEST(PrintLayout, HeadersArePrintedShortened)
{
    const struct { int column; const char *screen, *printed; } cases[] = {
        {0, "    č.", "č."},
        {1, "anything", "Kód"},
        {2, "Číslo vzorku", "č.v."},
        {9, "Účinnost [1/(s.Bq)]", "u [1/(s.Bq)]"},
        {9, "Účinnosť [1/(s.Bq)]", "u [1/(s.Bq)]"},
        {6, "Účinnost [%]", "u [1/(s.Bq)]"},
        {14, "NMP\rKSN", "NMP / KSN"},
        {14, "KSN [Bq/l]", "KSN [Bq/l]"},
        {3, "Popis vzorku:", "Popis vzorku:"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(printedHeader(c.column, QString::fromUtf8(c.screen)), QString::fromUtf8(c.printed)) << c.screen;
}

TEST(PrintLayout, FortyRowsWithMarginsAndAHiddenColumn)
{
    const PrintLayout l = layoutPrint(fortyRows(), PrintMargins{2.5f, 1.0f}, 9.0);
    const double left = 2.5 * 56.7, top = 56.7;
    EXPECT_NEAR(l.captionAt.x(), left, 1e-6);
    EXPECT_NEAR(l.captionAt.y(), top, 1e-6);
    EXPECT_NEAR(l.cellPoints, 9 * 0.82, 1e-9);
    EXPECT_EQ(l.pages, 2);
    ASSERT_EQ(l.cells.size(), size_t(40 * 6));

    // Header row: 500 twips below the caption line, 600 high; its text 180 twips down.
    const PrintedCell &corner = cellAt(l, 0, 0);
    expectRect(corner.rect, left, 500 * 0.82 + top, 300 * 0.82, 600 * 0.82);
    expectRect(corner.textBox, left + 50, 500 * 0.82 + top + 180, 300 * 0.82 - 50, 600 * 0.82 - 180);
    EXPECT_EQ(corner.text, QStringLiteral("č."));
    EXPECT_EQ(cellAt(l, 0, 4).text, QStringLiteral("u [1/(s.Bq)]"));
    EXPECT_EQ(cellAt(l, 0, 5).text, QStringLiteral("NMP / KSN"));

    // Row 1, column 2: left edge 300 + 600, top edge 600; text 50 twips in from both.
    const PrintedCell &number = cellAt(l, 1, 2);
    expectRect(number.rect, 900 * 0.82 + left, 1100 * 0.82 + top, 700 * 0.82, 255 * 0.82);
    EXPECT_NEAR(number.textBox.y(), 1100 * 0.82 + top + 50, 1e-6);
    EXPECT_EQ(number.text, QStringLiteral("V-1"));

    // The hidden column: a zero-width rectangle where column 4 begins, and no text.
    const PrintedCell &hidden = cellAt(l, 7, 3);
    expectRect(hidden.rect, 1600 * 0.82 + left, (600 + 6 * 255 + 500) * 0.82 + top, 0, 255 * 0.82);
    EXPECT_TRUE(hidden.text.isEmpty());
    EXPECT_NEAR(cellAt(l, 7, 4).rect.x(), hidden.rect.x(), 1e-6);

    // Rows up to 35 on page 1; 36 to 39 on page 2 exactly where rows 4 to 7 are on page 1.
    EXPECT_EQ(cellAt(l, 35, 2).page, 0);
    EXPECT_NEAR(cellAt(l, 35, 2).rect.y(), (600 + 34 * 255 + 500) * 0.82 + top, 1e-6);
    for (int r = 36; r < 40; ++r)
        for (int c = 0; c < 6; ++c) {
            EXPECT_EQ(cellAt(l, r, c).page, 1);
            EXPECT_EQ(cellAt(l, r, c).rect, cellAt(l, r - 32, c).rect) << r << "," << c;
        }
}

TEST(PrintLayout, RowsThatWouldRunOffThePaperStartAFurtherPage)
{
    // A BETA-ALFA table of 64 planchets: 130 rows. Without a page height the rows run on down
    // page 2; with the paper's height no row ends below it and none is lost.
    SampleTable t;
    t.resize(130, 3);
    for (int c = 0; c < 3; ++c)
        t.setColumnWidth(c, 700);
    for (int r = 1; r < 130; ++r)
        t.setText(r, 1, QStringLiteral("V-%1").arg(r));
    EXPECT_EQ(layoutPrint(t, PrintMargins{}, 8).pages, 2);

    const double pageHeight = 11000;
    const PrintLayout l = layoutPrint(t, PrintMargins{}, 8, PrintArea{0, pageHeight});
    EXPECT_EQ(l.pages, 4);   // 45 rows fit from the height of row 4: 36-80, 81-125, 126-129
    const double row4 = cellAt(l, 4, 0).rect.y();
    int lastPage = 0;
    for (int r = 0; r < 130; ++r) {
        const PrintedCell &c = cellAt(l, r, 1);
        EXPECT_LE(c.rect.bottom(), pageHeight) << r;
        if (c.page != lastPage) {
            EXPECT_EQ(c.page, lastPage + 1);
            EXPECT_NEAR(c.rect.y(), row4, 1e-6) << "row " << r << " opens page " << c.page;
            lastPage = c.page;
        }
    }
    EXPECT_EQ(cellAt(l, 36, 1).page, 1);   // page 2 still begins with row 36
    EXPECT_EQ(cellAt(l, 129, 1).text, QStringLiteral("V-129"));
}

// The printout's 0.82 while the grid fits; a value wider than its column widens it, and a grid wider
// than the paper is scaled down to end at the printable width. Text widths from a fake font of
// 60 twips per character at 10 points.
TEST(PrintLayout, TheGridFitsThePaperAndNoTextIsCut)
{
    const TextTwips font = [](const QString &text, double points) { return text.size() * 60.0 * points / 10; };
    auto table = [](const QString &value) {
        SampleTable t;
        t.resize(2, 4);
        const int widths[] = {400, 600, 0, 500};
        for (int c = 0; c < 4; ++c)
            t.setColumnWidth(c, widths[c]);
        t.setText(0, 3, QStringLiteral("Kt"));
        t.setText(1, 3, value);
        return t;
    };
    const struct {
        const char *value;
        double paperWidth, leftMm;
        double scale;       // of the grid
        double lastWidth;   // of column 3 on paper
    } cases[] = {
        // 1500 twips of grid: 1230 at 0.82 fit with either offset.
        {"1,5", 0, 1, 0.82, 500 * 0.82},
        {"1,5", 3000, 10, 0.82, 500 * 0.82},
        // Beyond the paper: scaled so that the last column ends at the printable width.
        {"1,5", 1200, 10, (1200 - 567) / 1500.0, 500 * (1200 - 567) / 1500.0},
        {"1,5", 1000, 0, 1000 / 1500.0, 500 * 1000 / 1500.0},
        // "207298.9000" at 8.2 points takes 11 × 49.2 twips: the column grows to hold it, the 50
        // twips inset and 40 of slack; on narrower paper that grid is scaled down in turn.
        {"207298.9000", 0, 1, 0.82, 11 * 49.2 + 90},
        {"207298.9000", 1500, 1, (1500 - 56.7) / (1000 + (11 * 49.2 + 90) / 0.82), 0},
    };
    for (const auto &c : cases) {
        const PrintLayout l = layoutPrint(table(QString::fromLatin1(c.value)), PrintMargins{float(c.leftMm), 1}, 10,
                                          PrintArea{c.paperWidth, 0}, font);
        SCOPED_TRACE(std::string(c.value) + " on " + std::to_string(c.paperWidth) + " twips, " + std::to_string(c.leftMm) + " mm");
        EXPECT_NEAR(l.scale, c.scale, 1e-9);
        EXPECT_NEAR(l.cellPoints, 10 * c.scale, 1e-9);
        const PrintedCell &last = cellAt(l, 1, 3);
        if (c.lastWidth > 0)
            EXPECT_NEAR(last.rect.width(), c.lastWidth, 1e-6);
        if (c.paperWidth > 0)
            EXPECT_LE(last.rect.right(), c.paperWidth + 1e-6);
        EXPECT_LE(font(last.text, l.cellPoints), last.textBox.width() + 1e-6);
        EXPECT_EQ(cellAt(l, 0, 3).text, QStringLiteral("Kt"));
        // Columns keep their order and meet edge to edge; the hidden one stays a line.
        EXPECT_NEAR(cellAt(l, 1, 1).rect.left(), cellAt(l, 1, 0).rect.right(), 1e-6);
        EXPECT_EQ(cellAt(l, 1, 2).rect.width(), 0);
        EXPECT_NEAR(last.rect.left(), cellAt(l, 1, 2).rect.left(), 1e-6);
    }
}

TEST(PrintLayout, APdfIsProposedUnderTheResultName)
{
    const QDateTime now(QDate(2026, 12, 14), QTime(1, 59));
    EXPECT_EQ(printoutPathFor("/lab", "CSN_B", "/lab/CSN_B/SERIE1.CSN", now), "/lab/CSN_B/SERIE1.pdf");
    EXPECT_EQ(printoutPathFor("/lab", "CSN_B", "/data/Serie 1.2026.CSN", now), "/data/Serie 1.2026.pdf");
    EXPECT_EQ(printoutPathFor("/lab", "BETA", QString(), now), "/lab/BETA/14120159.pdf");
}
