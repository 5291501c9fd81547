/*
 * Simulates the serially linked counting automaton in virtual time. Bytes from the PC are queued
 * by receive() as timed arrivals, assembled by onByte into one-byte link and stop frames or
 * three-byte commands, acted on by onFrame, takeUp and command, and answered through reply, send
 * and put into a timed output queue. advanceTo must be called to run due events; available and
 * read then hand over only the bytes the modelled receive FIFO has released. Faults wait in
 * faults_ until take() consumes them where they apply, changing answers, timing or data blocks.
 * frames_, sent_ and notes_ record the exchange for transcript(), and epoch_, countId_ and
 * streamId_ void scheduled work after a reset, stop or cleared stream.
 */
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

// Bytes that open a three-byte command; any other byte except the link and stop bytes is logged as
// Unknown.
bool startsFrame(uint8_t b)
{
    return (b >= 1 && b <= 5) || b == 7 || (b >= 112 && b <= 126);
}

// Bytes an endless stream puts on the line at a time.
constexpr int StreamChunk = 64;
// What a stream, and the extra bytes of an over-long block, are made of.
constexpr char Filler = char(0xFF);

// Writes the low 'size' bytes of v, most significant first: v = 0x01020304 with size 2 writes 3,
// 4.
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
        // More than 24 bytes are shortened to the first 8, a size marker and the last 8; setting i
        // to n - 8 makes the loop carry on with those last bytes.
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
    // The scenario's faults are emptied and fed through addFault, so those that act at once
    // (detector change, vanish or reset not tied to a command) take effect at construction.
    const auto initial = s_.faults;
    s_.faults.clear();
    for (const Fault &f : initial)
        addFault(f);
    // A zeroed spectrum of full length lets a data block requested before any count come out at
    // its proper size.
    last_.spectrum.assign(size_t(s_.channels), 0);
    last_.detector = s_.detector;
}

void Automaton::schedule(double at, std::function<void()> fn)
{
    // The epoch captured now is compared when the event fires; restart bumps epoch_, so work
    // queued before a reset is dropped. scheduleAlways skips this check for byte arrivals and
    // vanishing.
    events_.emplace(at, [this, epoch = epoch_, fn = std::move(fn)] {
        if (epoch == epoch_)
            fn();
    });
}

void Automaton::scheduleAlways(double at, std::function<void()> fn)
{
    events_.emplace(at, std::move(fn));
}

void Automaton::advanceTo(double time)
{
    while (!events_.empty() && events_.begin()->first <= time) {
        // Each event is removed before it runs, so it may schedule new events, even at the same
        // time, and this loop still runs them; now_ never moves backwards.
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
    // The next FIFO release is no event of its own, so it is merged in here; releasedBy reports 0
    // when nothing is pending, which the check against now_ rejects.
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
    // Example with trigger 14: 20 bytes a byte time apart release 14 when the fourteenth is on the
    // line and the last 6 only four byte times after the twentieth; asked in between, it returns
    // 14 and reports that timeout as the next release.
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
        // A gap longer than the timeout after this byte, or no further byte, ends the group here.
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
        // Bytes written together arrive one byte time apart, after any still arriving: three bytes
        // land at +1, +2 and +3 byte times.
        const double arrival = std::max(now_, inputFreeAt_) + perByte;
        inputFreeAt_ = arrival;
        const uint8_t b = uint8_t(c);
        scheduleAlways(arrival, [this, b] { onByte(b); });
    }
}

void Automaton::receiveGarbled(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    // Garbled bytes are only recorded and never acted on.
    frames_.push_back({now_, bytes, FrameKind::Garbled, 1, false});
}

int Automaton::available() const
{
    return releasedBy(now_, nullptr);
}

QByteArray Automaton::read(int max)
{
    int n = releasedBy(now_, nullptr);
    // A negative max takes every released byte.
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
    // Vanish and reset faults without a command code act at once; all others wait in faults_ for
    // take.
    if ((fault.kind == FaultKind::Vanish || fault.kind == FaultKind::Reset) && fault.code < 0) {
        if (fault.kind == FaultKind::Vanish)
            vanish();
        else
            restart(fault.bytes);
        return;
    }
    faults_.push_back(fault);
}

void Automaton::clearFaults()
{
    faults_.clear();
    detectorChangeToReport_.reset();
    // Bumping the stream id ends any running endless stream at its next chunk.
    ++streamId_;
}

void Automaton::clearFaults(FaultKind kind)
{
    if (kind == FaultKind::DetectorChanged)
        detectorChangeToReport_.reset();
    if (kind == FaultKind::BlockEndless)
        ++streamId_;
    std::erase_if(faults_, [kind](const Fault &f) { return f.kind == kind; });
}

// A negative code on either side matches any code. skip lets that many matches pass first;
// remaining counts the uses left, and a fault with remaining 0 or less stays for good. Example:
// skip 1, remaining 2 on code 5 leaves the first start alone, hits the second and third, then is
// erased.
std::optional<Fault> Automaton::take(FaultKind kind, int code, const std::function<bool(const Fault &)> &also)
{
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        if (it->kind != kind)
            continue;
        if (code >= 0 && it->code >= 0 && it->code != code)
            continue;
        if (also && !also(*it))
            continue;
        if (it->skip > 0) {
            --it->skip;
            continue;
        }
        Fault f = *it;
        if (it->remaining > 0 && --it->remaining == 0)
            faults_.erase(it);
        return f;
    }
    return std::nullopt;
}

void Automaton::onByte(uint8_t b)
{
    // A command left incomplete for more than FrameGap is logged as Partial and dropped, and this
    // byte starts afresh.
    if (!partial_.isEmpty() && now_ - partialAt_ > FrameGap) {
        frames_.push_back({partialAt_, partial_, FrameKind::Partial, 1, false});
        partial_.clear();
    }
    // Link and stop bytes act alone only between frames; inside a command they are taken as
    // parameter bytes.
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
    // The repeat count compares with the latest recorded frame, skipping link tests for other
    // frames so interleaved link tests do not break a run of repeated commands.
    for (auto it = frames_.rbegin(); it != frames_.rend(); ++it) {
        if (kind != FrameKind::LinkTest && it->kind == FrameKind::LinkTest)
            continue;
        if (it->bytes == frame && it->kind == kind)
            rec.repeat = it->repeat + 1;
        break;
    }
    const uint8_t code = uint8_t(frame[0]);
    // Vanish bypasses the epoch so a reset in between does not cancel it, while a scheduled reset
    // is voided by an earlier one; both are looked up before Silent.
    if (auto f = take(FaultKind::Vanish, code))
        scheduleAlways(now_ + f->seconds, [this] { vanish(); });
    if (auto f = take(FaultKind::Reset, code))
        schedule(now_ + f->seconds, [this, bytes = f->bytes] { restart(bytes); });
    if (take(FaultKind::Silent, code)) {
        rec.answered = false;
        frames_.push_back(rec);
        return;
    }
    frames_.push_back(rec);
    // The index lets a delayed takeUp mark this frame unanswered; takeUp checks it against frames_
    // because clearRecord may have emptied the record meanwhile.
    const size_t record = frames_.size() - 1;
    if (auto f = take(FaultKind::Delay, code)) {
        // A busy automaton takes the frame up late; what it does and says moves with it.
        schedule(now_ + f->seconds, [this, frame, kind, record] { takeUp(frame, kind, record); });
        return;
    }
    takeUp(frame, kind, record);
}

void Automaton::takeUp(const QByteArray &frame, FrameKind kind, size_t record)
{
    const uint8_t code = uint8_t(frame[0]);
    if (kind == FrameKind::LinkTest) {
        if (auto f = take(FaultKind::WrongEcho))
            reply(code, f->bytes);
        else
            reply(code, frame);
    } else if (kind == FrameKind::Stop) {
        // A stop first ends a running count early, then answers.
        if (counting_)
            finishCount(true);
        if (!take(FaultKind::NoStopAnswer))
            reply(code, frame);
        else if (record < frames_.size())
            frames_[record].answered = false;
    } else {
        command(code, uint8_t(frame[1]), uint8_t(frame[2]));
    }
}

QByteArray Automaton::dress(uint8_t code, QByteArray bytes)
{
    // An Answer fault replaces the whole answer before stray bytes are added.
    if (auto f = take(FaultKind::Answer, code))
        bytes = f->bytes;
    return withStray(StrayAt::Answer, bytes);
}

QByteArray Automaton::withStray(StrayAt at, QByteArray bytes)
{
    if (auto f = take(FaultKind::Stray, -1, [at](const Fault &candidate) { return candidate.at == at; }))
        f->after ? bytes.append(f->bytes) : bytes.prepend(f->bytes);
    return bytes;
}

void Automaton::reply(uint8_t code, QByteArray bytes)
{
    bytes = dress(code, bytes);
    // Answers leave after the latency and, being epoch-bound, are lost if a reset comes first.
    schedule(now_ + s_.latency, [this, code, bytes] { send(code, bytes); });
}

void Automaton::send(uint8_t code, const QByteArray &bytes)
{
    // The data block has its own stall; 'split' is for the short answers.
    if (bytes.size() >= 2 && code != 7) {
        // Split sends the first byte now and the rest once the line is free plus the fault's
        // seconds.
        if (auto f = take(FaultKind::Split, code)) {
            put(bytes.left(1));
            schedule(lineFreeAt_ + f->seconds, [this, rest = bytes.mid(1)] { put(rest); });
            return;
        }
    }
    put(bytes);
}

void Automaton::put(const QByteArray &bytes, bool stream)
{
    if (bytes.isEmpty() || vanishedAt_)
        return;
    const double perByte = s_.line.secondsPerByte();
    for (char c : bytes) {
        // Each byte's time is when it has fully left the line, so bytes queue behind lineFreeAt_.
        lineFreeAt_ = std::max(now_, lineFreeAt_) + perByte;
        out_.emplace_back(uint8_t(c), lineFreeAt_);
    }
    // Consecutive stream chunks are merged into one record, so the transcript shows one long line.
    if (stream && streamChunkLast_ && !sent_.empty())
        sent_.back().bytes += bytes;
    else
        sent_.push_back({now_, bytes});
    streamChunkLast_ = stream;
}

void Automaton::mechanics(uint8_t code, double duration, uint8_t status)
{
    const QByteArray ack(1, char(code));
    // NoStatus answers with the acknowledgement only and never sends a status byte.
    if (take(FaultKind::NoStatus)) {
        reply(code, ack);
        return;
    }
    // Joined: the acknowledgement is held back and goes out with the status byte.
    const bool joined = take(FaultKind::Joined, code).has_value();
    if (!joined)
        reply(code, ack);
    if (auto f = take(FaultKind::Mechanics))
        status = uint8_t(f->value);
    // Only init and move set moving_, which restart uses to leave the planchet short of the
    // detector.
    moving_ = code == 112 || code == 113;
    const QByteArray first = joined ? dress(code, ack) : QByteArray();
    schedule(now_ + s_.latency + duration, [this, code, status, first] {
        status_ = status;
        moving_ = false;
        send(code, first + withStray(StrayAt::Status, QByteArray(1, char(status))));
    });
}

// 0 means done or planchet 0, 0x01 beyond the capacity, 0x40 an absent position.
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
    // Big-endian from the two parameters: p1 = 1, p2 = 44 gives 300.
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
        // A refused start answers 5 plus a reason byte, checked in this order: removed detector
        // (3), a reported detector change (the new detector), open lid (detector + 4), chamber not
        // ready (4). An accepted start answers 5 alone.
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
        planchet_ = 0;
        mechanics(code, s_.initTime, 0);
        break;
    case 113: {
        const uint8_t status = moveStatus(p1);
        // Only a done or absent status changes the planchet (to p1 or to 0); out of reach keeps
        // the previous one.
        if (status == 0 || status == 0x40)
            planchet_ = status == 0 ? p1 : 0;
        mechanics(code, s_.moveTime, status);
        break;
    }
    case 125:
        serviceMode_ = true;
        reply(code, QByteArray(1, char(code)));
        break;
    case 126:
        serviceMode_ = false;
        // Leaving service mode answers with the last mechanics status, not the code.
        reply(code, QByteArray(1, char(status_)));
        break;
    default:
        // Other mechanics codes take stepTime with status 0; unknown codes get no answer.
        if (isMechanicsCommand(code))
            mechanics(code, s_.stepTime, 0);
        break;
    }
}

void Automaton::startCount()
{
    counting_ = true;
    countStart_ = now_ + s_.latency;
    // The id ties the scheduled end to this count; a stop, reset or new start changes countId_ and
    // voids it.
    const uint64_t id = ++countId_;
    schedule(countStart_ + countTime_, [this, id] {
        if (!counting_ || id != countId_)
            return;
        finishCount(false);
        // With NoEnd the result is kept but no end byte is sent.
        if (take(FaultKind::NoEnd))
            return;
        uint8_t end = EndOfCount;
        if (auto f = take(FaultKind::EndByte))
            end = uint8_t(f->value);
        send(5, withStray(StrayAt::End, QByteArray(1, char(end))));
    });
}

void Automaton::finishCount(bool stopped)
{
    // A stopped count covers the time actually counted, clamped to 0..countTime_.
    const double seconds = stopped ? std::clamp(now_ - countStart_, 0.0, double(countTime_)) : countTime_;
    counting_ = false;
    ++countId_;
    // Poisson noise is drawn only with a nonzero seed; otherwise the mean counts are exact, as in
    // expectedCount.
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
    // With no detector every count stays zero.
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
        // The group's channels are clamped to 1..channels and its total scaled by the curve at the
        // current main voltage; 10 counts over 3 channels give 4, 3, 3.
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
        // Each channel is clamped to the uint32 range, and their sum saturates at 0xFFFFFFFF.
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
    // Byte 0 stays zero; the spectrum, then the secondary count, main count and counted time in
    // quarter seconds follow.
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
                // c = 10 splits into 3, 3, 2, 2.
                putBigEndian(block, offset, c / 4 + (k < c % 4 ? 1 : 0), 4);
                offset += 4;
            }
        }
    }
    putBigEndian(block, offset, last_.secondary, 4);
    putBigEndian(block, offset + 4, last_.main, 4);
    // 10 s gives 40, 1.3 s rounds 5.2 to 5, capped at 65535.
    putBigEndian(block, offset + 8, uint32_t(std::min(std::llround(last_.seconds * 4), 65535LL)), 2);
    return block;
}

void Automaton::sendBlock()
{
    // Faults apply in this order: short, long, endless, stall.
    QByteArray block = dataBlock();
    if (auto f = take(FaultKind::BlockShort))
        block.truncate(f->value);
    if (auto f = take(FaultKind::BlockLong)) {
        const QByteArray extra(f->value, Filler);
        f->after ? block.append(extra) : block.prepend(extra);
    }
    std::function<void()> afterBlock = [] {};
    if (auto f = take(FaultKind::BlockEndless)) {
        // Starts when the block has been put on the line, and keeps the line busy.
        const uint64_t id = ++streamId_;
        const double start = now_ + s_.latency;
        const double until = f->seconds >= 0 ? start + block.size() * s_.line.secondsPerByte() + f->seconds : -1;
        // afterBlock runs after reply(7, …), so the block is queued first; the stream begins only
        // once the line is free of it.
        afterBlock = [this, id, start, until] { schedule(start, [this, id, until] { stream(id, until); }); };
    }
    if (auto f = take(FaultKind::BlockStall); f && f->value < block.size()) {
        const QByteArray rest = block.mid(f->value);
        block.truncate(f->value);
        reply(7, block);
        // A negative stall time means the rest of the block never comes.
        if (f->seconds >= 0) {
            const double perByte = s_.line.secondsPerByte();
            const double firstDone = std::max(now_ + s_.latency, lineFreeAt_) + block.size() * perByte;
            schedule(firstDone + f->seconds, [this, rest] { put(rest); });
        }
        afterBlock();
        return;
    }
    reply(7, block);
    afterBlock();
}

void Automaton::stream(uint64_t id, double until)
{
    if (id != streamId_ || vanishedAt_)
        return;
    const double perByte = s_.line.secondsPerByte();
    const double from = std::max(now_, lineFreeAt_);
    int n = StreamChunk;
    // A limited stream stops at 'until': n = ceil((until - from) / perByte), at most StreamChunk
    // bytes each time the line frees.
    if (until >= 0)
        n = std::min(n, int(std::ceil((until - from) / perByte - 1e-9)));
    if (n <= 0)
        return;
    put(QByteArray(n, Filler), true);
    schedule(lineFreeAt_, [this, id, until] { stream(id, until); });
}

void Automaton::vanish()
{
    if (vanishedAt_)
        return;
    vanishedAt_ = now_;
    // What the PC's UART had not handed over yet goes with the device.
    out_.resize(size_t(releasedBy(now_, nullptr)));
    note(QStringLiteral("vanished"));
}

void Automaton::restart(const QByteArray &bytes)
{
    // The controller starts afresh: whatever it was doing or about to say is forgotten, the
    // voltages go back to their switch-on values and a planchet on its way is left short of
    // the detector. Bytes not yet completely on the line are cut off.
    ++epoch_;
    ++streamId_;
    ++resets_;
    counting_ = false;
    ++countId_;
    partial_.clear();
    // Bytes whose time is after now have not fully left the line and are cut off.
    while (!out_.empty() && out_.back().second > now_)
        out_.pop_back();
    // Pulling lineFreeAt_ back lets the restart bytes go out at once; put skips latency and answer
    // faults.
    lineFreeAt_ = std::min(lineFreeAt_, now_);
    if (moving_)
        planchet_ = 0;
    moving_ = false;
    mainHv_ = s_.mainHv;
    guardHv_ = s_.guardHv;
    mainHvCommand_ = 0;
    countTime_ = 0;
    serviceMode_ = false;
    status_ = 0;
    last_ = CountResult{};
    last_.spectrum.assign(size_t(s_.channels), 0);
    last_.detector = s_.detector;
    note(QStringLiteral("reset"));
    put(bytes);
}

void Automaton::note(const QString &text)
{
    notes_.emplace_back(now_, text);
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
        // Unlike commands(), link tests are counted too.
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
    for (const auto &[time, text] : notes_)
        lines.emplace_back(time, seq++, QStringLiteral("! ") + text);
    // The stable sort keeps, at equal times, received frames before sent bytes before notes.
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
    notes_.clear();
    // Resetting this makes the next stream chunk start a new record.
    streamChunkLast_ = false;
}

} // namespace orva::sim
