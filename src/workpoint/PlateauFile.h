#pragma once
// The plateau file (.plp, .pla, .plb): a fixed record of 2089 bytes with the 100 plateau points,
// the voltages, the time per point, a time stamp and the method code. Written in place: bytes the
// record does not cover keep their values.
#include "PlateauModel.h"
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace orva {

class AppContext;

constexpr int PlateauFileSize = 2089;
// An old file may be longer (its surplus is kept), never this long.
constexpr qint64 kMaxPlateauFileBytes = qint64(1) << 20;

// Offsets of the fields (little-endian).
namespace PlateauOffset {
constexpr int Detector = 0;
constexpr int Record = 2;
constexpr int MainCount = 4;      // 100 × float32
constexpr int MainHv = 404;       // 100 × float32
constexpr int GuardHv = 804;      // 100 × float32
constexpr int GuardCount = 1204;  // 100 × float32
constexpr int WorkingHv = 2059;   // int16, MainHv
constexpr int MeasureTime = 2064;
constexpr int GuardVoltage = 2066;
constexpr int Stamp = 2068;       // 19 characters "dd.mm.yyyy hh.nn.ss"
constexpr int Method = 2087;
} // namespace PlateauOffset

struct PlateauRecord {
    int16_t detector = 0;
    int16_t record = 0;          // selected standard record, 0 = none
    PlateauPoints points{};
    int16_t mainHv = 0;
    int16_t measureTime = 0;
    int16_t guardHv = 0;
    QString stamp;
    int16_t method = 0;          // CurrentMethod when saved (a plateau code when a run saved it)
};

// The fields written into 'bytes' at their offsets; other bytes keep their values.
void writePlateauRecord(QByteArray &bytes, const PlateauRecord &r);
// nullopt with 'why' when the bytes are too few for the record.
std::optional<PlateauRecord> readPlateauRecord(const QByteArray &bytes, QString *why = nullptr);

// SavePlateau / LoadPlateau: false after a read or write error (its message has been shown).
bool SavePlateau(AppContext &ctx, const PlateauModel &model, const QString &path);
// Puts the file into the model (grid, chart, points) and AppState; warns about another detector
// or method. A file too short for the record loads nothing.
bool LoadPlateau(AppContext &ctx, PlateauModel &model, const QString &path);

// The dialog filter the plateau window offers for CurrentMethod.
QString plateauDialogFilter(int currentMethod);
// (CurrentMethod, stored code) pairs that load without the method warning.
bool isAcceptedPlateauMethod(int currentMethod, int storedMethod);

// The window's "Ul" and "Načti": file dialog, overwrite question, save or load.
void savePlateauFromWindow(AppContext &ctx, PlateauModel &model);
void loadPlateauFromWindow(AppContext &ctx, PlateauModel &model);

} // namespace orva
