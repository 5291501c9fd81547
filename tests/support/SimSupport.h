#pragma once
// Puts the in-process automaton simulator behind a test context's serial port:
//
//     orva::test::TestContext t;
//     auto &sim = orva::test::attachSimulator(t);            // or attachSimulator(t, scenario)
//     ... run the program's code; waiting (t.pump->runEvents) moves the fake clock and the automaton with it
//     EXPECT_EQ(sim.automaton().commands()[0], QByteArray("\x03\x02\x58", 3));
//
// The port number (1) and the line settings of the scenario are also written into the context's
// configuration, so that code which configures the port from it talks to the automaton.
// Link the test with orva_sim.
#include "Fakes.h"
#include "SimPort.h"

namespace orva::test {

inline orva::sim::SimPort &attachSimulator(TestContext &t, orva::sim::Scenario scenario = {})
{
    auto port = std::make_unique<orva::sim::SimPort>(*t.clock, std::move(scenario));
    orva::sim::SimPort &ref = *port;
    const auto &s = ref.automaton().scenario();
    ref.setPortNumber(1);
    ref.setSettings(s.line.text());
    t.ctx.state.cfg.portNumber = 1;
    t.ctx.state.cfg.portSettings = s.line.text();
    t.ctx.state.cfg.adcChannels = int16_t(s.channels);
    t.ctx.state.cfg.detector = int16_t(s.detector);
    t.ctx.port = std::move(port);
    return ref;
}

} // namespace orva::test
