#pragma once
// The serial port seam played by the simulated automaton, for in-process tests. Time is the given
// clock's (the tests' fake clock): whatever the automaton has put on the line up to the clock's
// present moment is waiting to be read. Every call catches up with the clock, so nothing needs to
// be hooked into the event pump; sync() does the same explicitly.
//
// When the automaton vanishes (the 'vanish' fault: a USB adapter pulled), the port behaves like a
// serial port whose device is gone: it stays open until closed, error() turns to DeviceGone
// and errorText() to the system's "Input/output error", nothing more arrives (bytes that had
// arrived before can still be read), writes fail, and opening fails afterwards with
// DeviceNotFound ("No such file or directory").
#include "Automaton.h"
#include "Seams.h"
#include <optional>

namespace orva::sim {

class SimPort : public orva::SerialPort {
public:
    explicit SimPort(const orva::Clock &clock, Scenario scenario = {});

    Automaton &automaton() { return automaton_; }
    const Automaton &automaton() const { return automaton_; }
    void sync();

    // The port number the automaton's cable is on; 0 = whichever number is opened.
    void setDevicePort(int number) { devicePort_ = number; }
    // Bytes lost because the input buffer was full.
    int overflowBytes() const { return overflow_; }
    int opens() const { return opens_; }
    orva::PortError error() const override { return errorKind_; }
    int closes() const { return closes_; }

    void setPortNumber(int number) override { portNumber_ = number; }
    int portNumber() const override { return portNumber_; }
    void setSettings(const QString &settings) override { settings_ = settings; }
    QString settings() const override { return settings_; }
    void setInputBufferSize(int bytes) override { bufferSize_ = bytes; }
    bool open() override;
    void close() override;
    bool isOpen() const override { return open_; }
    QString errorText() const override { return error_; }
    int bytesWaiting() override;
    QByteArray readAll() override;
    bool write(const QByteArray &bytes) override;

private:
    bool connected() const;   // open, on the automaton's cable, with its line settings
    void fail(orva::PortError kind, const QString &text);

    const orva::Clock &clock_;
    Automaton automaton_;
    double lastClock_ = 0;
    int portNumber_ = 0;
    int devicePort_ = 0;
    QString settings_ = QStringLiteral("9600,O,8,1");
    int bufferSize_ = 0;
    bool open_ = false;
    QString error_;
    orva::PortError errorKind_ = orva::PortError::None;
    bool gone_ = false;       // the device has vanished
    QByteArray input_;
    int overflow_ = 0;
    int opens_ = 0, closes_ = 0;
};

} // namespace orva::sim
