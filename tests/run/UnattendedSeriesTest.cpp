// A series an operator starts and walks away from: the real method window offscreen, the run and
// the link behind its hooks, the in-process automaton on the fake clock. Every word typed into the
// table survives an interruption, a stop is never lost, and a fault is said without holding the run.
#include "Link.h"
#include "MeasurePlanchet.h"
#include "Protocol.h"
#include "ResultFiles.h"
#include "RunDescription.h"
#include "WindowBench.h"
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

// Method 3 (ALFA §5): count of cycle k in column 14 + k, total in column 10, description in 3,
// efficiency in 9; a stop on a URA row used to run its efficiency evaluation.
constexpr int Alpha5 = 3;
const QString kInterrupted = QStringLiteral("POZOR, měření přerušeno t[s]=");

QString commLog(const SeriesBench &wb)
{
    QFile f(commLogPath(wb.b.t.ctx.state.resultFilePath, wb.b.t.ctx.home));
    return f.open(QIODevice::ReadOnly) ? fromCp1250(f.readAll()) : QString();
}

} // namespace

// The description stays whole and the note follows it: a missing planchet's fault text on row 2, the
// interruption on row 3; both are saved and logged. Loaded again, the cells read back as saved;
// measured again, a row gets its description back alone, and the note does not travel on.
TEST(UnattendedSeries, AnInterruptedRowKeepsWhatTheOperatorTyped)
{
    WindowBench wb(Alpha5, 3);
    const QStringList typed{QStringLiteral("Pozadí"), QStringLiteral("radek 2"), QStringLiteral("Vzorek z vodárny")};
    for (int r = 1; r <= 3; ++r)
        wb.table().setText(r, 3, typed[r - 1]);
    wb.automaton().scenario().positions[2].kind = orva::sim::Position::Absent;
    wb.once([&] { return wb.countingPlanchet(3); }, [&] { wb.pressStop(); });
    wb.start();

    SampleTable &t = wb.table();
    EXPECT_EQ(t.text(1, 3), typed[0]);
    EXPECT_EQ(t.text(2, 3), typed[1] + QStringLiteral(" — ") + mechanicsFaultText(0x40));
    ASSERT_TRUE(t.text(3, 3).startsWith(typed[2] + QStringLiteral(" — ") + kInterrupted)) << t.text(3, 3).toStdString();
    const QString saved = wb.savedText();
    for (int r = 2; r <= 3; ++r)
        EXPECT_TRUE(saved.contains(u'\t' + t.text(r, 3) + u'\t')) << r;
    const QString log = commLog(wb);
    EXPECT_TRUE(log.contains(QStringLiteral("Poznámka k misce č.2: ") + mechanicsFaultText(0x40))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Poznámka k misce č.3: ") + kInterrupted));

    // The saved file in a fresh window reads back as it was saved.
    const QString path = wb.state().resultFilePath;
    WindowBench again(Alpha5, 3);
    again.b.t.dialogs->script.push_back({QString(), MsgResult::Ok, path});
    again.w->loadFile();
    EXPECT_EQ(again.table().text(3, 3), t.text(3, 3));

    // Measured again from row 3, the row has its description alone, with its new counts.
    wb.b.t.dialogs->script.push_back({QStringLiteral("Pokud stlačíte Ok"), MsgResult::Ok, QStringLiteral("3")});
    wb.inputs->answers = {QStringLiteral("znovu")};
    wb.start();
    EXPECT_EQ(t.text(3, 3), typed[2]);
    EXPECT_EQ(t.text(3, 15), QStringLiteral("30"));
    EXPECT_FALSE(wb.savedText().contains(kInterrupted));
}

// A standard row that was stopped, or whose transfer failed, is never evaluated: no efficiency of
// an empty count is shown, and the efficiencies of every row keep their values.
TEST(UnattendedSeries, AStoppedOrFailedStandardRowIsNeverEvaluated)
{
    for (const char *way : {"stop", "failed transfer"}) {
        SCOPED_TRACE(way);
        WindowBench wb(Alpha5, 3);
        AutomatConfig &cfg = wb.state().cfg;
        cfg.p5UraniumMass = 1;
        cfg.p5UraniumActivity = 1;
        // A background to evaluate against: an empty count would give a negative efficiency.
        wb.row(1, QStringLiteral("POZ"));
        wb.row(2, QStringLiteral("URA"));
        wb.table().setText(2, 3, QStringLiteral("Uranový standard"));
        for (int r = 1; r <= 3; ++r)
            wb.table().setText(r, 9, QStringLiteral("207298,9"));
        if (QByteArray(way) == "stop")
            wb.once([&] { return wb.countingPlanchet(2); }, [&] { wb.pressStop(); });
        else
            wb.fault("silent 7 skip 2");   // the test count's and row 1's blocks come
        wb.start();
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(wb.table().text(r, 9), QStringLiteral("207298,9")) << r;
        EXPECT_TRUE(wb.b.t.dialogs->texts().filter(QStringLiteral("Měření pokračuje")).isEmpty());
        EXPECT_TRUE(wb.table().text(2, 3).startsWith(QStringLiteral("Uranový standard — ")));
        EXPECT_EQ(wb.table().text(2, 10), QString());
        EXPECT_TRUE(wb.returned());
    }
}

// "Stop měření" pressed while a command holds the line (a planchet moving, a block coming in) is
// never refused: it is remembered, said, and carried out as soon as that command has ended. The
// button is never grey while the series runs, and from the start on the window is the run's: busy
// pointer, and every other control disabled.
TEST(UnattendedSeries, AStopIsAlwaysHonoured)
{
    enum class While { Move, Transfer };
    for (While moment : {While::Move, While::Transfer}) {
        SCOPED_TRACE(int(moment));
        WindowBench wb(Alpha5, 3);
        QAction *stop = wb.w->button(MethodWindow::Stop);
        bool pressed = false, lookedAtStart = false;
        int greyStop = 0;
        RunState afterPress = RunState::Stopped;
        wb.b.t.pump->onPoll = [&] {
            AppState &s = wb.state();
            if (!s.seriesRunning)
                return;
            greyStop += !stop->isEnabled();
            if (!lookedAtStart && s.commandsRunning > 0) {
                // The start's test count: the window is already the run's.
                lookedAtStart = true;
                EXPECT_EQ(wb.w->cursor().shape(), Qt::BusyCursor);
                for (auto b : {MethodWindow::Start, MethodWindow::New, MethodWindow::Save, MethodWindow::Load})
                    EXPECT_FALSE(wb.w->button(b)->isEnabled()) << b;
                EXPECT_FALSE(wb.w->grid()->isEnabled());
            }
            wb.b.sim->sync();
            const bool now = moment == While::Move
                ? wb.b.t.status->statusText().startsWith(QStringLiteral("Miska č.2 najíždí"))
                : wb.b.t.status->progressVisible && wb.automaton().count(7) == 3;
            if (!pressed && now) {
                pressed = true;
                stop->trigger();
                afterPress = s.runState;
            }
        };
        wb.start();
        ASSERT_TRUE(lookedAtStart);
        ASSERT_TRUE(pressed);
        EXPECT_EQ(greyStop, 0);
        EXPECT_NE(afterPress, RunState::Stopped) << "the command holding the line is not broken off";
        EXPECT_TRUE(wb.b.t.status->texts.contains(stopDeferredText()));
        SampleTable &t = wb.table();
        EXPECT_EQ(t.text(1, 15), QStringLiteral("10"));
        EXPECT_TRUE(t.text(2, 3).startsWith(kInterrupted)) << t.text(2, 3).toStdString();
        EXPECT_EQ(t.text(2, 15), QString());
        EXPECT_EQ(t.text(3, 15), QString()) << "nothing measured after the stop";
        EXPECT_TRUE(wb.returned());
        if (moment == While::Move) {
            EXPECT_EQ(wb.b.commandsWith(5).size(), 2u) << "row 2 was never started";
        } else {
            EXPECT_EQ(wb.automaton().count(7), 3) << "the block was taken whole, once";
        }
        EXPECT_NE(wb.w->cursor().shape(), Qt::BusyCursor);
        EXPECT_TRUE(wb.w->button(MethodWindow::Start)->isEnabled());
    }
}

// A missing planchet (status 0x40) marks its row "Er" and is never counted, in every method's
// window: the empty position's counts never become the sample's result.
TEST(UnattendedSeries, AMissingPlanchetIsNeverCountedAsASample)
{
    for (int method : {1, 2, 3, 5, 6, 7, 8, 9, 10, 12, 13, 14}) {
        SCOPED_TRACE(method);
        WindowBench wb(method, 3);
        wb.b.t.dialogs->standing.push_back({QStringLiteral("Chcete pokračovat v měření"), MsgResult::Yes, {}, 0, false});
        wb.automaton().scenario().positions[2].kind = orva::sim::Position::Absent;
        wb.start();
        const RunDescription &d = *runDescriptionFor(method);
        SampleTable &t = wb.table();
        // BETA-ALFA measures every planchet twice: rows 1..3, then 5..7 after the separator row.
        const std::vector<std::pair<int, int>> rows = method == 8
            ? std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}, {5, 1}, {6, 2}, {7, 3}}
            : std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}};
        for (const auto &[row, planchet] : rows) {
            SCOPED_TRACE(row);
            if (planchet == 2) {
                EXPECT_EQ(t.text(row, 1), QStringLiteral("Er"));
                for (int k = 1; k <= 5; ++k)
                    EXPECT_EQ(t.text(row, d.countColumnBase + k), QString()) << k;
                EXPECT_EQ(t.text(row, d.totalColumn), QString());
            } else {
                EXPECT_FALSE(t.text(row, d.countColumnBase + 1).isEmpty());
            }
        }
    }
}

// Four stray bytes behind a 256-channel block shift what the "last 1036 bytes" rule keeps: its
// time is then made of the stray bytes. Such a block is a failed transfer and is sent for again,
// as a short one is; the row gets its true counts.
TEST(UnattendedSeries, StrayBytesBehindABlockAreAFailedTransfer)
{
    WindowBench wb(Alpha5, 3);
    // Planchet 2 counts in channel 1 alone: a block shifted by one channel loses all of it.
    wb.automaton().scenario().positions[2].groups = {orva::sim::Group{1, 1, 2.0}};
    wb.fault("block-long 4 after skip 2 x1");   // the test count's and row 1's blocks come clean
    wb.start();
    SampleTable &t = wb.table();
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(t.text(r, 15), QString::number(10 * r)) << r;
    EXPECT_EQ(wb.automaton().count(7), 5) << "row 2's block was sent for twice";
    EXPECT_TRUE(wb.b.t.status->texts.contains(QStringLiteral("Výsledky jsou vyhodnoceny")));
}

// A spectrum file that cannot be written (a folder of its name is in the way) is said in the status
// bar and the communication log, and once in the series by a notice that holds nothing: the counts
// are in the table and the series goes on to its end.
TEST(UnattendedSeries, ASpectrumFileThatCannotBeWrittenIsReported)
{
    WindowBench wb(Alpha5, 3);
    const QString result = QDir(wb.b.t.ctx.home).filePath(QStringLiteral("CSN_B/serie.CSN"));
    for (int r = 2; r <= 3; ++r)
        ASSERT_TRUE(QDir().mkpath(spectrumFilePath(result, r, QStringLiteral(".SPK"))));
    wb.start();
    ASSERT_EQ(wb.state().resultFilePath, result);
    EXPECT_EQ(wb.table().text(3, 15), QStringLiteral("30"));
    EXPECT_TRUE(wb.b.t.status->texts.contains(QStringLiteral("Výsledky jsou vyhodnoceny")));
    int notices = 0;
    for (const auto &shown : wb.b.t.dialogs->shown)
        if (shown.kind == QStringLiteral("notice") && shown.title == QStringLiteral("Spektrum nebylo uloženo")) {
            ++notices;
            EXPECT_TRUE(shown.text.contains(QStringLiteral("serie_02.SPK"))) << shown.text.toStdString();
        }
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(wb.b.t.status->texts.filter(QStringLiteral("serie_03.SPK")).isEmpty());
    EXPECT_EQ(commLog(wb).count(QStringLiteral(".SPK")), 2) << "one line for each file";
}
