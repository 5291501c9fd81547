#pragma once
// A series run the way a user gets it: the real method window (offscreen), its "Start měření",
// the run and the link behind the window's own hooks, the in-process automaton on the fake clock.
#include "TestApplication.h"
#include "PlateauModel.h"
#include "MethodWindowsWidget.h"
#include "RunSupport.h"
#include "SampleTableView.h"
#include "SeriesParts.h"
#include "StartSeries.h"
#include "TextCodec.h"
#include <QAction>
#include <QApplication>
#include <deque>
#include <functional>

namespace orva::test {

// The window's input dialogs answered from a list; an empty list closes them.
class NameInputs : public MethodInputs {
public:
    std::deque<QString> answers;
    int asked = 0;
    QString text(const QString &, const QString &, const QString &, int) override
    {
        ++asked;
        if (answers.empty())
            return {};
        QString a = answers.front();
        answers.pop_front();
        return a;
    }
    QString code(const QString &, const QStringList &, const QString &) override { return {}; }
    QString standard(const QString &, const QStringList &, int) override { return {}; }
};


// The series of one method window against the in-process automaton: what every bench of the real
// windows shares. The deriving bench makes the window and attaches it.
struct SeriesBench {
    RunBench b;
    MethodWindow *w = nullptr;
    NameInputs *inputs = nullptr;

    SeriesBench(int rows, int detector, int capacity) : b((ensureApplication(), rows), detector, capacity)
    {
        AppState &s = b.t.ctx.state;
        s.runState = RunState::Idle;
        s.resultFilePath.clear();
    }

    // The run's window; its rows are VZO samples of 10 s, and "Start měření" is answered "serie".
    void attach(MethodWindow *window, int methodId)
    {
        b.t.ctx.state.cfg.currentMethod = int16_t(methodId);
        w = window;
        auto in = std::make_unique<NameInputs>();
        inputs = in.get();
        in->answers = {QStringLiteral("serie")};
        w->setInputs(std::move(in));
        for (int r = 1; r < table().rowCount(); ++r)
            row(r, QStringLiteral("VZO"));
    }

    AppState &state() { return b.t.ctx.state; }
    SampleTable &table() { return w->table(); }
    orva::sim::Automaton &automaton() { return b.sim->automaton(); }
    void fault(const char *text) { automaton().addFault(*orva::sim::Fault::parse(QString::fromLatin1(text))); }

    void row(int r, const QString &code, int seconds = 10, int repeats = 1)
    {
        table().setText(r, 1, code);
        table().setText(r, 4, QString::number(seconds));
        table().setText(r, 5, QString::number(repeats));
    }

    // Runs 'act' once, at the first look of any wait where 'when' holds.
    void once(std::function<bool()> when, std::function<void()> act)
    {
        auto done = std::make_shared<bool>(false);
        b.t.pump->onPoll = [when, act, done] {
            if (*done || !when())
                return;
            *done = true;
            act();
        };
    }
    // The user presses "Stop měření" (only when the button lets them).
    void pressStop()
    {
        QAction *stop = w->button(MethodWindow::Stop);
        if (stop->isEnabled())
            stop->trigger();
    }
    // Planchet n is being counted and the program waits for the end of the count.
    bool countingPlanchet(int n)
    {
        b.sim->sync();
        return automaton().counting() && automaton().planchet() == n
            && b.t.status->statusText().startsWith(QStringLiteral("Probíhá měření"));
    }

    void start() { w->startMeasurement(); }

    QString savedText() const
    {
        QFile f(b.t.ctx.state.resultFilePath);
        return f.open(QIODevice::ReadOnly) ? fromCp1250(f.readAll()) : QString();
    }
    bool returned() const
    {
        const auto moves = b.commandsWith(113);
        return !moves.empty() && moves.back() == B({113, 0, 0});
    }
};

// The method windows on their own, wired to the run as the program wires them.
struct WindowBench : SeriesBench {
    SeriesParts parts;
    PlateauModel &plateau;   // the plateau window's model, as the program has one
    MethodWindows &windows;

    WindowBench(int methodId, int rows, int detector = 1, int capacity = 16)
        : SeriesBench(rows, detector, capacity), parts(b.t.ctx), plateau(parts.plateau()), windows(parts.windows())
    {
        // The command engine and the run reach the window the way the program does.
        b.hooks = nullptr;
        attach(windows.window(methodId), methodId);
    }
};

} // namespace orva::test
