// Cell-editing rules: defaults, caps and after-effects, without widgets.
#include "CellEditing.h"
#include "TextCodec.h"
#include "Fakes.h"
#include "MethodRegistry.h"
#include "Numbers.h"
#include "PinnedSeparator.h"
#include <gtest/gtest.h>

using namespace orva;

namespace {

struct EditFixture : ::testing::Test {
    test::PinnedSeparator comma;
    test::TestContext tc;
    SampleTable t;
    const MethodDescription *d = nullptr;
    void use(int method, int rows = 4)
    {
        d = methodDescription(method);
        t.resize(rows + 1, int(d->columns.size()));
    }
    // Double-click on (row, column) answered with 'answer'; returns the plan shown.
    EditPlan edit(int row, int column, const QString &answer)
    {
        EditPlan p = planCellEdit(*d, t, tc.ctx, row, column);
        applyCellAnswer(*d, t, tc.ctx, row, column, p, answer);
        return p;
    }
};

} // namespace

TEST_F(EditFixture, DefaultsOfferedForEmptyAndFilledCells)
{
    struct Case { int method, row, col; QString above, cell; QString expected; };
    tc.ctx.state.requestedTime = 600;
    tc.ctx.state.lastInputAnswer = QStringLiteral("last");
    tc.ctx.state.cfg.trevEfficiency = 0.3f;
    tc.clock->seconds = 9 * 3600 + 5 * 60;
    const std::vector<Case> cases{
        {3, 2, 2, "A7", "", "A8"},          // sample number: last digit increased
        {3, 2, 2, "12", "", "13"},          // a number: + 1
        {3, 2, 2, "A9", "", "A10"},         // a trailing 9 carries
        {3, 2, 2, "ABC", "", "ABC"},        // nothing to increase
        {3, 2, 2, "A99999999999999999999", "", "A100000000000000000000"},   // longer than any integer
        {3, 2, 2, "A7", "X1", "X1"},        // a filled cell offers itself
        {3, 2, 2, "A7", "?", "A8"},         // "?" counts as empty
        {3, 1, 5, "", "", "1"},             // cycles in row 1
        {3, 1, 4, "", "", "600"},           // last measuring time
        {1, 1, 4, "", "", "last"},          // this window has no time default: the last answer
        {3, 3, 6, "2,5", "", "2,5"},        // the row above
        {3, 3, 6, "", "", ""},              // ... also when it is empty
        {13, 2, 2, "41", "", "42"},         // general windows: number above + 1, "#####"
        {13, 2, 2, "x", "", "last"},        // ... only when it is a number above 0
        {13, 2, 4, "300,4", "", "300"},     // the time above as a whole number
        {6, 2, 7, "9", "3", "0,3"},         // TREV efficiency: always the configured one, single precision
        {2, 1, 9, "", "", "13.12.2026 09:05"},   // radium precipitation time: now
        {2, 2, 9, "01.12.2026 08:00", "", "01.12.2026 08:00"},
        {2, 2, 9, "", "", "13.12.2026 09:05"},   // nothing above: still now
        {2, 2, 2, "R7", "", "last"},        // radium sample numbers are not taken from above
        {2, 2, 3, "Popis", "", "last"},     // radium descriptions are not copied from above
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << c.method << " row " << c.row << " col " << c.col);
        use(c.method);
        t.setText(c.row - 1, c.col, c.above);
        t.setText(c.row, c.col, c.cell);
        const EditPlan p = planCellEdit(*d, t, tc.ctx, c.row, c.col);
        EXPECT_EQ(p.action, EditAction::Text);
        EXPECT_EQ(p.defaultText, c.expected);
    }
}

TEST_F(EditFixture, CapsAndAfterEffectsOfTheAnswer)
{
    struct Case { int method, col; QString answer; QString expected; };
    const std::vector<Case> cases{
        {3, 4, "120000", "99999"}, {3, 4, "600", "600"}, {3, 5, "7", "5"}, {13, 5, "7", "5"},
        {6, 7, "12,50", "12,5"}, {6, 7, "23,4", "23,4"}, {3, 6, "", "keep"}, {10, 11, "", ""}, {3, 2, "A1", "A1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << c.method << " col " << c.col << " " << c.answer.toStdString());
        use(c.method);
        t.setText(1, c.col, QStringLiteral("keep"));
        edit(1, c.col, c.answer);
        EXPECT_EQ(t.text(1, c.col), c.expected);
    }
}

TEST_F(EditFixture, CodeChoiceWritesDescriptionAndHooks)
{
    use(3);
    EditPlan p = edit(1, 1, QStringLiteral("URA"));
    EXPECT_EQ(p.action, EditAction::Code);
    EXPECT_EQ(p.defaultText, QStringLiteral("STA"));   // empty cell: the method's default
    EXPECT_EQ(t.text(1, 3), QStringLiteral("Uranový standard"));
    EXPECT_EQ(tc.ctx.state.methodId, 3);
    edit(2, 1, QStringLiteral("POZ"));
    EXPECT_EQ(t.text(2, 3), QStringLiteral("Pozadí"));
    EXPECT_EQ(planCellEdit(*d, t, tc.ctx, 2, 1).defaultText, QStringLiteral("POZ"));
    // Closing the code dialog empties the code cell.
    edit(2, 1, QString());
    EXPECT_EQ(t.text(2, 1), QString());

    use(10);
    tc.ctx.state.cfg.standards[0].efficiency = 0.25f;
    edit(1, 1, QStringLiteral("VZO"));
    EXPECT_EQ(t.text(1, 9), QStringLiteral("0,25000"));
    edit(2, 1, QStringLiteral("STA"));
    EXPECT_EQ(t.text(2, 3), QStringLiteral("zadejte číslo etalonu !"));

    use(2);
    edit(1, 1, QStringLiteral("URA"));
    EXPECT_EQ(t.text(1, 3), QStringLiteral("Kalibrační vzorek Ra-226"));
    EXPECT_EQ(t.background(1, 11), QColor(255, 255, 0));
    EXPECT_EQ(t.background(1, 6), QColor(255, 255, 255));
    edit(1, 1, QStringLiteral("VZO"));
    EXPECT_EQ(t.background(1, 6), QColor(255, 200, 255));
    EXPECT_EQ(t.background(1, 11), QColor(255, 255, 255));
}

TEST_F(EditFixture, MassRatioFollowsTheSecondMass)
{
    use(3);
    t.setText(1, 7, QStringLiteral("2"));
    edit(1, 8, QStringLiteral("0,5"));
    EXPECT_EQ(t.text(1, 20), QStringLiteral("0,2500"));
    t.setText(2, 7, QString());
    edit(2, 8, QStringLiteral("3"));
    EXPECT_EQ(t.text(2, 20), QStringLiteral("1,0000"));
}

TEST_F(EditFixture, DialogChoiceByColumnAndRow)
{
    use(3);
    t.setText(1, 1, QStringLiteral("sta"));   // lower case is the same code
    EXPECT_EQ(planCellEdit(*d, t, tc.ctx, 1, 3).action, EditAction::Standard);
    t.setText(2, 1, QStringLiteral("VZO"));
    EditPlan text = planCellEdit(*d, t, tc.ctx, 2, 3);
    EXPECT_EQ(text.action, EditAction::Text);
    EXPECT_EQ(text.prompt, QStringLiteral("popis vzorku"));
    EXPECT_EQ(text.maxLength, 100);
    EditPlan counts = planCellEdit(*d, t, tc.ctx, 2, 10);
    EXPECT_EQ(counts.action, EditAction::Repeat);
    EXPECT_EQ(counts.caption, QStringLiteral("Výsledky měření :Miska č.:2"));
    EXPECT_EQ(planCellEdit(*d, t, tc.ctx, 2, 11).action, EditAction::Nothing);
    EXPECT_EQ(planCellEdit(*d, t, tc.ctx, 2, 2).maxLength, 10);

    tc.ctx.state.runState = RunState::Measuring;   // nothing opens while a series runs
    EXPECT_EQ(planCellEdit(*d, t, tc.ctx, 2, 3).action, EditAction::Nothing);
    tc.ctx.state.runState = RunState::Idle;

    use(13);
    EXPECT_EQ(planCellEdit(*d, t, tc.ctx, 1, 2).maxLength, 0);   // general windows: unlimited

    use(2);
    EXPECT_EQ(planCellEdit(*d, t, tc.ctx, 1, 11).action, EditAction::Nothing);   // URA rows only
    t.setText(1, 1, QStringLiteral("URA"));
    EXPECT_EQ(planCellEdit(*d, t, tc.ctx, 1, 11).action, EditAction::Text);
}

TEST_F(EditFixture, BetaAlfaSeparatorBeepsAndAlphaInputsReachTheBetaRow)
{
    use(8);
    d->buildRows(t, 3);
    EXPECT_EQ(t.text(2, 0), QStringLiteral("2 alfa"));
    EXPECT_EQ(t.text(4, 0), QString());
    EXPECT_EQ(t.text(6, 0), QStringLiteral("2 beta"));
    EXPECT_EQ(planCellEdit(*d, t, tc.ctx, 4, 1).action, EditAction::Beep);
    EXPECT_EQ(planCellEdit(*d, t, tc.ctx, 4, 3).action, EditAction::Nothing);
    const EditPlan p = edit(2, 1, QStringLiteral("VZO"));
    EXPECT_EQ(p.caption, QStringLiteral("Miska č.:2 alfa"));
    EXPECT_EQ(t.text(6, 1), QStringLiteral("VZO"));
    edit(2, 9, QStringLiteral("0,3"));       // column 9 stays with its row
    EXPECT_EQ(t.text(6, 9), QString());
    edit(6, 4, QStringLiteral("100"));       // a beta edit does not go back
    EXPECT_EQ(t.text(2, 4), QString());
}

// Whatever code page 1250 stores is typed as it is ("Pramen Žďár", "Plzeň", an en dash); what it
// cannot store, and control characters that would split a line of a result file, are refused.
TEST(InputFilter, EveryCharacterCodePage1250StoresAndNothingElse)
{
    int accepted = 0;
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        const QString c = fromCp1250(QByteArray(1, char(byte)));
        ASSERT_EQ(c.size(), 1);
        const bool undefinedOrControl = c[0].unicode() == 0x7F || (c[0].unicode() >= 0x80 && c[0].unicode() <= 0x9F);
        EXPECT_EQ(acceptedInputChar(c[0]), !undefinedOrControl) << "byte " << byte;
        accepted += acceptedInputChar(c[0]);
    }
    EXPECT_EQ(accepted, 224 - 1 - 5);   // DEL and the five bytes the code page leaves undefined
    for (QChar c : QStringLiteral("Pramen Žďár Plzeň ťó ĎŇŤÓ – „“ € ß"))
        EXPECT_TRUE(acceptedInputChar(c)) << QString(c).toStdString();
    for (QChar c : QStringLiteral("\t\n\røñåαЖ\u0085😀"))
        EXPECT_FALSE(acceptedInputChar(c)) << int(c.unicode());
}
