/*
 * Plays sine tones through the default audio output, one after another, on a millisecond clock.
 * play books each tone a slot that starts at the later of now and the end of the tones already
 * booked. It then starts the tone at once, or later through a single-shot timer. start makes
 * 16-bit mono samples at 22050 Hz and gives them to a QAudioSink, which deletes itself once it
 * runs dry or fails. Without Qt Multimedia start plays nothing, but the queue times still advance.
 */
#include "AudioTone.h"
#include <QTimer>
#include <QtMath>
#include <algorithm>
#ifdef ORVA_HAVE_MULTIMEDIA
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#endif

namespace orva {

AudioTone::AudioTone(QObject *parent) : QObject(parent)
{
    clock_.start();
}

int AudioTone::queuedMs() const
{
    // queueEnd_ is a time on clock_, so this is the time left; it is clamped to 0 once the queue
    // has drained.
    return int(std::max<qint64>(0, queueEnd_ - clock_.elapsed()));
}

void AudioTone::play(int frequencyHz, int durationMs)
{
    if (durationMs <= 0)
        return;
    const qint64 now = clock_.elapsed();
    // For example, with now 1000, queueEnd_ 1300 and a duration of 200: the tone begins at 1300,
    // queueEnd_ becomes 1500, and the timer fires after 300 ms.
    const qint64 begin = std::max(now, queueEnd_);
    queueEnd_ = begin + durationMs;
    if (begin == now)
        start(frequencyHz, durationMs);
    else
        QTimer::singleShot(int(begin - now), this, [=, this] { start(frequencyHz, durationMs); });
}

void AudioTone::start(int frequencyHz, int durationMs)
{
#ifdef ORVA_HAVE_MULTIMEDIA
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    QAudioFormat format;
    format.setSampleRate(22050);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return;
    // 200 ms gives 22050 * 200 / 1000 = 4410 samples, which is 8820 bytes.
    const int samples = format.sampleRate() * durationMs / 1000;
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    auto *out = reinterpret_cast<qint16 *>(pcm.data());
    for (int i = 0; i < samples; ++i)
        out[i] = qint16(12000 * std::sin(2 * M_PI * frequencyHz * i / format.sampleRate()));
    auto *sink = new QAudioSink(device, format, this);
    // The buffer is a child of the sink, so it goes when the sink is deleted.
    auto *buffer = new QBuffer(sink);
    buffer->setData(pcm);
    buffer->open(QIODevice::ReadOnly);
    connect(sink, &QAudioSink::stateChanged, sink, [sink](QAudio::State st) {
        // Idle means the buffer has run out. Disconnecting before stop() keeps the state change
        // from stop() out of this handler.
        if (st == QAudio::IdleState || (st == QAudio::StoppedState && sink->error() != QAudio::NoError)) {
            sink->disconnect();
            sink->stop();
            sink->deleteLater();
        }
    });
    sink->start(buffer);
#else
    (void)frequencyHz;
    (void)durationMs;
#endif
}

} // namespace orva
