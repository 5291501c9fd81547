#pragma once
// Where each field of AUTOMAT.CFG lives. One table drives the reader, the writer and the listing,
// so a field's offset is written down once.
#include "AutomatConfig.h"
#include <QString>
#include <vector>

namespace orva {

enum class FieldType {
    I16, I32, F32,
    Flag,             // 16 bits on disk: -1 is set, any other value is not (bool in memory)
    FlagNonZero,      // 16 bits on disk: any value but 0 is set (bool in memory)
    Text,             // fixed-width CP1250 text, blank-padded (QString)
    Raw,              // fixed-width bytes kept as they are (QByteArray)
    SettingsLength,   // L, the length of the port settings text
    Settings          // the port settings text itself, L bytes
};

struct ConfigField {
    QString name;          // as shown by show-config
    int offset;            // byte offset; for fields after the settings text, the offset without L
    bool afterSettings;    // the real offset is offset + L
    FieldType type;
    int width;             // Text and Raw only
    void *(*ref)(AutomatConfig &);
};

// First byte of the sequential tail and of the settings text.
constexpr int TailOffset = 421;
constexpr int SettingsLengthOffset = 487;
constexpr int SettingsOffset = 489;
constexpr int MeasureIntervalOffset = 4095;
// MeasureInterval is the last field of the fixed part, so a file is never shorter than this.
constexpr int ConfigMinimumSize = MeasureIntervalOffset + 2;

// Every field in file order (by offset; MeasureInterval comes last).
const std::vector<ConfigField> &configFields();

// The longest settings text whose bytes, and the fields after them, still end before
// MeasureInterval. A longer one would share bytes with that field, so a file announcing it is
// damaged and the writer never stores one.
int settingsMaxLength();

// The largest file the layout can describe: the last tail field moved by the longest settings
// text (32767 bytes). The reader refuses anything larger.
qint64 configMaximumSize();

} // namespace orva
