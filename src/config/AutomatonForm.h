#pragma once
// The fields of "Konfigurace automatu" as the dialog shows them, and their save.
#include "AppContext.h"
#include "ConfigRules.h"
#include <QString>
#include <array>

namespace orva {

// Columns 1..8 of the standards table: heading, width [twips], format ("" for texts), width of a
// text field in characters.
struct StandardColumn {
    const char *heading;
    int twips;
    const char *format;
    int textWidth;
};
const std::array<StandardColumn, 8> &standardColumns();
inline constexpr int StandardNameColumnTwips = 2800;   // column 0 "Nuklid / Metoda"

struct AutomatonForm {
    int16_t detector = 0;          // 2 "Proporcionální", 1 "Scintilační", 0 "bez detektoru"
    bool adc1024 = true;           // option "1024" (else "256")
    int16_t changerCapacity = 16;  // list "16", "32"
    QString secondaryTestRate;     // "Vedl.kanál"
    int16_t secondaryTestTime = 0; // list "30", "60"; another value selects nothing
    bool reportPerStandard = true; // "Vyjadřování výsledků dle normy"
    bool saveSpectra = false;      // "Ukládání naměřených spekter"
    QString password;              // "Heslo"
    QString planchetCount;         // hidden box, shown only
    bool trevRowVisible = false;   // row 4 has height 0 unless TREV is offered
    // Cells of rows 1..6, columns 1..8, and what they showed when the dialog opened.
    std::array<std::array<QString, 8>, 6> cells;
    std::array<std::array<QString, 8>, 6> shownCells;
};

AutomatonForm loadAutomatonForm(const AutomatConfig &cfg);
// The table cells from the stored records (also what they "showed").
void showCells(AutomatonForm &form, const AutomatConfig &cfg);

// The dialog's number of a table cell (row 0..5, column 0..7 of the records); box 0 is "Vedl.kanál".
inline int automatonCellBox(int row, int column) { return 1 + row * 8 + column; }

// "&Uložit": the fields taken over into cfg (the rate box shows its cut value afterwards). Cells
// left as they were shown keep the stored value; a changed cell is checked by its field's rule,
// and one that breaks it stores nothing at all.
FormSave takeOverAutomatonForm(AutomatonForm &form, AutomatConfig &cfg);
// The same, then AUTOMAT.CFG written (which normalises the values) and the table shown afresh.
FormSave saveAutomatonForm(AppContext &ctx, AutomatonForm &form);

} // namespace orva
