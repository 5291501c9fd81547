#include "QtSerialPort.h"

namespace orva {

void QtSerialPort::setInputBufferSize(int bytes)
{
    port_.setReadBufferSize(bytes);
}

bool QtSerialPort::open()
{
    error_.clear();
    if (port_.isOpen())
        return true;
    const std::optional<PortParams> p = parsePortSettings(text_);
    if (!p) {
        error_ = QStringLiteral("invalid settings \"%1\"").arg(text_);
        return false;
    }
    port_.setPortName(deviceName());
    if (!port_.open(QIODevice::ReadWrite)) {
        error_ = port_.errorString();
        return false;
    }
    QSerialPort::Parity parity = QSerialPort::NoParity;
    switch (p->parity.unicode()) {
    case 'e': parity = QSerialPort::EvenParity; break;
    case 'm': parity = QSerialPort::MarkParity; break;
    case 'o': parity = QSerialPort::OddParity; break;
    case 's': parity = QSerialPort::SpaceParity; break;
    default: break;
    }
    const QSerialPort::StopBits stop = p->stopBits == QLatin1String("2") ? QSerialPort::TwoStop
        : p->stopBits == QLatin1String("1.5")                           ? QSerialPort::OneAndHalfStop
                                                                        : QSerialPort::OneStop;
    const bool ok = port_.setBaudRate(p->baud) && port_.setParity(parity)
        && port_.setDataBits(QSerialPort::DataBits(p->dataBits)) && port_.setStopBits(stop)
        && port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) {
        error_ = port_.errorString();
        port_.close();
        return false;
    }
    return true;
}

void QtSerialPort::close()
{
    if (port_.isOpen())
        port_.close();
}

int QtSerialPort::bytesWaiting()
{
    if (!port_.isOpen())
        return 0;
    // Without a running event loop the notifier never fills the buffer: look at the line now.
    if (port_.bytesAvailable() == 0)
        port_.waitForReadyRead(0);
    return int(port_.bytesAvailable());
}

QByteArray QtSerialPort::readAll()
{
    if (!port_.isOpen())
        return {};
    if (port_.bytesAvailable() == 0)
        port_.waitForReadyRead(0);
    return port_.readAll();
}

bool QtSerialPort::write(const QByteArray &bytes)
{
    if (!port_.isOpen())
        return false;
    if (port_.write(bytes) != bytes.size())
        return false;
    // Send now: the caller waits for the answer without necessarily running the event loop.
    port_.flush();
    if (port_.bytesToWrite() > 0)
        port_.waitForBytesWritten(100);
    return true;
}

} // namespace orva
