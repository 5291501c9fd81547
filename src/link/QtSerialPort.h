#pragma once
// The serial port over QSerialPort. "Com n" is found through ORVA-CZ.INI (Settings::portDevice).
#include "DeviceLock.h"
#include "Protocol.h"
#include "Seams.h"
#include "Settings.h"
#include <QSerialPort>

namespace orva {

class QtSerialPort : public SerialPort {
public:
    explicit QtSerialPort(const Settings &settings) : settings_(settings) {}
    ~QtSerialPort() override { close(); }

    void setPortNumber(int number) override;
    int portNumber() const override { return number_; }
    void setSettings(const QString &settings) override { text_ = settings; }
    QString settings() const override { return text_; }
    void setInputBufferSize(int bytes) override;
    bool open() override;
    void close() override;
    bool isOpen() const override { return port_.isOpen(); }
    QString errorText() const override { return error_; }
    PortError error() const override;
    int bytesWaiting() override;
    QByteArray readAll() override;
    bool write(const QByteArray &bytes) override;
    LockOutcome claimDevice() override;

    QString deviceName() const { return settings_.portDevice(number_); }

private:
    void lookAtTheLine();

    const Settings &settings_;
    // Declared before the port: the device is let go only after the port is closed.
    DeviceLock lock_;
    QSerialPort port_;
    int number_ = 0;
    QString text_ = QStringLiteral("9600,O,8,1");
    QString error_;
    bool refused_ = false;   // the last open was refused: another program holds the device
};

} // namespace orva
