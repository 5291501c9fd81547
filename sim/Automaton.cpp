#include "Automaton.h"
#include <algorithm>
#include <cmath>

namespace orva::sim {

namespace {

constexpr uint8_t LinkByte = 85;
constexpr uint8_t StopByte = 6;
constexpr uint8_t EndOfCount = 15;
// A frame whose bytes are further apart than this is taken as broken.
constexpr double FrameGap = 0.5;

bool startsFrame(uint8_t b)
{
    return (b >= 1 && b <= 5) || b == 7 || (b >= 112 && b <= 126);
}

bool isSingleStep(uint8_t b)
{
    return b >= 114 && b <= 124 && b != 122;
}

void putBigEndian(QByteArray &block, int offset, uint32_t v, int size)
{
    for (int i = 0; i < size; ++i)
        block[offset + i] = char((v >> (8 * (size - 1 - i))) & 0xFF);
}

QString bytesText(const QByteArray &bytes)
{
    QStringList out;
    const int n = int(bytes.size());
    for (int i = 0; i < n; ++i) {
        if (n > 24 && i == 8) {
            out << QStringLiteral("... (%1 bytes) ...").arg(n);
            i = n - 8;
        }
        out << QString::number(uint8_t(bytes[i]));
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

Automaton::Automaton(Scenario scenario) : s_(std::move(scenario)), rng_(s_.noiseSeed)
{
    mainHv_ = s_.mainHv;
    guardHv_ = s_.guardHv;
    const auto initial = s_.faults;
    s_.faults.clear();
    for (const Fault &f : initial)
        addFault(f);
    last_.spectrum.assign(size_t(s_.channels), 0);
    last_.detector = s_.detector;
}

void Automaton::schedule(double at, std::function<void()> fn)
{
    events_.emplace(at, std::move(fn));
}

void Automaton::advanceTo(double time)
{
    while (!events_.empty() && events_.begin()->first <= time) {
        auto node = events_.extract(events_.begin());
        now_ = std::max(now_, node.key());
        node.mapped()();
    }
    now_ = std::max(now_, time);
}

std::optional<double> Automaton::nextEventTime() const
{
    std::optional<double> next;
    if (!events_.empty())
        next = events_.begin()->first;
    double release = 0;
    releasedBy(now_, &release);
    if (release > now_ && (!next || release < *next))
        next = release;
    return next;
}

int Automaton::releasedBy(double time, double *nextRelease) const
{
    // The receiving UART hands bytes over when its FIFO holds 'fifo' of them, or when the line
    // has been quiet for four byte times after the last one; so the bytes of one answer come
    // together and a long block comes in handfuls.
    const double timeout = 4 * s_.line.secondsPerByte();
    const int trigger = std::max(1, s_.fifo);
    int released = 0;
    int group = 0;
    for (size_t i = 0; i < out_.size(); ++i) {
        const double at = out_[i].second;
        if (at > time) {
            if (nextRelease)
                *nextRelease = group > 0 ? std::min(out_[i - 1].second + timeout, at) : at;
            return released;
        }
        ++group;
        const bool nextLate = i + 1 == out_.size() || out_[i + 1].second > at + timeout;
        if (group == trigger || (nextLate && at + timeout <= time)) {
            released += group;
            group = 0;
        } else if (nextLate) {
            if (nextRelease)
                *nextRelease = at + timeout;
            return released;
        }
    }
    if (nextRelease)
        *nextRelease = 0;
    return released;
}

void Automaton::receive(const QByteArray &bytes)
{
    const double perByte = s_.line.secondsPerByte();
    for (char c : bytes) {
        const double arrival = std::max(now_, inputFreeAt_) + perByte;
        inputFreeAt_ = arrival;
        const uint8_t b = uint8_t(c);
        schedule(arrival, [this, b] { onByte(b); });
    }
}

void Automaton::receiveGarbled(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    frames_.push_back({now_, bytes, FrameKind::Garbled, 1, false});
}

int Automaton::available() const
{
    return releasedBy(now_, nullptr);
}

QByteArray Automaton::read(int max)
{
    int n = releasedBy(now_, nullptr);
    if (max >= 0)
        n = std::min(n, max);
    QByteArray out;
    for (int i = 0; i < n; ++i) {
        out.append(char(out_.front().first));
        out_.pop_front();
    }
    return out;
}

void Automaton::addFault(const Fault &fault)
{
    if (fault.kind == FaultKind::DetectorChanged) {
        // Someone swapped the detector: it is fitted now and the next start reports it.
        s_.detector = fault.value;
        detectorChangeToReport_ = fault.value;
        return;
    }
    faults_.push_back(fault);
}

void Automaton::clearFaults()
{
    faults_.clear();
    detectorChangeToReport_.reset();
}

void Automaton::clearFaults(FaultKind kind)
{
    if (kind == FaultKind::DetectorChanged)
        detectorChangeToReport_.reset();
    std::erase_if(faults_, [kind](const Fault &f) { return f.kind == kind; });
}

std::optional<Fault> Automaton::take(FaultKind kind, int code)
{
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        if (it->kind != kind)
            continue;
        if ((kind == FaultKind::Silent || kind == FaultKind::Answer) && it->code >= 0 && it->code != code)
            continue;
        Fault f = *it;
        if (it->remaining > 0 && --it->remaining == 0)
            faults_.erase(it);
        return f;
    }
    return std::nullopt;
}

void Automaton::onByte(uint8_t b)
{
    if (!partial_.isEmpty() && now_ - partialAt_ > FrameGap) {
        frames_.push_back({partialAt_, partial_, FrameKind::Partial, 1, false});
        partial_.clear();
    }
    if (partial_.isEmpty()) {
        if (b == LinkByte)
            onFrame(QByteArray(1, char(b)), FrameKind::LinkTest);
        else if (b == StopByte)
            onFrame(QByteArray(1, char(b)), FrameKind::Stop);
        else if (startsFrame(b)) {
            partial_.append(char(b));
            partialAt_ = now_;
        } else
            frames_.push_back({now_, QByteArray(1, char(b)), FrameKind::Unknown, 1, false});
        return;
    }
    partial_.append(char(b));
    partialAt_ = now_;
    if (partial_.size() == 3) {
        const QByteArray frame = partial_;
        partial_.clear();
        onFrame(frame, FrameKind::Command);
    }
}

void Automaton::onFrame(const QByteArray &frame, FrameKind kind)
{
    ReceivedFrame rec{now_, frame, kind, 1, true};
    for (auto it = frames_.rbegin(); it != frames_.rend(); ++it) {
        if (kind != FrameKind::LinkTest && it->kind == FrameKind::LinkTest)
            continue;
        if (it->bytes == frame && it->kind == kind)
            rec.repeat = it->repeat + 1;
        break;
    }
    const uint8_t code = uint8_t(frame[0]);
    if (take(FaultKind::Silent, code)) {
        rec.answered = false;
        frames_.push_back(rec);
        return;
    }
    frames_.push_back(rec);
    if (kind == FrameKind::LinkTest) {
        if (auto f = take(FaultKind::WrongEcho))
            reply(code, f->bytes);
        else
            reply(code, frame);
    } else if (kind == FrameKind::Stop) {
        if (counting_)
            finishCount(true);
        if (!take(FaultKind::NoStopAnswer))
            reply(code, frame);
        else
            frames_.back().answered = false;
    } else {
        command(code, uint8_t(frame[1]), uint8_t(frame[2]));
    }
}

void Automaton::reply(uint8_t code, QByteArray bytes)
{
    if (auto f = take(FaultKind::Answer, code))
        bytes = f->bytes;
    if (auto f = take(FaultKind::Stray))
        bytes.prepend(f->bytes);
    schedule(now_ + s_.latency, [this, bytes] { put(bytes); });
}

void Automaton::put(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    const double perByte = s_.line.secondsPerByte();
    for (char c : bytes) {
        lineFreeAt_ = std::max(now_, lineFreeAt_) + perByte;
        out_.emplace_back(uint8_t(c), lineFreeAt_);
    }
    sent_.push_back({now_, bytes});
}

void Automaton::sendStatusLater(double delay, uint8_t status)
{
    if (take(FaultKind::NoStatus))
        return;
    if (auto f = take(FaultKind::Mechanics))
        status = uint8_t(f->value);
    schedule(now_ + s_.latency + delay, [this, status] {
        status_ = status;
        put(QByteArray(1, char(status)));
    });
}

uint8_t Automaton::moveStatus(int planchet) const
{
    if (planchet == 0)
        return 0;
    if (planchet > s_.capacity)
        return 0x01;   // the magazine cannot reach that position
    return s_.position(planchet).kind == Position::Absent ? 0x40 : 0;
}

void Automaton::command(uint8_t code, uint8_t p1, uint8_t p2)
{
    const int value = p1 * 256 + p2;
    switch (code) {
    case 1:
    case 4:
        mainHv_ = value;
        mainHvCommand_ = code;
        reply(code, QByteArray(1, char(code)));
        break;
    case 2:
        guardHv_ = value;
        reply(code, QByteArray(1, char(code)));
        break;
    case 3:
        countTime_ = value;
        reply(code, QByteArray(1, char(code)));
        break;
    case 5: {
        QByteArray answer("\x05", 1);
        bool start = true;
        if (take(FaultKind::DetectorRemoved)) {
            answer.append(char(3));
            start = false;
        } else if (detectorChangeToReport_) {
            answer.append(char(*detectorChangeToReport_));
            detectorChangeToReport_.reset();
            start = false;
        } else if (take(FaultKind::LidOpen)) {
            answer.append(char(s_.detector + 4));
            start = false;
        } else if (take(FaultKind::ChamberNotReady)) {
            answer.append(char(4));
            start = false;
        }
        reply(code, answer);
        if (start)
            startCount();
        break;
    }
    case 7:
        sendBlock();
        break;
    case 112:
        reply(code, QByteArray(1, char(code)));
        planchet_ = 0;
        sendStatusLater(s_.initTime, 0);
        break;
    case 113: {
        reply(code, QByteArray(1, char(code)));
        const uint8_t status = moveStatus(p1);
        if (status == 0 || status == 0x40)
            planchet_ = status == 0 ? p1 : 0;
        sendStatusLater(s_.moveTime, status);
        break;
    }
    case 125:
        serviceMode_ = true;
        reply(code, QByteArray(1, char(code)));
        break;
    case 126:
        serviceMode_ = false;
        reply(code, QByteArray(1, char(status_)));
        break;
    default:
        if (isSingleStep(code)) {
            reply(code, QByteArray(1, char(code)));
            sendStatusLater(s_.stepTime, 0);
        }
        break;
    }
}

void Automaton::startCount()
{
    counting_ = true;
    countStart_ = now_ + s_.latency;
    const uint64_t id = ++countId_;
    schedule(countStart_ + countTime_, [this, id] {
        if (!counting_ || id != countId_)
            return;
        finishCount(false);
        if (take(FaultKind::NoEnd))
            return;
        uint8_t end = EndOfCount;
        if (auto f = take(FaultKind::EndByte))
            end = uint8_t(f->value);
        put(QByteArray(1, char(end)));
    });
}

void Automaton::finishCount(bool stopped)
{
    const double seconds = stopped ? std::clamp(now_ - countStart_, 0.0, double(countTime_)) : countTime_;
    counting_ = false;
    ++countId_;
    last_ = measure(seconds, s_.noiseSeed != 0 ? &rng_ : nullptr);
    last_.stopped = stopped;
}

CountResult Automaton::expectedCount(double seconds) const
{
    return measure(seconds, nullptr);
}

CountResult Automaton::measure(double seconds, std::mt19937 *rng) const
{
    CountResult r;
    r.spectrum.assign(size_t(s_.channels), 0);
    r.seconds = seconds;
    r.detector = s_.detector;
    r.planchet = planchet_;
    r.mainHv = mainHv_;
    r.guardHv = guardHv_;
    if (s_.detector == 0)
        return r;
    auto sample = [&](double mean) -> double {
        if (!rng || mean <= 0)
            return mean;
        return double(std::poisson_distribution<long long>(mean)(*rng));
    };
    std::vector<double> channels(size_t(s_.channels), 0.0);
    auto add = [&](const Group &g) {
        const int first = std::max(g.first, 1);
        const int last = std::min(g.last, s_.channels);
        if (last < first)
            return;
        const double total = std::llround(g.rate * seconds * s_.curve(g.curve).factor(mainHv_));
        const int width = last - first + 1;
        // Whole counts spread evenly; the remainder goes to the lowest channels.
        const double each = std::floor(total / width);
        const long long rest = std::llround(total - each * width);
        for (int c = first; c <= last; ++c)
            channels[size_t(c - 1)] += each + (c - first < rest ? 1 : 0);
    };
    for (const Group &g : s_.background)
        add(g);
    if (planchet_ > 0) {
        const Position p = s_.position(planchet_);
        if (p.kind == Position::Loaded)
            for (const Group &g : p.groups)
                add(g);
    }
    uint64_t sum = 0;
    for (size_t c = 0; c < channels.size(); ++c) {
        const double v = std::clamp(sample(channels[c]), 0.0, 4294967295.0);
        r.spectrum[c] = uint32_t(v);
        sum += r.spectrum[c];
    }
    r.main = uint32_t(std::min<uint64_t>(sum, 0xFFFFFFFFu));
    const double guard = std::llround(s_.guardRate * seconds * s_.curve(QStringLiteral("guard")).factor(guardHv_));
    r.secondary = uint32_t(std::clamp(sample(guard), 0.0, 4294967295.0));
    return r;
}

QByteArray Automaton::dataBlock() const
{
    QByteArray block(blockSize(), '\0');
    block[1] = char(s_.detector);   // the detector fitted now, whatever counted last
    int offset = 2;
    for (uint32_t c : last_.spectrum) {
        if (s_.channels == 256) {
            putBigEndian(block, offset, c, 4);
            offset += 4;
        } else {
            // Four raw channels per spectrum channel; the remainder goes to the first ones.
            for (uint32_t k = 0; k < 4; ++k) {
                putBigEndian(block, offset, c / 4 + (k < c % 4 ? 1 : 0), 4);
                offset += 4;
            }
        }
    }
    putBigEndian(block, offset, last_.secondary, 4);
    putBigEndian(block, offset + 4, last_.main, 4);
    putBigEndian(block, offset + 8, uint32_t(std::min(std::llround(last_.seconds * 4), 65535LL)), 2);
    return block;
}

void Automaton::sendBlock()
{
    QByteArray block = dataBlock();
    if (auto f = take(FaultKind::BlockShort))
        block.truncate(f->value);
    if (auto f = take(FaultKind::BlockStall); f && f->value < block.size()) {
        const QByteArray rest = block.mid(f->value);
        block.truncate(f->value);
        reply(7, block);
        if (f->seconds >= 0) {
            const double perByte = s_.line.secondsPerByte();
            const double firstDone = std::max(now_ + s_.latency, lineFreeAt_) + block.size() * perByte;
            schedule(firstDone + f->seconds, [this, rest] { put(rest); });
        }
        return;
    }
    reply(7, block);
}

std::vector<QByteArray> Automaton::commands() const
{
    std::vector<QByteArray> out;
    for (const auto &f : frames_)
        if (f.kind == FrameKind::Command || f.kind == FrameKind::Stop)
            out.push_back(f.bytes);
    return out;
}

int Automaton::count(uint8_t commandByte) const
{
    return int(std::count_if(frames_.begin(), frames_.end(), [&](const ReceivedFrame &f) {
        return (f.kind == FrameKind::Command || f.kind == FrameKind::Stop || f.kind == FrameKind::LinkTest)
            && uint8_t(f.bytes[0]) == commandByte;
    }));
}

QStringList Automaton::transcript() const
{
    std::vector<std::tuple<double, int, QString>> lines;
    int seq = 0;
    for (const auto &f : frames_) {
        QString prefix = QStringLiteral("> ");
        if (f.kind == FrameKind::Unknown || f.kind == FrameKind::Partial || f.kind == FrameKind::Garbled)
            prefix = QStringLiteral("?> ");
        lines.emplace_back(f.time, seq++, prefix + bytesText(f.bytes));
    }
    for (const auto &c : sent_)
        lines.emplace_back(c.time, seq++, QStringLiteral("< ") + bytesText(c.bytes));
    std::stable_sort(lines.begin(), lines.end(), [](const auto &a, const auto &b) {
        return std::get<0>(a) < std::get<0>(b);
    });
    QStringList out;
    for (const auto &l : lines)
        out << std::get<2>(l);
    return out;
}

void Automaton::clearRecord()
{
    frames_.clear();
    sent_.clear();
}

} // namespace orva::sim
