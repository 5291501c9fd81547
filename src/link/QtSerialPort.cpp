#include "QtSerialPort.h"
#include <QAbstractEventDispatcher>

namespace orva {

void QtSerialPort::setInputBufferSize(int bytes)
{
    port_.setReadBufferSize(bytes);
}

void QtSerialPort::setPortNumber(int number)
{
    number_ = number;
    if (lock_.held() && lock_.device() != deviceName())
        lock_.release();   // another device from now on: the one used so far is free for others
}

LockOutcome QtSerialPort::claimDevice()
{
    return lock_.acquire(deviceName());
}

bool QtSerialPort::open()
{
    error_.clear();
    refused_ = false;
    if (port_.isOpen())
        return true;
    const std::optional<PortParams> p = parsePortSettings(text_);
    if (!p) {
        error_ = QStringLiteral("invalid settings \"%1\"").arg(text_);
        return false;
    }
    // Never opened without its lock: opening alone sets the line of the program that holds it.
    const QString device = deviceName();
    const LockOutcome claim = lock_.acquire(device);
    if (claim.refused()) {
        error_ = deviceRefusedLine(number_, device, claim);
        refused_ = true;
        return false;
    }
    port_.setPortName(device);
    // What went wrong with the device before (it went away) says nothing about this opening.
    port_.clearError();
    if (!port_.open(QIODevice::ReadWrite)) {
        error_ = port_.errorString();
        return false;
    }
    if (!lock_.covers(port_.handle())) {
        // The device appeared, or its name moved to another one, after the lock was looked at.
        lock_.release();
        const LockOutcome again = lock_.acquire(device);
        if (again.refused() || !lock_.covers(port_.handle())) {
            port_.close();
            error_ = again.refused() ? deviceRefusedLine(number_, device, again) : device + QStringLiteral(": changed while opened");
            refused_ = true;
            return false;
        }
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
    // A pseudo-terminal (the simulator) keeps neither parity nor data bits and may refuse to
    // change them once open; a real line must take them.
    const bool pseudoTerminal = port_.portName().startsWith(QLatin1String("/dev/pts/"))
        || port_.portName().startsWith(QLatin1String("pts/"));
    const char *step = "speed";
    bool ok = port_.setBaudRate(p->baud);
    if (ok && (step = "parity"))
        ok = port_.setParity(parity) || pseudoTerminal;
    if (ok && (step = "data bits"))
        ok = port_.setDataBits(QSerialPort::DataBits(p->dataBits)) || pseudoTerminal;
    if (ok && (step = "stop bits"))
        ok = port_.setStopBits(stop);
    if (ok && (step = "flow control"))
        ok = port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) {
        error_ = QString::fromLatin1(step) + QStringLiteral(": ") + port_.errorString();
        port_.close();
        return false;
    }
    return true;
}

PortError QtSerialPort::error() const
{
    if (refused_)
        return PortError::Other;
    switch (port_.error()) {
    case QSerialPort::NoError:
    case QSerialPort::TimeoutError:   // only the blocking waits report it; it means nothing came
        return PortError::None;
    case QSerialPort::ResourceError:  // the device disappeared (hang-up of a pseudo-terminal too)
    case QSerialPort::ReadError:      // a read that failed or found the end of the file
        return port_.isOpen() ? PortError::DeviceGone : PortError::Other;
    case QSerialPort::DeviceNotFoundError:
        return PortError::DeviceNotFound;
    default:
        return PortError::Other;
    }
}

void QtSerialPort::close()
{
    if (port_.isOpen())
        port_.close();
}

void QtSerialPort::lookAtTheLine()
{
    // The event loop's notifier fills the buffer while the pump lets events run; without an
    // event dispatcher on this thread nothing would, so read the line directly.
    if (port_.bytesAvailable() == 0 && !QAbstractEventDispatcher::instance())
        port_.waitForReadyRead(0);
}

int QtSerialPort::bytesWaiting()
{
    if (!port_.isOpen())
        return 0;
    lookAtTheLine();
    return int(port_.bytesAvailable());
}

QByteArray QtSerialPort::readAll()
{
    if (!port_.isOpen())
        return {};
    lookAtTheLine();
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
