#pragma once
// AUTOMAT.CFG: fixed-position binary fields followed by a sequential tail whose later fields move
// with the length of the port settings text. Reading checks the values as they come; reading and
// writing both end with the same normalisation.
#include "AppContext.h"
#include "AutomatConfig.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace orva {

inline constexpr const char *ConfigFileName = "AUTOMAT.CFG";
inline constexpr int32_t White = 0xFFFFFF;   // RGB(255,255,255)

struct ParsedConfig {
    AutomatConfig cfg;
    int16_t settingsLength = 0;   // L as stored in the file
    bool shortFile = false;       // some field lay past the end and read as zero
    QStringList problems;         // what was wrong with the bytes (for logs and show-config)
};

// The fields of the bytes with the reading checks applied. Never reads past the end: missing
// fields are zero. A settings length that is negative or runs past the end gives an empty
// settings text; with a negative length the later fields follow at once (as a sequential reader
// would find them), past the end they are read as zeros.
ParsedConfig parseConfig(const QByteArray &bytes);

// The checks made while reading (planchets, intervals, quantiles, flags, HV limits, ...).
void applyReadChecks(AutomatConfig &cfg);

// Before writing: main HV outside 0..4500 and secondary HV outside 0..1500 of standard records
// 1..5 become 0. Record 6 is left as it is.
void applyWriteVoltageRule(AutomatConfig &cfg);

// The old bytes with every field of cfg written at its offset; bytes the format never writes
// (and any leftovers after a shorter settings text) keep their values.
QByteArray serializeConfig(const QByteArray &oldBytes, const AutomatConfig &cfg);

// Field names and values in file order, as show-config prints them. settingsLength is the L to show.
std::vector<std::pair<QString, QString>> listConfigFields(const AutomatConfig &cfg, int settingsLength);

enum class ConfigStatus {
    Ok,
    Missing,                // no file and no one to ask (headless)
    ReadError,
    WriteError,
    NeedsChangerCapacity,   // the planchet-count question is due and no one to ask (headless)
    Exit                    // the user chose to end the program
};

struct ConfigResult {
    ConfigStatus status = ConfigStatus::Ok;
    QString message;        // the box shown (or that would have been shown)
    QStringList problems;   // from parseConfig
    QString path;           // the file read or written
    int16_t settingsLength = 0;   // L as the file holds it (read)
    bool ok() const { return status == ConfigStatus::Ok; }
};

struct ConfigOptions {
    // false: no boxes; a missing file or a due question is returned as a status.
    bool interactive = true;
};

// The files of the program folder were named on a case-insensitive file system: name in any case.
QString findFileNoCase(const QString &folder, const QString &name);
// The configuration file in folder, whatever the case of its name; empty when there is none.
QString findConfigFile(const QString &folder);

ConfigResult readConfig(AppContext &ctx, const ConfigOptions &options = {});
ConfigResult writeConfig(AppContext &ctx);
// mode 1 = write, mode 2 = read.
ConfigResult ConfigFile(AppContext &ctx, int mode);

// The normalisation after reading or writing. False (and nothing changed) when the planchet-count
// question is due and options say not to ask.
bool normalizeConfig(AppContext &ctx, const ConfigOptions &options = {});

// Copies with overwrite and says how it went.
bool CopyFileTo(AppContext &ctx, const QString &source, const QString &target);

// The result-column heading chosen by MethodUncertainty n (1..6).
struct UncertaintyTarget {
    int16_t methodId;
    int column;
    bool perCubicMetre;
};
UncertaintyTarget uncertaintyTarget(int n);
QString uncertaintyHeadingText(int n, float value);
// Stores the heading of MethodUncertainty n in ctx.uncertaintyHeading[methodId].
void setUncertaintyHeading(AppContext &ctx, int n);

// The configured password (5 characters) against the one in ORVA-CZ.INI.
bool isServicePasswordOk(const AppContext &ctx);

// Whether a standard's efficiency [1/(Bq.s)] may go into its record: a number above 0 and at most
// 1 (counts per decay). Otherwise the operator is told why and nothing is to be stored.
bool efficiencyStorable(AppContext &ctx, double efficiency);

// Texts of the boxes.
namespace cfgtext {
inline constexpr const char *ioError = "Došlo k chybě při čtení/zápisu souboru AUTOMAT.CFG";
inline constexpr const char *notFound = "Soubor AUTOMAT.CFG nenalezen, chcete zadat cestu k tomuto souboru ?";
inline constexpr const char *programEnds = "Program ORVA-CZ bude ukončen.";
inline constexpr const char *openTitle = "Načtení souboru AUTOMAT.CFG";
inline constexpr const char *openFilter = "Konfigurace (*.CFG)|*.CFG|Všechny soubory (*.*)|*.*";
inline constexpr const char *capacityPrompt =
    "Zadejte celkový počet misek podle počtu dopravníků. (jeden dopravník = 16, dva dopravníky = 32)";
inline constexpr const char *capacityTitle = "Celkový počet misek";
inline constexpr const char *capacityWrong = "Nesprávná hodnota, opakujte zadání prosím.";
} // namespace cfgtext

} // namespace orva
