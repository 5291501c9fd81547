#pragma once
// A method window's table run against the in-process automaton: the table, the saves, the
// evaluations and the conversation are all recorded.
#include "ByteRecord.h"
#include "Bytes.h"
#include "Files.h"
#include "MeasurePlanchet.h"
#include "Numbers.h"
#include "RunDescription.h"
#include "SampleTable.h"
#include "SeriesRun.h"
#include "SimSupport.h"
#include <QDir>
#include <QFile>

namespace orva::test {

// The window side of the hooks for the runs that need no window, the table standing for the run's
// method window: a row mark selects the row, as the window does, and colouring colours every cell
// of the current row. Like the windows' hooks, a call for a code without a window reaches nothing,
// and neither does a mark outside the table (both are kept in 'refused').
class TableHooks : public RecordingHooks {
public:
    TableHooks(SampleTable &t, const AppState &state) : RecordingHooks(state), table(t) {}
    SampleTable &table;
    void markCurrentRow(int row) override
    {
        const size_t before = markedRows.size();
        RecordingHooks::markCurrentRow(row);
        if (markedRows.size() > before)
            table.setSelection({row, row, 1, 1});
    }
    void colourCurrentRow(int m, int32_t rgb) override
    {
        const size_t before = colouredRows.size();
        RecordingHooks::colourCurrentRow(m, rgb);
        if (colouredRows.size() == before)
            return;
        const QColor colour(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
        for (int c = 0; c < table.columnCount(); ++c)
            table.setBackground(table.currentRow(), c, colour);
    }

protected:
    bool rowInside(const char *call, int row) override
    {
        if (row < table.rowCount())
            return RecordingHooks::rowInside(call, row);
        refused << QStringLiteral("%1 for row %2 of %3").arg(QLatin1String(call)).arg(row).arg(table.rowCount() - 1);
        return false;
    }
};

// Frame with a 16-bit value, high byte first.
inline QByteArray W(int code, int value) { return B({code, (value >> 8) & 0xFF, value & 0xFF}); }

struct RunBench {
    TestContext t;
    orva::sim::SimPort *sim = nullptr;
    SampleTable table;
    TableHooks *hooks = nullptr;
    int saves = 0;
    std::vector<EvaluationRequest> evaluations;
    bool evaluationResult = true;
    int settleWaits = 0;
    QString savedPath;

    // Planchet n holds n counts per second in channels 1..100; the voltages sit far on the plateau.
    static orva::sim::Scenario scenario(int detector, int capacity = 16)
    {
        orva::sim::Scenario s;
        s.detector = detector;
        s.capacity = capacity;
        s.curves[QStringLiteral("main")] = orva::sim::Curve{300, 1, 0};
        s.curves[QStringLiteral("guard")] = orva::sim::Curve{300, 1, 0};
        s.guardRate = 0;
        for (int n = 1; n <= capacity; ++n) {
            orva::sim::Position p;
            p.kind = orva::sim::Position::Loaded;
            p.groups.push_back(orva::sim::Group{1, 100, double(n), QStringLiteral("main")});
            s.positions[n] = p;
        }
        return s;
    }

    explicit RunBench(int rows, int detector = 1, int capacity = 16)
    {
        sim = &attachSimulator(t, scenario(detector, capacity));
        AppState &s = t.ctx.state;
        s.cfg.changerCapacity = int16_t(capacity);
        s.cfg.planchetCount = int16_t(rows);
        s.cfg.measureInterval = 2;
        s.cfg.hvSettleTime = 5;
        s.cfg.saveSpectra = true;
        for (auto &w : s.cfg.windows)
            w = DiscriminatorWindow{1, 256};
        for (int i = 0; i < 6; ++i) {
            s.cfg.standards[i].mainHv = int16_t(900 + 10 * i);
            s.cfg.standards[i].secondaryHv = int16_t(500 + 10 * i);
        }
        s.runState = RunState::Measuring;
        QDir(t.ctx.home).mkpath(QStringLiteral("EP"));
        s.resultFilePath = QDir(t.ctx.home).filePath(QStringLiteral("EP/SERIE.DEP"));
        savedPath = s.resultFilePath;
        table.resize(rows + 1, 22);
        for (int r = 1; r <= rows; ++r) {
            table.setText(r, 0, QString::number(r));
            table.setText(r, 3, QStringLiteral("popis vzorku v misce č.") + QString::number(r));
            table.setText(r, 4, QStringLiteral("10"));
            table.setText(r, 5, QStringLiteral("1"));
        }
        auto h = std::make_unique<TableHooks>(table, t.ctx.state);
        hooks = h.get();
        t.ctx.hooks = std::move(h);
        t.ctx.services.hvSettleWait = [this](double) { ++settleWaits; };
        t.pump->pollStep = 0.02;
        // A series start asks for the voltages when row 1 holds no standard; the bench says Yes.
        t.dialogs->standing.push_back({QStringLiteral("stanovit VN ze souboru"), MsgResult::Yes, {}, 0, false});
    }

    void row(int r, const QString &code, int seconds = 10, int repeats = 1)
    {
        table.setText(r, 1, code);
        table.setText(r, 4, QString::number(seconds));
        table.setText(r, 5, QString::number(repeats));
    }

    QByteArray dump() const
    {
        QStringList lines;
        for (int r = 0; r < table.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < table.columnCount(); ++c)
                cells << table.text(r, c);
            lines << cells.join('\t');
        }
        return joinLinesCp1250(lines);
    }

    RunTarget target()
    {
        RunTarget target;
        target.table = &table;
        target.saveTable = [this] {
            ++saves;
            return writeFileAtomically(savedPath, dump());
        };
        target.evaluate = [this](SampleTable &, AppContext &, const EvaluationRequest &req) {
            evaluations.push_back(req);
            return evaluationResult;
        };
        return target;
    }

    // Runs the window's series; returns the run for its outcome.
    bool run(int methodId)
    {
        const RunDescription *d = runDescriptionFor(methodId);
        if (!d)
            return false;
        SeriesRun r(t.ctx, *d, target());
        r.run();
        return r.completed();
    }

    QByteArray savedFile() const
    {
        QFile f(savedPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::vector<QByteArray> commands() const { return sim->automaton().commands(); }
    // The commands without the mechanics initialisation and status questions.
    std::vector<QByteArray> commandsWith(uint8_t first) const
    {
        std::vector<QByteArray> out;
        for (const auto &c : commands())
            if (uint8_t(c[0]) == first)
                out.push_back(c);
        return out;
    }
};

} // namespace orva::test
