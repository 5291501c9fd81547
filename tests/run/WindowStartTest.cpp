// "Start měření" of a method window runs the series through the hooks the run installs.
#include "TestApplication.h"
#include "MethodRegistry.h"
#include "MethodWindowsWidget.h"
#include "PlateauModel.h"
#include "RunSupport.h"
#include "WindowBench.h"
#include "StartSeries.h"
#include <QAction>
#include <QApplication>
#include <deque>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

// The test drives a three-row series through the window itself. The hooks must be installed before
// startMeasurement, and the result-name question is answered ahead of time, so the single answer
// "serie" becomes CSN_B/serie.CSN under the context's home folder.
TEST(WindowStart, StartRunsTheSeriesIntoTheResultFileAndUnlocksTheWindow)
{
    ensureApplication();
    RunBench b(3);
    AppState &s = b.t.ctx.state;
    s.runState = RunState::Idle;
    MethodWindows windows(b.t.ctx);
    PlateauModel plateau;
    // startMeasurement runs the series only through these installed hooks. The plateau model is
    // handed over here and is not touched again by this test.
    installSeriesHooks(b.t.ctx, windows.hooks(), plateau);
    MethodWindow *w = windows.window(3);
    ASSERT_NE(w, nullptr);
    auto inputs = std::make_unique<NameInputs>();
    inputs->answers = {"serie"};
    w->setInputs(std::move(inputs));
    SampleTable &t = w->table();
    // Four rows, of which rows 1 to 3 are filled in below with a code, a time and one repeat each.
    ASSERT_EQ(t.rowCount(), 4);
    for (int r = 1; r <= 3; ++r) {
        t.setText(r, 1, "VZO");
        t.setText(r, 4, "10");
        t.setText(r, 5, "1");
    }
    w->startMeasurement();

    EXPECT_EQ(s.resultFilePath, QDir(b.t.ctx.home).filePath("CSN_B/serie.CSN"));
    EXPECT_TRUE(QFile::exists(s.resultFilePath));
    EXPECT_EQ(t.text(3, 15), "30");
    // The last move frame names planchet 0, and the initialisation frame goes out exactly once
    // over the whole series.
    EXPECT_EQ(b.commandsWith(113).back(), B({113, 0, 0}));
    EXPECT_EQ(b.commandsWith(112).size(), 1u);
    EXPECT_EQ(s.runState, RunState::Idle);
    EXPECT_EQ(s.startPlanchet, 3);
}
