#pragma once
// A program folder wired to the orva-sim executable on a pseudo-terminal, and a method-3 table to
// run there with "orva-cz run-series": the tests of the headless series and of its crash safety.
#include "CliRun.h"
#include "Files.h"
#include "Fakes.h"
#include "PtySim.h"
#include "ResultText.h"
#include "SampleTable.h"
#include <QDir>
#include <QTemporaryDir>

namespace orva::test {

// Method 3 (ALFA ČSN 75 7611 §5): the count of cycle k in column 14 + k, the total in column 10,
// the note in column 3; 21 columns.
constexpr int SeriesMethod = 3;
constexpr int SeriesColumns = 21;
constexpr int SeriesCount = 15;

// Planchet n holds n counts per second in channels 1..100 of a scintillation detector whose
// voltages sit far on the plateau, and nothing else counts; then the given extra lines (faults).
inline QByteArray seriesScenario(const QByteArray &extra = {})
{
    QByteArray s = "channels 256\ndetector 1\ncapacity 16\nlatency 0.001\ncurve main 300 1 0\ncurve guard 300 1 0\n"
                   "guard 0\nhv-main 900\nhv-guard 900\n";
    for (int n = 1; n <= 16; ++n)
        s += "pos " + QByteArray::number(n) + " 1-100:" + QByteArray::number(n) + "\n";
    return s + extra;
}

// The table as a window saves it (CP1250, CR LF): planchet rows, columns, start planchet, stamp,
// then one line per row of 21 cells: planchet number, VZO, no sample text or note, the counting
// time and one cycle.
inline QByteArray seriesTable(int rows, int seconds)
{
    QByteArray out = QByteArray::number(rows) + "\r\n" + QByteArray::number(SeriesColumns) + "\r\n1\r\n13.12.2026 10:00\r\n";
    for (int r = 1; r <= rows; ++r) {
        QList<QByteArray> cells(SeriesColumns);
        cells[0] = QByteArray::number(r);
        cells[1] = "VZO";
        cells[4] = QByteArray::number(seconds);
        cells[5] = "1";
        out += cells.join('\t') + "\r\n";
    }
    return out;
}

// set-config arguments that open every discriminator window over channels 1..channels.
inline QStringList wholeSpectrumWindows(int channels)
{
    QStringList out;
    for (const char *w : {"WindowAlpha4", "WindowAlpha4Plateau", "WindowTrev", "WindowTrevPlateau", "WindowAlpha5",
                          "WindowAlpha5Plateau", "WindowBeta", "WindowBetaPlateau"})
        out << QString::fromLatin1(w) + QStringLiteral(".lower=1")
            << QString::fromLatin1(w) + QStringLiteral(".upper=") + QString::number(channels);
    return out;
}

struct SeriesFolder {
    PtySim sim;
    QTemporaryDir home;
    QString input;

    // The automaton's clock runs 50 times faster: a 1-s count takes 20 ms, a planchet move 40 ms.
    bool prepare(const QByteArray &scenario, int rows, int seconds)
    {
        if (!home.isValid() || !sim.start(scenario, {QStringLiteral("--speed"), QStringLiteral("50")}))
            return false;
        const QString h = home.path();
        input = home.filePath(QStringLiteral("vstup.csn"));
        return orvaCz({"init-home", h, "--port", "1"}).code == 0
            && orvaCz({"map-port", "--home", h, "1", sim.path}).code == 0
            // The scenario's detector and channels, windows over the whole spectrum, the §5
            // standard's voltage within what a scintillation detector takes; no settling pause
            // before each count.
            && orvaCz(QStringList{"set-config", "--home", h, "Detector=1", "AdcChannels=256", "MeasureInterval=0",
                                  "StandardRecord1.mainHv=900"}
                      + wholeSpectrumWindows(256))
                       .code
                   == 0
            && writeFileAtomically(input, seriesTable(rows, seconds));
    }

    QStringList args(const QStringList &extra = {}) const
    {
        return QStringList{"run-series", input, "--method", QString::number(SeriesMethod), "--home", home.path()} + extra;
    }

    // A result file read as the window reads it; the error or warning of the reader in 'problem'.
    static SampleTable read(const QString &path, QString *problem = nullptr)
    {
        SampleTable t;
        QByteArray bytes;
        QString why;
        if (!readWholeFile(path, kTestFileLimit, bytes, &why)) {
            if (problem)
                *problem = why;
            return t;
        }
        const TableRead r = decodeResultText(bytes, t, SeriesMethod);
        if (problem)
            *problem = !r.error.isEmpty() ? r.error : r.warning;
        return t;
    }
};

// A series takes seconds; the bound only ends one that hangs, also on a machine under heavy load.
constexpr int kSeriesTimeoutMs = 180000;

// The frames the automaton received, without the link tests.
inline QStringList framesReceived(PtySim &sim)
{
    QStringList out;
    for (const QString &l : sim.control("transcript"))
        if (l.startsWith(QLatin1String("> ")) && l != QLatin1String("> 85"))
            out << l.mid(2);
    return out;
}

// "Name=value" lines of a command's stdout.
inline QString printedValue(const CliRun &r, const QString &name)
{
    for (const QString &l : r.lines())
        if (l.startsWith(name + u'='))
            return l.mid(name.size() + 1);
    return QStringLiteral("(missing)");
}

} // namespace orva::test
