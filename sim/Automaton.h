#pragma once
// The simulated automaton. Bytes from the PC go in with receive(), time moves on only through
// advance(), and the answers come out paced at the wire speed of the scenario's line settings:
// a byte can be read once its last bit has been sent. Everything it received is recorded so that
// a test can assert the whole conversation, retries included.
#include "Scenario.h"
#include <QByteArray>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <vector>

namespace orva::sim {

enum class FrameKind {
    LinkTest,   // the single byte 85
    Stop,       // the single byte 6
    Command,    // three bytes [command, p1, p2]
    Unknown,    // a byte that starts no frame
    Partial,    // the start of a frame whose rest never came
    Garbled,    // bytes sent with line settings other than the automaton's
};

struct ReceivedFrame {
    double time = 0;       // when its last byte had arrived
    QByteArray bytes;
    FrameKind kind = FrameKind::Command;
    int repeat = 1;        // 2, 3 ... when the same frame came again (link tests in between ignored)
    bool answered = true;  // false when a fault kept the automaton silent
};

struct SentChunk {
    double time = 0;       // when it was put on the line
    QByteArray bytes;
};

// One count as the automaton measured it.
struct CountResult {
    std::vector<uint32_t> spectrum;   // 256 or 1024 channels
    uint32_t secondary = 0;           // secondary (guard) channel
    uint32_t main = 0;                // main channel = the spectrum's sum
    double seconds = 0;               // counted time
    int detector = 0;
    int planchet = 0;                 // position under the detector, 0 = none
    int mainHv = 0, guardHv = 0;
    bool stopped = false;             // ended by the stop byte
};

class Automaton {
public:
    explicit Automaton(Scenario scenario = {});

    const Scenario &scenario() const { return s_; }
    // What the positions hold, curves, timings may be changed at run time.
    Scenario &scenario() { return s_; }

    // Time, in the automaton's own seconds (starts at 0).
    double now() const { return now_; }
    void advance(double seconds) { advanceTo(now_ + seconds); }
    void advanceTo(double time);
    // The next moment something happens (an event or an output byte completing), if any.
    std::optional<double> nextEventTime() const;

    // Bytes from the PC, arriving from now on at the line speed.
    void receive(const QByteArray &bytes);
    // Bytes sent with the wrong line settings: recorded, never understood.
    void receiveGarbled(const QByteArray &bytes);
    // Bytes readable by now: completely on the line and handed over by the receiving FIFO
    // (the scenario's 'fifo' bytes at a time, or after four quiet byte times).
    int available() const;
    QByteArray read(int max = -1);       // takes them
    int queued() const { return int(out_.size()); }   // including the ones still being sent

    // Faults (also those of the scenario, added at construction). 'vanish' and 'reset' without a
    // command byte act at once and are not kept.
    void addFault(const Fault &fault);
    void clearFaults();
    void clearFaults(FaultKind kind);
    const std::vector<Fault> &faults() const { return faults_; }

    // State.
    int detector() const { return s_.detector; }
    int mainHv() const { return mainHv_; }
    int mainHvCommand() const { return mainHvCommand_; }   // 1 or 4: the command that set it
    int guardHv() const { return guardHv_; }
    int countTime() const { return countTime_; }
    int planchet() const { return planchet_; }
    bool counting() const { return counting_; }
    bool serviceMode() const { return serviceMode_; }
    // When the device was pulled from the PC (the 'vanish' fault); what it sends from then on is lost.
    std::optional<double> vanishedAt() const { return vanishedAt_; }
    int resets() const { return resets_; }
    uint8_t mechanicsStatus() const { return status_; }
    const CountResult &lastCount() const { return last_; }
    // The counts expected for 'seconds' with what is under the detector now (no noise).
    CountResult expectedCount(double seconds) const;
    // The data block of the last count, as command 7 would send it without faults.
    QByteArray dataBlock() const;
    int blockSize() const { return s_.channels == 256 ? 1036 : 16396; }

    // What arrived and what went out.
    const std::vector<ReceivedFrame> &frames() const { return frames_; }
    std::vector<QByteArray> commands() const;    // frames other than link tests, in order
    int count(uint8_t commandByte) const;        // frames with this first byte
    const std::vector<SentChunk> &sent() const { return sent_; }
    // "> 85", "< 85", "> 3 2 88", "< 3" ... in time order; long chunks are shortened. A restart
    // shows as "! reset", the device vanishing as "! vanished".
    QStringList transcript() const;
    void clearRecord();

private:
    // Something the automaton itself will do; a restart forgets it.
    void schedule(double at, std::function<void()> fn);
    // Something that happens whatever the automaton does (bytes arriving, a cable pulled).
    void scheduleAlways(double at, std::function<void()> fn);
    void onByte(uint8_t b);
    void onFrame(const QByteArray &frame, FrameKind kind);
    void takeUp(const QByteArray &frame, FrameKind kind, size_t record);
    void command(uint8_t code, uint8_t p1, uint8_t p2);
    QByteArray dress(uint8_t code, QByteArray bytes);   // the answer as the faults change it
    QByteArray withStray(StrayAt at, QByteArray bytes);
    void reply(uint8_t code, QByteArray bytes);        // after the latency
    void send(uint8_t code, const QByteArray &bytes);  // now, split in time when a fault says so
    void put(const QByteArray &bytes, bool stream = false);   // onto the line now, after what is queued
    void mechanics(uint8_t code, double duration, uint8_t status);
    void startCount();
    void finishCount(bool stopped);
    void sendBlock();
    void stream(uint64_t id, double until);
    void vanish();
    void restart(const QByteArray &bytes);
    void note(const QString &text);
    std::optional<Fault> take(FaultKind kind, int code = -1,
                              const std::function<bool(const Fault &)> &also = {});
    CountResult measure(double seconds, std::mt19937 *rng) const;   // rng: Poisson noise
    int releasedBy(double time, double *nextRelease) const;
    uint8_t moveStatus(int planchet) const;

    Scenario s_;
    double now_ = 0;
    std::multimap<double, std::function<void()>> events_;
    uint64_t epoch_ = 0;            // a restart moves it on; events of an older epoch are void
    std::deque<std::pair<uint8_t, double>> out_;   // byte, time its last bit is out
    double lineFreeAt_ = 0;
    double inputFreeAt_ = 0;
    QByteArray partial_;
    double partialAt_ = 0;
    std::vector<Fault> faults_;
    std::optional<int> detectorChangeToReport_;

    int mainHv_ = 0, mainHvCommand_ = 0, guardHv_ = 0;
    int countTime_ = 0;
    int planchet_ = 0;
    bool counting_ = false;
    double countStart_ = 0;
    uint64_t countId_ = 0;
    bool serviceMode_ = false;
    bool moving_ = false;           // a move or initialisation until its status byte
    uint8_t status_ = 0;
    uint64_t streamId_ = 0;         // the endless stream running, if it is this one
    std::optional<double> vanishedAt_;
    int resets_ = 0;
    CountResult last_;
    std::mt19937 rng_;

    std::vector<ReceivedFrame> frames_;
    std::vector<SentChunk> sent_;
    std::vector<std::pair<double, QString>> notes_;   // restarts and the like, for the transcript
    bool streamChunkLast_ = false;  // the last entry of sent_ is a stream chunk
};

} // namespace orva::sim
