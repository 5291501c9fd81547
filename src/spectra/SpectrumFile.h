#pragma once
// The spectrum file of a planchet (.SPK; .SPA and .SPB in the BETA-ALFA and aerosol windows) and
// the text export of a spectrum (.DAT). One record, read and written field by field at its offsets.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace orva {

struct AppState;
struct CountSet;

constexpr int SpectrumChannels = 1024;
constexpr int SpectrumCount = 5;
// A spectrum file is 20498 bytes; an old one may be longer (its surplus is kept), never this long.
constexpr qint64 kMaxSpectrumFileBytes = qint64(1) << 20;
// Five spectra of 1024 channels: spectra[k-1][c-1] is channel c of spectrum k.
using Spectra = std::array<std::array<int32_t, SpectrumChannels>, SpectrumCount>;

struct SpectrumRecord {
    int16_t measureTime = 0;   // [s]
    Spectra spectra{};
    int32_t impAco = 0;
    int32_t impVedl = 0;
    int32_t impHlav = 0;
    int16_t mainHv = 0;        // [V]
    int16_t guardHv = 0;       // [V]
};

// Offsets of the file, little-endian.
namespace spectrumfile {
constexpr int Time = 0;
constexpr int Spectra = 2;          // spectrum after spectrum, channel 1 first, int32 each
constexpr int ImpAco = 20482;
constexpr int ImpVedl = 20486;
constexpr int ImpHlav = 20490;
constexpr int MainHv = 20494;
constexpr int GuardHv = 20496;
constexpr int Size = 20498;
} // namespace spectrumfile
constexpr int SpectrumFileSize = spectrumfile::Size;

// Writes the fields into 'bytes' at their offsets; bytes past them (or between) keep their values.
void writeSpectrumRecord(const SpectrumRecord &record, QByteArray &bytes);
// nullopt with 'why' when the bytes are too few to hold a record; surplus bytes are ignored.
std::optional<SpectrumRecord> readSpectrumRecord(const QByteArray &bytes, QString *why = nullptr);

// A counting's record: its counts with what it left in the state (the repeat spectra, MeasureTime
// and the voltages).
SpectrumRecord spectrumRecordFromState(const AppState &s, const CountSet &counts);

// The message of a spectrum file that is missing or not named as one.
QString spectrumNotFoundText();

enum class SpectrumNameRule {
    Spk,   // "Načti": the name must end in "SPK" (any letter case)
    Any    // the repeat-results dialog names the file itself (.SPK, .SPA, .SPB)
};

struct SpectrumLoad {
    std::optional<SpectrumRecord> record;
    QString message;   // why nothing was loaded
};
SpectrumLoad loadSpectrumFile(const QString &path, SpectrumNameRule rule);

// Patches the file in a copy (a longer file keeps its surplus) and renames it over the old one.
bool saveSpectrumFile(const QString &path, const SpectrumRecord &record, QString *error = nullptr);

// "Export": a typed name made into the file name: every "." (and any "/", "\" or ":", so the file
// stays in its folder) becomes "_", then ".DAT".
QString spectrumExportName(const QString &typed);
// The export text: its own path, the time, the voltages and counts, then one line per channel
// 1..channels with the channel and the five spectra, tab-separated, numbers in the printed form.
QByteArray spectrumExportText(const QString &ownPath, const SpectrumRecord &record, int channels);
bool writeSpectrumExport(const QString &path, const SpectrumRecord &record, int channels, QString *error = nullptr);

} // namespace orva
