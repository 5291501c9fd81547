#pragma once
// Tones as a generated sine through the default audio output; silent where Qt Multimedia or an
// output device is missing. Tones play one after another without blocking the caller.
#include "Seams.h"
#include <QElapsedTimer>
#include <QObject>

namespace orva {

class AudioTone : public QObject, public Tone {
    Q_OBJECT
public:
    explicit AudioTone(QObject *parent = nullptr);
    void play(int frequencyHz, int durationMs) override;
    // Milliseconds until the tones queued so far have played.
    int queuedMs() const;

private:
    void start(int frequencyHz, int durationMs);
    QElapsedTimer clock_;
    qint64 queueEnd_ = 0;   // on clock_
};

} // namespace orva
