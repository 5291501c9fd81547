// The configuration dialogs as windows, offscreen: what they enable, and that their buttons
// store what the boxes hold.
#include "TestApplication.h"
#include "Bytes.h"
#include "AutomatonConfigDialog.h"
#include "ConfigFile.h"
#include "ConfigFixture.h"
#include "Fakes.h"
#include "HvLimitsDialog.h"
#include "Numbers.h"
#include "StatisticsDialog.h"
#include "UpsDialog.h"
#include "PinnedSeparator.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {


// Before each test, the fixture writes AUTOMAT.CFG from configFixture and reads it into t.ctx, so
// every dialog starts from those values.
class ConfigDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        QFile f(t.ctx.path("AUTOMAT.CFG"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(configFixture());   // password "KOPRA", TREV offered
        f.close();
        ASSERT_TRUE(readConfig(t.ctx).ok());
    }
    // Pins the decimal separator while the fixture lives. Expected texts such as "7,5000" use a
    // comma.
    PinnedSeparator comma;
    TestContext t;
};

TEST_F(ConfigDialogs, ConfigurationOpensLockedAndTheServicePasswordOpensTheProtectedControls)
{
    // Runs twice: once with the fixture's password "KOPRA" and once with another, so the protected
    // controls must open only on a match.
    for (const bool password : {false, true}) {
        t.ctx.state.cfg.servicePassword = password ? "KOPRA" : "abcde";
        AutomatonConfigDialog d(t.ctx);
        QWidget *protectedControls[] = {d.adc256(), d.adc1024(), d.capacityList(), d.detectorBox(0),
                                        d.detectorBox(1), d.detectorBox(2)};
        QWidget *open[] = {d.rateBox(), d.testTimeList(), d.reportBox(), d.spectraBox(), d.passwordBox(), d.table()};
        for (QWidget *w : open)
            EXPECT_FALSE(w->isEnabled());
        for (QWidget *w : protectedControls)
            EXPECT_FALSE(w->isEnabled());
        // Before editing, only OK works and the edit button reads "&Změnit".
        EXPECT_TRUE(d.okButton()->isEnabled());
        EXPECT_EQ(d.editButton()->text(), "&Změnit");

        // Clicking it switches to editing: the button becomes "&Uložit", OK is disabled and the
        // open controls are enabled.
        d.editButton()->click();
        EXPECT_EQ(d.editButton()->text(), "&Uložit");
        EXPECT_FALSE(d.okButton()->isEnabled());
        for (QWidget *w : open)
            EXPECT_TRUE(w->isEnabled());
        for (QWidget *w : protectedControls)
            EXPECT_EQ(w->isEnabled(), password) << "password " << password;
    }
}

TEST_F(ConfigDialogs, SavingCutsTheRateAndOkOpensTheServiceMenuByThePassword)
{
    std::vector<ServiceAccess> access;
    // Records each access mode the dialog asks for, in order.
    t.ctx.services.applyServiceAccess = [&](ServiceAccess mode) { access.push_back(mode); };
    AutomatonConfigDialog d(t.ctx);
    d.show();
    // Row 3 is shown because the fixture offers TREV.
    EXPECT_FALSE(d.table()->isRowHidden(3));   // TREV offered
    d.editButton()->click();
    // 350 comes back as 400 after saving, in the box, in the configuration and in the file alike.
    d.rateBox()->setText("350");
    d.table()->item(0, 3)->setText("7,5");   // record 1 activity
    // "nic" does not match, so OK must ask for restricted access.
    d.passwordBox()->setText("nic");
    d.editButton()->click();
    EXPECT_EQ(d.rateBox()->text(), "400");
    EXPECT_FALSE(d.rateBox()->isEnabled());
    // The saved activity is shown again with four decimals and the pinned comma.
    EXPECT_EQ(d.table()->item(0, 3)->text(), "7,5000");
    EXPECT_EQ(t.ctx.state.cfg.secondaryTestRate, 400);
    EXPECT_FLOAT_EQ(t.ctx.state.cfg.standards[0].activity, 7.5f);
    // The file is parsed back, so the rate is known to be written and not only held in memory.
    EXPECT_EQ(parseConfig(fileBytes(t.ctx.path("AUTOMAT.CFG")))
                  .cfg.secondaryTestRate,
              400);

    d.okButton()->click();
    // "nic" is not the password of this computer.
    EXPECT_EQ(access, std::vector<ServiceAccess>{ServiceAccess::Restricted});
    EXPECT_FALSE(d.isVisible());
}

// A value a field cannot take is refused when confirmed: a box names the field and what it takes,
// the dialog stays open on the value to correct, and nothing is stored.
TEST_F(ConfigDialogs, ABadEntryIsRefusedAndNothingIsStored)
{
    // Reads the file afresh on each call, so comparing with before shows that nothing was written.
    auto storedBytes = [this] { return fileBytes(t.ctx.path("AUTOMAT.CFG")); };
    const QByteArray before = storedBytes();
    AutomatonConfigDialog d(t.ctx);
    d.show();
    d.editButton()->click();
    // Two bad entries; only the one in row 0 is reported first, and the row 1 voltage is named
    // only once the activity is fixed.
    d.table()->item(1, 7)->setText("5000");   // record 2 main voltage
    d.table()->item(0, 3)->setText("abc");    // record 1 activity
    d.editButton()->click();
    ASSERT_EQ(t.dialogs->shown.size(), 1u);
    EXPECT_TRUE(t.dialogs->shown[0].text.contains("„abc“")) << t.dialogs->shown[0].text.toStdString();
    EXPECT_TRUE(t.dialogs->shown[0].text.contains("A [kBq] (Am-241 / ALFA č.5)"));
    EXPECT_TRUE(t.dialogs->shown[0].text.contains("číslo od 0 do 1000000"));
    EXPECT_EQ(d.editButton()->text(), "&Uložit");   // still editing
    // The current cell moves to the refused entry so that it can be corrected.
    EXPECT_EQ(d.table()->currentRow(), 0);
    EXPECT_EQ(d.table()->currentColumn(), 3);
    EXPECT_EQ(storedBytes(), before);

    d.table()->item(0, 3)->setText("7,5");
    d.editButton()->click();
    ASSERT_EQ(t.dialogs->shown.size(), 2u);
    EXPECT_TRUE(t.dialogs->shown[1].text.contains("celé číslo od 0 do 4500"));
    EXPECT_EQ(storedBytes(), before);
    // Even the now valid activity is not kept while another field is refused.
    EXPECT_NE(t.ctx.state.cfg.standards[0].activity, 7.5f);

    HvLimitsDialog h(t.ctx);
    h.show();
    // The Beta row's minimum above its maximum is refused, and the dialog stays open.
    h.box(3, 0)->setText("3000");
    h.box(3, 1)->setText("2000");
    h.okButton()->click();
    ASSERT_EQ(t.dialogs->shown.size(), 3u);
    EXPECT_TRUE(t.dialogs->shown[2].text.startsWith("Beta: MIN 3000 V je nad MAX 2000 V."));
    EXPECT_TRUE(h.isVisible());
    EXPECT_EQ(storedBytes(), before);
}

TEST_F(ConfigDialogs, KeyFiltersOfTheNumberBoxes)
{
    AutomatonConfigDialog a(t.ctx);
    a.editButton()->click();
    a.rateBox()->clear();
    a.rateBox()->insert("5x0");   // the validator refuses the whole insert with a letter in it
    EXPECT_EQ(a.rateBox()->text(), "");
    a.rateBox()->insert("5005");
    EXPECT_EQ(a.rateBox()->text(), "500");   // at most 3 characters

    UpsDialog u(t.ctx);
    u.minutesBox()->clear();
    // The minutes box refuses the comma and takes the point, whatever separator is pinned.
    u.minutesBox()->insert("1,5");
    EXPECT_EQ(u.minutesBox()->text(), "");
    u.minutesBox()->insert("1.5");
    EXPECT_EQ(u.minutesBox()->text(), "1.5");

    HvLimitsDialog h(t.ctx);
    h.box(2, 0)->clear();
    // This box does not filter keys: "p=12" stays as typed.
    h.box(2, 0)->insert("p=12");
    EXPECT_EQ(h.box(2, 0)->text(), "p=12");
}

TEST_F(ConfigDialogs, StatisticsRowChoiceShowsTheQuantile)
{
    t.ctx.state.cfg.quantileBeta = 1.282f;
    StatisticsDialog d(t.ctx);
    // Two selected items are one full row; the stored 1.282 chooses row 2 when the dialog opens.
    ASSERT_EQ(d.betaTable()->selectedItems().size(), 2);
    EXPECT_EQ(d.betaTable()->selectedItems().first()->row(), 2);   // "0,90"
    EXPECT_EQ(d.betaLabel()->text(), "1,282");
    // Choosing row 2 in the alpha table shows the same quantile, and saving stores it.
    d.alphaTable()->selectRow(2);
    EXPECT_EQ(d.alphaLabel()->text(), "1,282");
    d.saveButton()->click();
    EXPECT_FLOAT_EQ(t.ctx.state.cfg.quantileAlpha, 1.282f);

    // One separator on the screen: the tables and the labels alike.
    for (const QChar sep : {QChar(u','), QChar(u'.')}) {
        // Each pass pins one separator, and both the tables and the labels must follow it.
        PinnedSeparator pinned(sep);
        StatisticsDialog s(t.ctx);
        const QString quantile = QStringLiteral("1") + sep + QStringLiteral("282");
        EXPECT_EQ(s.betaTable()->item(2, 1)->text(), quantile);
        EXPECT_EQ(s.betaLabel()->text(), quantile);
        EXPECT_EQ(s.betaTable()->item(0, 0)->text(), QStringLiteral("0") + sep + QStringLiteral("99"));
    }
}

} // namespace
