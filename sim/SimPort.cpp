#include "SimPort.h"

namespace orva::sim {

SimPort::SimPort(const orva::Clock &clock, Scenario scenario)
    : clock_(clock), automaton_(std::move(scenario))
{
    // Start the automaton's time at the clock's, so frame times read like clock times.
    lastClock_ = clock_.monotonicSeconds();
    automaton_.advanceTo(lastClock_);
}

void SimPort::sync()
{
    const double nowClock = clock_.monotonicSeconds();
    const double delta = nowClock - lastClock_;
    lastClock_ = nowClock;
    automaton_.advance(delta);
    const QByteArray arrived = automaton_.read();
    // Bytes arriving at a closed port (or a port on another line) are lost.
    if (!arrived.isEmpty() && connected()) {
        int room = int(arrived.size());
        if (bufferSize_ > 0)
            room = std::max(0, std::min(room, bufferSize_ - int(input_.size())));
        input_.append(arrived.left(room));
        overflow_ += int(arrived.size()) - room;
    }
    // The automaton holds back what it had not handed over when it vanished, so what arrived
    // above came before.
    if (!gone_ && automaton_.vanishedAt()) {
        gone_ = true;
        if (open_)
            fail(orva::PortError::DeviceGone, QStringLiteral("Input/output error"));
    }
}

void SimPort::fail(orva::PortError kind, const QString &text)
{
    errorKind_ = kind;
    error_ = text;
}

bool SimPort::connected() const
{
    if (!open_ || (devicePort_ > 0 && portNumber_ != devicePort_))
        return false;
    auto line = LineSettings::parse(settings_);
    return line && *line == automaton_.scenario().line;
}

bool SimPort::open()
{
    sync();
    if (open_) {
        error_ = QStringLiteral("port already open");
        return false;
    }
    if (portNumber_ < 1) {
        error_ = QStringLiteral("no port");
        return false;
    }
    if (!LineSettings::parse(settings_)) {
        error_ = QStringLiteral("invalid settings: ") + settings_;
        return false;
    }
    if (gone_) {
        fail(orva::PortError::DeviceNotFound, QStringLiteral("No such file or directory"));
        return false;
    }
    fail(orva::PortError::None, {});
    open_ = true;
    ++opens_;
    return true;
}

void SimPort::close()
{
    sync();
    if (open_)
        ++closes_;
    open_ = false;
    input_.clear();
    fail(orva::PortError::None, {});
}

int SimPort::bytesWaiting()
{
    sync();
    return int(input_.size());
}

QByteArray SimPort::readAll()
{
    sync();
    QByteArray out;
    out.swap(input_);
    return out;
}

bool SimPort::write(const QByteArray &bytes)
{
    sync();
    if (!open_) {
        error_ = QStringLiteral("port not open");
        return false;
    }
    if (gone_) {
        fail(orva::PortError::DeviceGone, QStringLiteral("Input/output error"));
        return false;
    }
    if (devicePort_ > 0 && portNumber_ != devicePort_)
        return true;   // written into a line where nobody listens
    auto line = LineSettings::parse(settings_);
    if (line && *line == automaton_.scenario().line)
        automaton_.receive(bytes);
    else
        automaton_.receiveGarbled(bytes);
    return true;
}

} // namespace orva::sim
