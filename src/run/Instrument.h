#pragma once
// What the run needs of the instrument link: the command engine, the decoding of the data block
// with the spectrum it leaves, and the communication log.
#include <QString>
#include <QVector>
#include <cstdint>

namespace orva {

class Instrument {
public:
    virtual ~Instrument() = default;
    // AutomatCommand: the outcome comes back through the state (RunState, LinkUp, Er marks).
    virtual void command(int code, int p1 = 0, int p2 = 0) = 0;
    // ParseDataBlock on the last received block: fills LastCounts and the transferred spectrum.
    virtual void parseDataBlock() = 0;
    // Channels 1..1024 of the last transfer (index 0 = channel 1).
    virtual QVector<int32_t> transferredSpectrum() const = 0;
    // ShortCountMeasurement: the one-second test count before a series.
    virtual void shortCount() = 0;
    virtual void log(const QString &line) = 0;
};

} // namespace orva
