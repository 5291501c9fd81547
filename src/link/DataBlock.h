#pragma once
// The data block of command 7: decoding (pure) and ParseDataBlock, which puts the counts, the
// spectrum and the detector of a block into AppState and writes SPEKTRUM.TXT.
#include "AppContext.h"
#include <QByteArray>
#include <QVector>
#include <functional>
#include <optional>

namespace orva {

struct DecodedBlock {
    int detector = 0;               // byte 2
    int32_t impVedl = 0;
    int32_t impHlav = 0;
    int timeQuarters = 0;           // measured time in quarter seconds
    QVector<int32_t> channels;      // 256 channels, or 4096 raw channels
};

// Decodes a block of exactly 1036 (256 channels) or 16396 bytes (1024 channels). nullopt with
// 'why' set when the length is wrong for the mode.
std::optional<DecodedBlock> decodeBlock(const QByteArray &bytes, bool channels1024, QString *why = nullptr);

// The counted time of a block in quarter seconds: its last two bytes (in either mode, and with
// stray bytes before it); 0 for fewer than two bytes.
int countedQuarters(const QByteArray &block);

// A 4-byte count, most significant byte first; values above 2147483647 read as 0.
int32_t blockCount(const QByteArray &bytes, qsizetype offset);

// Channels (1-based, both included) summed for ImpAco under CurrentMethod.
struct ChannelRange {
    int lower = 1;
    int upper = 1024;
};
ChannelRange discriminatorWindow(int currentMethod, const AutomatConfig &cfg, bool channels1024);
// A sum of counts, accumulated in single precision as the counting always was, taken as a count.
// Beyond the 32-bit range it is the largest (or smallest) count and marked: never a wrapped one.
struct CountSum {
    int32_t count = 0;
    bool saturated = false;
};
CountSum countOfSum(float sum);
// Two counts added (the parts of a long count, repeats): held at the largest count, never wrapped.
CountSum addCounts(int32_t a, int32_t b);
// Sum of spectrum channels lower..upper (1-based); channels outside 1..1024 count as empty.
CountSum windowSum(const QVector<int32_t> &spectrum, ChannelRange range);
// What the status bar and the communication log say after a sum was held at the largest count.
QString saturatedSumText();

// The text of SPEKTRUM.TXT.
QByteArray spectrumFileText(int measureTime, int32_t impHlav, int32_t impVedl, int mainHv, int guardHv,
                            const QVector<int32_t> &raw);

// The status text after a decode ("Naměřená data:" or "DEMO data:").
QString countsStatusText(bool demo, const CountSet &c, int measureTime);

// Random numbers in [0, 1) for the demonstration data; empty = the system generator.
using RandomSource = std::function<double()>;

// The counts of the block (with the counted time); the spectrum goes into AppState and
// SPEKTRUM.TXT. Nothing when nothing could be decoded: on a real port an empty, short or overlong
// block is a failed transfer (spectrum and SPEKTRUM.TXT stay as they were); only the
// demonstration mode (port 0) makes up data for an empty block (with a beep).
std::optional<CountSet> ParseDataBlock(AppContext &ctx, const QByteArray &block, const RandomSource &random = {});

} // namespace orva
