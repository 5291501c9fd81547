#pragma once
// A serial port whose far end is a small script run on the fake clock: each written frame may
// schedule answer bytes after a delay. Bytes due while the port is closed are lost, as on a line.
#include "Fakes.h"
#include <functional>
#include <vector>

namespace orva::test {

class ScriptPort : public SerialPort {
public:
    explicit ScriptPort(FakeClock &clock) : clock_(clock) {}

    // Called for every frame written; schedule the answer with sendAfter().
    std::function<void(const QByteArray &frame)> onWrite;
    std::vector<QByteArray> written;
    int opens = 0, closes = 0;
    bool openFails = false;

    void sendAfter(double delay, const QByteArray &bytes) { pending_.push_back({now() + delay, bytes}); }
    void dropPending() { pending_.clear(); }

    void setPortNumber(int n) override { number_ = n; }
    int portNumber() const override { return number_; }
    void setSettings(const QString &s) override { settings_ = s; }
    QString settings() const override { return settings_; }
    void setInputBufferSize(int) override {}
    bool open() override
    {
        if (openFails)
            return false;
        ++opens;
        open_ = true;
        return true;
    }
    void close() override
    {
        if (open_)
            ++closes;
        open_ = false;
        inbox_.clear();
    }
    bool isOpen() const override { return open_; }
    QString errorText() const override { return {}; }
    PortError error() const override { return PortError::None; }
    int bytesWaiting() override
    {
        deliver();
        return int(inbox_.size());
    }
    QByteArray readAll() override
    {
        deliver();
        QByteArray b = inbox_;
        inbox_.clear();
        return b;
    }
    bool write(const QByteArray &bytes) override
    {
        if (!open_)
            return false;
        written.push_back(bytes);
        if (onWrite)
            onWrite(bytes);
        return true;
    }

    // Frames written other than the link probe.
    std::vector<QByteArray> commands() const
    {
        std::vector<QByteArray> out;
        for (const QByteArray &w : written)
            if (w != QByteArray(1, char(85)))
                out.push_back(w);
        return out;
    }

private:
    struct Pending {
        double at;
        QByteArray bytes;
    };
    void deliver()
    {
        for (auto it = pending_.begin(); it != pending_.end();) {
            const double now = this->now();
            if (now >= it->at) {
                if (open_)
                    inbox_ += it->bytes;
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
    }

    double now() const { return clock_.monotonic; }

    FakeClock &clock_;
    std::vector<Pending> pending_;
    QByteArray inbox_;
    int number_ = 1;
    QString settings_;
    bool open_ = false;
};

} // namespace orva::test
