// One series through the real serial stack: the run's own code, QSerialPort on the pseudo-terminal
// of the orva-sim executable (its clock 50 times faster), the production clock and event pump.
#include "PtySim.h"
#include "Fakes.h"
#include "RunSupport.h"
#include "PinnedSeparator.h"
#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;

namespace {

// The same automaton as RunBench::scenario(1): planchet n holds n counts per second in channels 1..100.
QByteArray scenarioText()
{
    QByteArray s = "channels 256\ndetector 1\ncapacity 16\ncurve main 300 1 0\ncurve guard 300 1 0\nguard 0\n";
    for (int n = 1; n <= 16; ++n)
        s += "pos " + QByteArray::number(n) + " 1-100:" + QByteArray::number(n) + "\n";
    return s;
}

// The frames the automaton received, without the link tests.
QStringList framesReceived(const QStringList &transcript)
{
    QStringList out;
    for (const QString &l : transcript)
        if (l.startsWith(QLatin1String("> ")) && l != QLatin1String("> 85"))
            out << l.mid(2);
    return out;
}

} // namespace

TEST(PtySeries, MethodFiveSeriesOverTheSerialLine)
{
    static int argc = 1;
    static char name[] = "test_run_pty";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    test::PinnedSeparator comma;

    RunBench b(3);
    b.t.ctx.state.cfg.measureInterval = 0;   // the conditions wait runs on the PC's clock, not the automaton's
    PtySim sim;
    ASSERT_TRUE(sim.start(scenarioText(), {QStringLiteral("--speed"), QStringLiteral("50")}));
    sim.attach(b.t.ctx);
    b.sim = nullptr;
    b.row(1, "POZ", 1, 1);
    b.row(2, "KCL", 1, 1);
    b.row(3, "VZO", 1, 1);

    EXPECT_TRUE(b.run(5));

    const RunDescription &d = *runDescriptionFor(5);
    for (int r = 1; r <= 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(b.table.text(r, d.countColumnBase + 1), QString::number(r));   // 1 s × r per second
        EXPECT_EQ(b.table.text(r, d.countColumnBase + 2), "");
        EXPECT_EQ(b.table.text(r, d.totalColumn), formatNumber(r, d.totalFormat));
    }
    EXPECT_EQ(b.t.ctx.state.runState, RunState::Idle);
    EXPECT_TRUE(b.t.dialogs->shown.size() <= 1u);   // only the voltage question

    // The saved table is the one on screen, after the last row.
    EXPECT_GE(b.saves, 3);
    EXPECT_EQ(b.savedFile(), b.dump());

    // Row 3's spectrum: 1 s and 3 counts.
    QByteArray spk;
    ASSERT_TRUE(readWholeFile(QDir(b.t.ctx.home).filePath("EP/SERIE_03.SPK"), test::kTestFileLimit, spk));
    ASSERT_EQ(spk.size(), SpectrumFileSize);
    ByteReader r(spk);
    EXPECT_EQ(r.i16(0), 1);
    EXPECT_EQ(r.i32(20482), 3);

    // What the automaton heard, in order.
    QStringList expected = {"1 3 152", "2 2 8"};   // main 920 V (scintillation), guard 520 V
    if (d.initOnEntry)
        expected << "112 0 0";
    for (int n = 1; n <= 3; ++n)
        expected << QStringLiteral("113 %1 0").arg(n) << "3 0 1" << "5 0 0" << "7 0 0";
    expected << "113 0 0";
    EXPECT_EQ(framesReceived(sim.control("transcript")), expected);
}
